// A WebSocket answers the same in its last handlers as after them: inside
// onerror and onclose (and a frame later) it reads readyState 3 and its URL,
// and send and close throw "Invalid Native Object", however the connection
// ended. Handlers that send, close and collect there do not change it.
require('network/net_util.js');

// [what, address, set-up once made, the handlers it gets]
const ENDINGS = [
  ['closed by the script once open', () => NET.ws, (ws) => { ws.onopen = () => ws.close(); }, ['close']],
  ['closed by the server', () => NET.ws, (ws) => { ws.onopen = () => ws.send('close:1000'); }, ['close']],
  ['closed while connecting', () => NET.ws, (ws) => ws.close(), ['close']],
  ['refused', () => 'ws://127.0.0.1:' + NET.refused + '/', () => {}, ['error', 'close']],
  ['rejected at the handshake', () => NET.ws + '/reject', () => {}, ['error', 'close']],
  ['ended by a protocol error', () => NET.ws + '/raw/badopcode', () => {}, ['error', 'close']],
  ['lost without a close frame', () => NET.ws + '/raw/drop', () => {}, ['error', 'close']],
  ['an address it cannot use', () => 'ws://', () => {}, ['error', 'close']],
  ['a send past the sending bound', () => NET.ws + '/raw/nonreader', (ws) => {
    ws.onopen = () => { for (let i = 0; i < 3; i++) ws.send('z'.repeat(4 << 20)); };
  }, ['error', 'close']],
];

// What the socket answers, as [readyState, URL, send's error, close's error].
function answers(ws) {
  const thrown = (fn) => { try { fn(); return 'no error'; } catch (e) { return String(e.message || e); } };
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
  const closed = [3, url, 'Invalid Native Object', 'Invalid Native Object'];
  const expected = [];
  for (const h of handlers) expected.push([h].concat(closed), [h + ' again'].concat(closed));
  expected.push(['after'].concat(closed));
  assertEq(seen, expected, what);
}

runTest(async function () {
  __test.takeLog();
  for (const row of ENDINGS) await lastHandlers(row);
  assertEq(__test.takeReportedErrors(), []);
});
