// WebSocket and Socket.IO objects after their connection ended, however it
// ended (the script, the server, a refusal, a protocol error), with handlers
// that call back into the object while it ends: the object stays readable
// (readyState 3, its URL and protocol; a client's tag) and harmless (send
// and close refuse with an error), across collections, and nothing of it
// stays rooted.
require('network/net_util.js');

// [what, address, what the handlers do: (ws, events) => void]
const SOCKETS = [
  ['closed by the script once open', () => NET.ws, (ws) => { ws.onopen = () => ws.close(); }],
  ['closed by the server', () => NET.ws, (ws) => { ws.onopen = () => ws.send('close:1000'); }],
  ['refused', () => 'ws://127.0.0.1:' + NET.refused + '/', () => {}],
  ['rejected at the handshake', () => NET.ws + '/reject', () => {}],
  ['ended by a protocol error', () => NET.ws + '/raw/badutf8', () => {}],
  ['closed while connecting', () => NET.ws, (ws) => ws.close()],
  ['its onclose sends, closes (both do nothing) and collects', () => NET.ws, (ws, events) => {
    ws.onopen = () => ws.close();
    ws.onclose = function () {
      events.push('close');
      events.push('state in onclose:' + ws.readyState);
      ws.send('from onclose');
      ws.close();
      __test.gc();
      events.push('state after:' + this.readyState);
    };
  }],
  ['its onmessage closes and collects', () => NET.ws, (ws) => {
    ws.onopen = () => ws.send('flood:50');
    ws.onmessage = () => { ws.close(); __test.gc(); ws.close(); };
  }],
];

async function socketAfterClose([what, address, setup]) {
  const events = [];
  const url = address();
  const ws = (function () {
    const s = new WebSocket(url, ['chat']);
    s.onclose = () => events.push('close');
    s.onerror = () => events.push('error');
    setup(s, events);
    return s;
  })();
  __test.gc();
  await waitFor(() => events.indexOf('close') >= 0, 20, what);
  await settle(0.1);
  __test.gc();
  if (what.indexOf('onclose') >= 0)
    assertEq(events.slice(events.indexOf('close')), ['close', 'state in onclose:3', 'state after:3'], what);
  for (let i = 0; i < 2; i++) {
    assertEq([ws.readyState, ws.URL, ws.protocol], [WebSocket.CLOSED, url, ''], what + ': readable after its end');
    ws.readyState = 1;
    assertThrows(() => ws.send('late'), 'Invalid Native Object');
    assertThrows(() => ws.close(), 'Invalid Native Object');
    assertThrows(() => ws.close(1), 'Invalid Native Object');
    __test.gc();
    await runFrames(1);
  }
}

// [what, address, how it ends: (client) => void]
const CLIENTS = [
  ['disconnected by the script', () => NET.sio + '/chat', (c) => c.on('connect', () => c.disconnect())],
  ['kicked by the server', () => NET.sio, (c) => c.on('connect', () => c.emit('kick', ''))],
  ['refused', () => 'ws://127.0.0.1:' + NET.refused + '/', () => {}],
  ['disconnected by the conversion of its tag', () => NET.sio + '/chat', (c) => c.on('connect', () => {
    c.tag = { toString() { c.disconnect(); __test.gc(); return 'tagged while leaving'; } };
  })],
  ['disconnected from its own disconnect handler', () => NET.sio + '/chat', (c, events) => {
    c.on('connect', () => c.disconnect());
    c.on('disconnect', () => {
      events.push('disconnect');
      c.disconnect();
      c.emit('say', 'from the handler');
      c.tag = 'set in disconnect';
      __test.gc();
    });
  }],
];

async function clientAfterClose([what, address, setup]) {
  const events = [];
  const c = SocketIO.connect(address());
  assert(c, what);
  c.tag = 'mine';
  c.on('disconnect', () => events.push('disconnect'));
  c.on('error', () => events.push('error'));
  setup(c, events);
  await waitFor(() => events.indexOf('disconnect') >= 0, 20, what);
  await settle(0.2);
  __test.gc();
  const tag = c.tag;
  assert(['mine', 'tagged while leaving', 'set in disconnect'].indexOf(tag) >= 0, what + ': tag ' + tag);
  assertThrows(() => c.send('late'), 'Invalid Native Object');
  assertThrows(() => c.emit('late', ''), 'Invalid Native Object');
  assertThrows(() => c.disconnect(), 'Invalid Native Object');
  c.tag = { toString() { __test.gc(); return 'after'; } };
  assertEq(c.tag, 'after', what + ': a closed client keeps the tag it is given');
  assertThrows(() => { c.tag = 'a\u0000b'; }, 'Error processing arguments');
  assertEq(c.tag, 'after', what);
  await runFrames(2);
  __test.gc();
  assertEq(c.tag, 'after', what);
}

runTest(async function () {
  await settle(0.1);
  __test.gc();
  const base = { ws: rootsNamed('WebSocket'), sio: rootsNamed('SocketIO') };
  for (const row of SOCKETS) await socketAfterClose(row);
  for (const row of CLIENTS) await clientAfterClose(row);
  await settle(0.2);
  __test.gc();
  assertEq({ ws: rootsNamed('WebSocket'), sio: rootsNamed('SocketIO') }, base, 'nothing of them stays rooted');
  // A prototype or a plain object is no socket, closed or not.
  assertThrows(() => WebSocket.prototype.readyState, 'Invalid Native Object');
  assertThrows(() => Object.getOwnPropertyDescriptor(WebSocket.prototype, 'readyState').get.call({}),
               'Invalid Native Object');
  assertThrows(() => SocketIO.prototype.tag, 'Invalid Native Object');
  assertThrows(() => { SocketIO.prototype.tag = 'x'; }, 'Invalid Native Object');
  assertEq(__test.takeReportedErrors(), []);
});
