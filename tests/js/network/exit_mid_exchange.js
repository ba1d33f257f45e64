// The process ends while sockets are still mid-handshake (TLS bytes arriving
// one at a time) and mid-exchange. An HTTP request comes first, so the HTTP
// client sets up the exit hooks before any socket exists. The network
// threads must be stopped before the TLS library is cleaned up.
require('network/net_util.js');
runTest(async function () {
  let status = 0;
  const x = new XMLHttpRequest();
  x.open('GET', NET.http + '/text');
  x.onreadystatechange = () => { if (x.readyState === 4) status = x.status; };
  x.send();
  await waitFor(() => status !== 0, 10, 'the request');
  assertEq(status, 200);
  for (let i = 0; i < 6; i++) {
    // Tagged: the peers' tests ask what the untagged connections sent.
    new WebSocket(NET.wss + '/raw/shake-dribble?tag=exit');
    new WebSocket(NET.ws + '/raw/shake-dribble?tag=exit');
    const open = new WebSocket(NET.wss);
    open.onopen = () => open.send('x'.repeat(100000));
  }
  SocketIO.connect(NET.sio);
  await settle(0.02 + Math.random() * 0.08);
});
