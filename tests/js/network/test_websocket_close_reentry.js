// Handlers that end their own connection and collect at once: close() inside
// onmessage with more messages on their way, a send past the sending bound
// inside onmessage, close() and send() inside onerror of a protocol error
// (they do nothing: the socket is closed there),
// and a Socket.IO client disconnected inside the error of a protocol error.
// Nothing runs after its socket is gone and nothing is reached after it is
// freed (this file also runs under AddressSanitizer).
require('network/net_util.js');

runTest(async function () {
  __test.takeLog();
  const rows = [
    // [what, address, onopen, onmessage, onerror]
    ['close in onmessage during a flood', NET.ws, (ws) => ws.send('flood:5000'),
     (ws) => { ws.close(); __test.gc(); ws.close(); }, null],
    ['send past the bound in onmessage', NET.ws, (ws) => ws.send('flood:50'),
     (ws) => { ws.send('y'.repeat(9 << 20)); __test.gc(); ws.send('after'); }, null],
    ['close and send (both do nothing) in onerror of bad text', NET.ws + '/raw/badutf8', null, null,
     (ws) => { ws.close(); ws.send('late'); __test.gc(); ws.close(); }],
    ['close in onmessage before the server closes', NET.ws + '/raw/afterclose', null,
     (ws) => { ws.close(); __test.gc(); }, null],
  ];
  for (const [what, url, onopen, onmessage, onerror] of rows) {
    const events = [];
    (function () {
      const ws = new WebSocket(url);
      ws.onopen = () => { events.push('open'); if (onopen) onopen(ws); };
      ws.onmessage = () => { events.push('message'); if (onmessage) onmessage(ws); };
      ws.onerror = () => { events.push('error'); if (onerror) onerror(ws); };
      ws.onclose = () => { events.push('close'); __test.gc(); };
    })();
    __test.gc();
    await waitFor(() => events.indexOf('close') >= 0, 20, what);
    await settle(0.2);
    __test.gc();
    assertEq(events.filter((e) => e === 'message').length <= 1, true, what + ': ' + events.join());
    assertEq(events[events.length - 1], 'close', what);
  }

  const sio = [];
  (function () {
    const c = SocketIO.connect(NET.ws + '/?mode=early');
    c.on('error', () => { sio.push('error'); c.disconnect(); c.emit('late', '1'); __test.gc(); });
    c.on('disconnect', () => { sio.push('disconnect'); __test.gc(); });
  })();
  await waitFor(() => sio.indexOf('disconnect') >= 0, 20, 'socket.io disconnect');
  await settle(0.2);
  assertEq(sio, ['error', 'disconnect']);
  assertEq(__test.takeReportedErrors(), []);
});
