// Requests and sockets dropped in flight by the hundreds: once the engine has
// delivered their ends, script roots and pairs are back at their baseline,
// the engine holds no request or socket of theirs, and the process's memory
// stops growing from one round to the next. Counts and each wait are
// bounded.
require('network/net_util.js');

// Resident memory in MiB.
function residentMiB() {
  const statm = __test.readFile('/proc/self/statm');
  return statm ? Number(statm.split(' ')[1]) * 4096 / (1024 * 1024) : 0;
}

function counts() {
  return { roots: __test.rootCount(), pairs: __test.pairCount(), xhr: rootsNamed('XMLHttpRequest'),
           cb: rootsNamed('onreadystateCallback'), ws: rootsNamed('WebSocket'), sio: rootsNamed('SocketIO'),
           sioHandlers: rootsNamed('JSB_SIOEvent_callback_func') };
}

// The kinds, each making `n` objects and dropping every script reference to
// them at once. Batches keep the number of simultaneous connections to the
// shared test peers moderate.
const KINDS = [
  ['xhr sent and dropped', 100, (i) => {
    const x = new XMLHttpRequest();
    x.open('GET', NET.http + (i % 2 ? '/text' : '/slow?ms=30'));
    x.onreadystatechange = function () { x.responseText; };
    x.send();
  }],
  ['xhr aborted in flight', 100, (i) => {
    const x = new XMLHttpRequest();
    x.open('POST', NET.http + '/echo');
    x.onreadystatechange = function () { throw new Error('an aborted request called back'); };
    x.send('body ' + i);
    x.abort();
  }],
  ['xhr reopened in flight', 50, (i) => {
    const x = new XMLHttpRequest();
    x.onreadystatechange = function () { x.status; };
    x.open('GET', NET.http + '/slow?ms=20');
    x.send();
    x.open('GET', NET.http + '/text');
    x.send();
  }],
  ['xhr to a refused port', 50, () => {
    const x = new XMLHttpRequest();
    x.open('GET', 'http://127.0.0.1:' + NET.refused + '/');
    x.onreadystatechange = function () {};
    x.send();
  }],
  ['xhr never sent', 200, () => {
    const x = new XMLHttpRequest();
    x.onreadystatechange = function () {};
    x.open('GET', NET.http + '/text');
  }],
  ['websocket closed while connecting', 30, () => {
    const ws = new WebSocket(NET.ws);
    ws.onclose = function () { ws.readyState; };
    ws.close();
  }],
  ['websocket closed from its message', 20, (i) => {
    const ws = new WebSocket(NET.ws);
    ws.onopen = function () { ws.send('m' + i); };
    ws.onmessage = function () { ws.close(); };
  }],
  ['websocket to a refused port', 20, () => {
    const ws = new WebSocket('ws://127.0.0.1:' + NET.refused + '/');
    ws.onerror = function () {};
  }],
  ['socket.io disconnected in flight', 1, () => {
    const c = SocketIO.connect(NET.sio + '/chat');
    c.on('said', function () {});
    c.emit('say', 'x');
    c.disconnect();
  }],
  ['socket.io to a refused port', 1, () => {
    const c = SocketIO.connect('ws://127.0.0.1:' + NET.refused + '/');
    if (c) c.on('error', function () {});
  }],
];

// One frame after some real time: the ends arrive from other threads, and
// the runner's frame budget stays far away.
async function slowFrame() {
  __test.sleep(10);
  await runFrames(1);
}

// Frames until pred() holds; fails after `seconds`.
async function slowWait(pred, seconds, what) {
  const end = Date.now() + seconds * 1000;
  while (!pred()) {
    if (Date.now() > end) assert(false, 'timed out waiting for ' + what());
    await slowFrame();
  }
}

async function round() {
  for (const [, n, make] of KINDS) {
    (function () { for (let i = 0; i < n; i++) make(i); })();
    __test.gc();
    await slowFrame();
  }
}

runTest(async function () {
  for (let f = 0; f < 30; f++) await slowFrame();
  __test.gc();
  const base = counts();
  const memory = [];
  const ROUNDS = 4;
  for (let r = 0; r < ROUNDS; r++) {
    await round();
    await slowWait(() => __test.rootCount() === base.roots && __test.pairCount() === base.pairs, 30,
                   () => 'roots and pairs of round ' + r + ' back at the baseline ' + JSON.stringify(base) +
                         ', now ' + JSON.stringify(counts()));
    // A few frames more: the engine drains its autorelease pool and reaps
    // finished transfers.
    for (let f = 0; f < 5; f++) await slowFrame();
    __test.gc();
    memory.push(residentMiB());
  }
  assertEq(counts(), base, 'every kind back at its baseline');
  __test.writeFile('memory.txt', memory.map((m) => m.toFixed(1)).join(' '));
  const errors = __test.takeReportedErrors();
  assertEq(errors, [], 'no aborted request called back');
  // The first rounds grow the heaps to their working size; later rounds of the
  // same work must not keep adding to it.
  const growth = memory[ROUNDS - 1] - memory[1];
  assert(growth < 24, 'memory settles: ' + memory.map((m) => m.toFixed(1)).join(', '));
});
