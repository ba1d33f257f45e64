// Run by with_name_server.sh (network.cmake; also under AddressSanitizer):
// sockets ended in every phase of their life (their host name being looked
// up, slow or dead; connecting; the opening handshake unanswered, over TCP
// and over TLS; the TLS handshake unanswered; open, closed by the game, by
// the server, or lost; closing, with a server that answers and one that does
// not read) many at once, so that the service ends many connections while
// the main thread deletes the ended ones, while their script objects drop
// themselves in onclose (and call close and send there, and collect). Each
// ends once, with onclose last, and nothing of them stays.
require('network/net_util.js');

const PORT = Number(/:(\d+)$/.exec(NET.ws)[1]);
const HOLD_PORT = Number(/:(\d+)$/.exec(NET.hold)[1]);

// [phase, address (k: the socket's number in its round), what is done once
// made, what is done at open, how long before the game closes it (seconds;
// null: never), the events it gets]
const CLOSED = ['close'], OPEN_CLOSED = ['open', 'close'];
const PHASES = [
  ['resolving a slow name', (k) => 'ws://slow2000-' + k + '.test:' + PORT + '/', null, null, 0.1, CLOSED],
  ['resolving a dead name', (k) => 'ws://never-' + k + '.test:' + PORT + '/', null, null, 0.1, CLOSED],
  ['connecting', () => NET.ws + '/', (ws) => ws.close(), null, null, CLOSED],
  ['handshake unanswered', () => NET.ws + '/hang', null, null, 0.2, CLOSED],
  ['TLS handshake unanswered', () => 'wss://127.0.0.1:' + HOLD_PORT + '/', null, null, 0.2, CLOSED],
  ['handshake over TLS unanswered', () => NET.wss + '/hang', null, null, 0.3, CLOSED],
  ['open, closed by the game', () => NET.ws + '/', null, (ws) => ws.close(), null, OPEN_CLOSED],
  ['open, closed by the server', () => NET.ws + '/', null, (ws) => ws.send('close:1000'), null, OPEN_CLOSED],
  ['open, lost', () => NET.ws + '/raw/drop', null, null, null, ['open', 'error', 'close']],
  ['closing, answered', () => NET.ws + '/', null, (ws) => { ws.close(); ws.send('after close'); }, null, OPEN_CLOSED],
  ['closing, not read', () => NET.ws + '/raw/nonreader', null, (ws) => { ws.send('x'); ws.close(); }, null,
   OPEN_CLOSED],
];

async function round(n) {
  const live = [];
  const ended = [];
  let made = 0;
  for (const [phase, address, once, atOpen, closeAfter, expected] of PHASES) {
    for (let i = 0; i < 4; i++) {
      const k = n * 100 + made++;
      const events = [];
      (function () {
        const ws = new WebSocket(address(k));
        const slot = live.length;
        live.push(ws);
        ws.onopen = () => { events.push('open'); if (atOpen) atOpen(ws); };
        ws.onerror = () => events.push('error');
        ws.onclose = function () {
          events.push('close');
          // The last handler drops its socket everywhere, calls into it and
          // collects.
          live[slot] = null;
          this.onopen = this.onerror = this.onclose = null;
          try { this.close(); this.send('late'); } catch (e) { /* refused: fine here */ }
          if (k % 4 === 0) __test.gc();
          ended.push([phase, events, expected]);
        };
        if (once) once(ws);
        if (closeAfter !== null) setTimeoutFrames(closeAfter, () => { if (live[slot]) live[slot].close(); });
      })();
    }
  }
  __test.gc();
  await waitFor(() => ended.length === made, 30, 'round ' + n + ': every socket to end');
  for (const [phase, events, expected] of ended) assertEq(events, expected, phase);
}

// Calls fn after `seconds` of frames.
function setTimeoutFrames(seconds, fn) {
  const at = Date.now() + seconds * 1000;
  (async function () {
    while (Date.now() < at) await netFrame();
    fn();
  })();
}

runTest(async function () {
  __test.gc();
  const roots = rootsNamed('WebSocket');
  for (let n = 1; n <= 6; n++) await round(n);
  await settle(0.2);
  __test.gc();
  assertEq(rootsNamed('WebSocket'), roots, 'no socket stays rooted');
  assertEq(__test.takeReportedErrors(), []);
});
