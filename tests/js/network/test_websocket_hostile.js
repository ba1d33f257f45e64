// WebSocket against a hostile server: a flood of small messages is delivered
// in order, a bounded number each frame; a handshake the server never
// answers ends in error then close at the connect time-out.
require('network/net_util.js');

runTest(async function () {
  // --- a flood: everything arrives, in order, never more than the frame's share
  const N = 20000;
  let frame = 0, lastFrame = -1, inFrame = 0, mostInOneFrame = 0, next = 0, outOfOrder = 0;
  const ws = new WebSocket(NET.ws);
  ws.onopen = () => ws.send('flood:' + N);
  ws.onmessage = (e) => {
    if (e.data !== String(next)) outOfOrder++;
    next++;
    if (frame !== lastFrame) { lastFrame = frame; inFrame = 0; }
    mostInOneFrame = Math.max(mostInOneFrame, ++inFrame);
  };
  const end = Date.now() + 60000;
  while (next < N && Date.now() < end) {
    await netFrame();
    frame++;
  }
  assertEq([next, outOfOrder], [N, 0], 'every message, in order');
  assert(mostInOneFrame <= 1000, 'at most 1000 deliveries a frame, saw ' + mostInOneFrame);
  assert(frame >= N / 1000, 'the flood took several frames: ' + frame);
  // The socket still works both ways after the flood.
  let echo = null;
  ws.onmessage = (e) => { echo = e.data; };
  ws.send('after');
  await waitFor(() => echo === 'after', 10, 'echo after the flood');
  ws.close();

  // --- a handshake never answered: error, then close, at the connect time-out
  const events = [];
  const t0 = Date.now();
  const hung = new WebSocket(NET.ws + '/hang');
  hung.onopen = () => events.push('open');
  hung.onerror = () => events.push('error');
  hung.onclose = () => events.push('close');
  await waitFor(() => events.indexOf('close') >= 0, 30, 'close of the unanswered handshake');
  assertEq(events, ['error', 'close']);
  assert(Date.now() - t0 >= 9000, 'not before the time-out: ' + (Date.now() - t0) + ' ms');
  assertEq(__test.takeReportedErrors(), []);
});
