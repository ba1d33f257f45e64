// WebSocket against the npm "ws" echo server: constants, construction,
// text and binary messages both ways, close events, errors and lifetime.
require('network/net_util.js');

// Opens a socket that records its events; resolves once it is open.
function recorder(url, protocols) {
  const ws = protocols === undefined ? new WebSocket(url) : new WebSocket(url, protocols);
  const rec = { ws: ws, events: [], messages: [], thisOk: true };
  const note = (name) => function (e) {
    if (this !== ws) rec.thisOk = false;
    rec.events.push(name + ':' + e.type);
    if (name === 'message') rec.messages.push(e.data);
    if (name === 'open') rec.stateAtOpen = ws.readyState;
  };
  ws.onopen = note('open');
  ws.onmessage = note('message');
  ws.onerror = note('error');
  ws.onclose = note('close');
  return rec;
}

const bytesOf = (buf) => Array.from(new Uint8Array(buf));

runTest(async function () {
  // --- constants on the constructor only
  assertEq([WebSocket.CONNECTING, WebSocket.OPEN, WebSocket.CLOSING, WebSocket.CLOSED], [0, 1, 2, 3]);
  for (const c of ['CONNECTING', 'OPEN', 'CLOSING', 'CLOSED']) {
    const d = Object.getOwnPropertyDescriptor(WebSocket, c);
    assert(d.enumerable && !d.writable && !d.configurable, c + ' is enumerable, read-only, permanent');
  }
  assertEq(WebSocket.prototype.send.length, 1);
  assertEq(WebSocket.prototype.close.length, 0);

  // --- construction errors
  assertThrows(() => new WebSocket(), 'wrong number of arguments: 0, was expecting 0');
  assertThrows(() => new WebSocket(NET.ws, [], 3), 'wrong number of arguments: 3, was expecting 0');
  assertThrows(() => new WebSocket(NET.ws, {}), 'Object must be an array');
  assertThrows(() => new WebSocket({ toString() { throw new Error('no url'); } }), 'no url');
  assertThrows(() => WebSocket.prototype.send.call({}, 'x'), 'Invalid Native Object');
  assertThrows(() => WebSocket.prototype.readyState, 'Invalid Native Object');

  // --- open, URL, protocol, text both ways
  const r = recorder(NET.ws + '/', ['chat.v1']);
  assertEq(r.ws.URL, NET.ws + '/');
  assertEq(r.ws.protocol, '');
  assertEq(r.ws.OPEN, undefined, 'constants are not on sockets');
  const urlDesc = Object.getOwnPropertyDescriptor(r.ws, 'URL');
  assert(urlDesc.enumerable && !urlDesc.writable && !urlDesc.configurable);
  assertEq(r.ws.readyState, WebSocket.CONNECTING);
  await waitFor(() => r.events.length > 0, 10, 'open');
  assertEq(r.events, ['open:open']);
  assertEq(r.stateAtOpen, WebSocket.OPEN);
  assertEq(r.ws.send('hello \u2713'), undefined);
  r.ws.send('');
  r.ws.send('protocol?');
  await waitFor(() => r.messages.length === 3, 10, 'text echoes');
  assertEq(r.messages, ['hello \u2713', '', 'protocol=chat.v1']);

  // --- binary both ways: ArrayBuffer, a view of part of a buffer, DataView
  const big = new Uint8Array([9, 8, 7, 6, 5, 4, 3, 2]);
  r.ws.send(big.buffer);
  r.ws.send(new Uint8Array(big.buffer, 2, 3));
  r.ws.send(new DataView(big.buffer, 6));
  r.ws.send(new Float32Array([1.5]));
  r.ws.send('binary:5');
  await waitFor(() => r.messages.length === 8, 10, 'binary echoes');
  const bins = r.messages.slice(3);
  assert(bins.every((m) => m instanceof ArrayBuffer), 'binary messages arrive as ArrayBuffers');
  assertEq(bytesOf(bins[0]), [9, 8, 7, 6, 5, 4, 3, 2]);
  assertEq(bytesOf(bins[1]), [7, 6, 5], 'only the viewed bytes');
  assertEq(bytesOf(bins[2]), [3, 2]);
  assertEq(new Float32Array(bins[3])[0], 1.5);
  assertEq(bytesOf(bins[4]), [0, 1, 2, 3, 4]);
  assert(r.thisOk, 'handlers run with the socket as this');

  // --- send errors throw (and leave nothing pending)
  assertThrows(() => r.ws.send(), 'wrong number of arguments: 0, was expecting 0');
  assertThrows(() => r.ws.send('a', 'b'), 'wrong number of arguments: 2, was expecting 0');
  assertThrows(() => r.ws.send(5), 'data type to be sent is unsupported.');
  assertThrows(() => r.ws.send(new ArrayBuffer(0)), 'data type to be sent is unsupported.');
  assertThrows(() => r.ws.send(new Uint8Array(0)), 'data type to be sent is unsupported.');
  assertThrows(() => r.ws.send({}), 'data type to be sent is unsupported.');
  assertThrows(() => r.ws.close(1000), 'wrong number of arguments: 1, was expecting 0');
  r.ws.readyState = 3;
  assertEq(r.ws.readyState, WebSocket.OPEN, 'readyState ignores writes');

  // --- close by the script: onclose, then the object has no socket
  assertEq(r.ws.close(), undefined);
  assertEq(r.ws.readyState, WebSocket.CLOSING);
  await waitFor(() => r.events.indexOf('close:close') >= 0, 10, 'close');
  assertEq(r.events.filter((e) => e !== 'message:message'), ['open:open', 'close:close']);
  assertThrows(() => r.ws.send('late'), 'Invalid Native Object');
  assertEq(r.ws.readyState, WebSocket.CLOSED, 'a closed socket reads as closed');
  assertThrows(() => r.ws.close(), 'Invalid Native Object');

  // --- a number as second argument: no protocols asked for
  const n = recorder(NET.ws, 5);
  await waitFor(() => n.events.length > 0, 10, 'open with a number');
  n.ws.send('protocol?');
  await waitFor(() => n.messages.length === 1, 10);
  assertEq(n.messages, ['protocol=']);
  // --- the server closes
  n.ws.send('close:4001');
  await waitFor(() => n.events.indexOf('close:close') >= 0, 10, 'server close');
  assert(n.events.indexOf('error:error') < 0);

  // --- refused connections and handshakes: error, then close
  for (const url of ['ws://127.0.0.1:' + NET.refused + '/', NET.ws + '/reject', 'http://127.0.0.1:1/', 'ws://']) {
    const e = recorder(url);
    await waitFor(() => e.events.length === 2, 15, 'failure of ' + url);
    assertEq(e.events, ['error:error', 'close:close'], url);
  }

  // --- without handlers, messages arrive silently
  const quiet = new WebSocket(NET.ws);
  let opened = false;
  quiet.onopen = () => { opened = true; };
  await waitFor(() => opened, 10);
  quiet.send('nobody listens');
  let closed = false;
  quiet.onclose = () => { closed = true; };
  await settle(0.1);
  quiet.close();
  await waitFor(() => closed, 10);

  // --- a handler that throws is reported; the socket goes on
  const t = recorder(NET.ws);
  await waitFor(() => t.events.length > 0, 10);
  t.ws.onmessage = function () { throw new Error('handler failed'); };
  t.ws.send('x');
  await waitFor(() => __test.takeReportedErrors().some((m) => m.indexOf('handler failed') >= 0), 10, 'report');
  t.ws.onmessage = (e) => t.messages.push(e.data);
  t.ws.send('after');
  await waitFor(() => t.messages.indexOf('after') >= 0, 10);
  t.ws.close();
  await waitFor(() => t.events.indexOf('close:close') >= 0, 10);

  // --- dropped sockets keep their handlers until they close, then nothing stays rooted
  await settle(0.1);
  const rootsBefore = rootsNamed('WebSocket');
  let got = 0, ends = 0;
  (function () {
    for (let i = 0; i < 4; i++) {
      const ws = new WebSocket(NET.ws);
      ws.onopen = function () { this.send('ping ' + i); };
      ws.onmessage = function (e) { got++; this.close(); };
      ws.onclose = function () { ends++; };
    }
  })();
  assertEq(rootsNamed('WebSocket'), rootsBefore + 4);
  __test.gc();
  await waitFor(() => ends === 4, 15, 'dropped sockets closing');
  assertEq(got, 4);
  __test.gc();
  assertEq(rootsNamed('WebSocket'), rootsBefore, 'closed sockets are unrooted');
});
