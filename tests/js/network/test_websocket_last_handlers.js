// A socket's last handlers run while it is still paired: inside onerror and
// onclose it reads readyState 3 and its URL, and close() and send do nothing
// (no throw, no log line), however the connection ended, even from handlers
// that call it again and collect. Once onclose has returned, send and close
// throw "Invalid Native Object" (readyState still reads 3). The common
// clean-up `ws.onerror = function () { ws.close(); }` against a server that
// is down throws nothing. A Socket.IO client answers the same way in its
// last handlers ("error", "disconnect") and after them.
require('network/net_util.js');

const REFUSED = () => 'ws://127.0.0.1:' + NET.refused + '/';

// [what, address, set-up once made, the handlers it gets]
const ENDINGS = [
  ['closed by the script once open', () => NET.ws, (ws) => { ws.onopen = () => ws.close(); }, ['close']],
  ['closed by the server', () => NET.ws, (ws) => { ws.onopen = () => ws.send('close:1000'); }, ['close']],
  ['closed while connecting', () => NET.ws, (ws) => ws.close(), ['close']],
  ['refused', REFUSED, () => {}, ['error', 'close']],
  ['rejected at the handshake', () => NET.ws + '/reject', () => {}, ['error', 'close']],
  ['ended by a protocol error', () => NET.ws + '/raw/badopcode', () => {}, ['error', 'close']],
  ['lost without a close frame', () => NET.ws + '/raw/drop', () => {}, ['error', 'close']],
  ['an address it cannot use', () => 'ws://', () => {}, ['error', 'close']],
  ['a send past the sending bound', () => NET.ws + '/raw/nonreader', (ws) => {
    ws.onopen = () => { for (let i = 0; i < 3; i++) ws.send('z'.repeat(4 << 20)); };
  }, ['error', 'close']],
];

const thrown = (fn) => { try { fn(); return 'no error'; } catch (e) { return String(e.message || e); } };

// What the socket answers, as [readyState, URL, send's error, close's error].
function answers(ws) {
  return [ws.readyState, ws.URL, thrown(() => ws.send('late')), thrown(() => ws.close())];
}

async function lastHandlers([what, address, setup, handlers]) {
  const url = address();
  const seen = [];
  const ws = new WebSocket(url);
  const note = (name) => function () {
    seen.push([name].concat(answers(ws)));
    // Hostile: the handler calls again, collects, and calls once more.
    __test.gc();
    seen.push([name + ' again'].concat(answers(this)));
  };
  ws.onerror = note('error');
  ws.onclose = note('close');
  setup(ws);
  await waitFor(() => seen.some((s) => s[0] === 'close again'), 20, what);
  await runFrames(2);
  __test.gc();
  seen.push(['after'].concat(answers(ws)));
  const inside = [3, url, 'no error', 'no error'];
  const expected = [];
  for (const h of handlers) expected.push([h].concat(inside), [h + ' again'].concat(inside));
  expected.push(['after', 3, url, 'Invalid Native Object', 'Invalid Native Object']);
  assertEq(seen, expected, what);
}

// The clean-up of a game whose server is down: it closes in onerror, and
// sends its goodbye and closes again in onclose.
async function cleanUpWhenDown() {
  const ws = new WebSocket(REFUSED());
  let closed = false;
  ws.onerror = function () { ws.close(); };
  ws.onclose = function () { ws.send('bye'); ws.close(); closed = true; };
  await waitFor(() => closed, 20, 'the refused socket\'s onclose');
}

// [what, address, set-up once made, the handlers it gets]
const CLIENTS = [
  ['refused', REFUSED, () => {}, ['error', 'disconnect']],
  ['disconnected by the script', () => NET.sio + '/chat', (c) => c.on('connect', () => c.disconnect()), ['disconnect']],
  ['kicked by the server', () => NET.sio, (c) => c.on('connect', () => c.emit('kick', '')), ['disconnect']],
];

function clientAnswers(c) {
  return [c.tag, thrown(() => c.send('late')), thrown(() => c.emit('late', '')), thrown(() => c.disconnect())];
}

async function clientLastHandlers([what, address, setup, handlers]) {
  const seen = [];
  const c = SocketIO.connect(address());
  c.tag = 'mine';
  for (const name of ['error', 'disconnect']) {
    c.on(name, function () {
      seen.push([name].concat(clientAnswers(c)));
      __test.gc();
      seen.push([name + ' again'].concat(clientAnswers(this)));
    });
  }
  setup(c);
  await waitFor(() => seen.some((s) => s[0] === 'disconnect again'), 20, what);
  await runFrames(2);
  __test.gc();
  seen.push(['after'].concat(clientAnswers(c)));
  const inside = ['mine', 'no error', 'no error', 'no error'];
  const expected = [];
  for (const h of handlers) expected.push([h].concat(inside), [h + ' again'].concat(inside));
  expected.push(['after', 'mine', 'Invalid Native Object', 'Invalid Native Object', 'Invalid Native Object']);
  assertEq(seen, expected, 'Socket.IO client ' + what);
}

const errorLines = (log) => log.filter((l) => /jsb: ERROR|Invalid Native Object/.test(l));

runTest(async function () {
  __test.takeLog();
  for (const row of ENDINGS) {
    await lastHandlers(row);
    // Only the call after onclose logs (two lines each for send and close).
    assertEq(errorLines(__test.takeLog()).length, 4, row[0] + ': the log lines of the calls after onclose');
  }
  await cleanUpWhenDown();
  assertEq(errorLines(__test.takeLog()), [], 'a clean-up in onerror and onclose logs nothing');
  for (const row of CLIENTS) await clientLastHandlers(row);
  assertEq(__test.takeReportedErrors(), []);
});
