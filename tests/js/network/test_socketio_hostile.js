// SocketIO against a hostile server: an event nested far too deep is dropped
// without harm, and a server that goes silent with the connection open is
// noticed after pingInterval + pingTimeout and reported as disconnect; one
// that keeps pinging stays connected.
require('network/net_util.js');

// Connects to the hostile server in the given mode; resolves once connected.
async function connect(mode, events) {
  const c = SocketIO.connect(NET.ws + '/?mode=' + mode);
  assert(c, mode);
  for (const name of ['connect', 'disconnect', 'error', 'deep', 'after'])
    c.on(name, (d) => events.push(name + (d === null || d === undefined ? '' : ':' + d)));
  await waitFor(() => events.indexOf('connect') >= 0, 10, 'connect in mode ' + mode);
  return c;
}

runTest(async function () {
  // --- an event 100 000 levels deep (and one as objects, 300 000): dropped
  const deep = [];
  const d = await connect('deep', deep);
  await waitFor(() => deep.indexOf('after:1') >= 0, 20, 'the event after the deep ones');
  assertEq(deep, ['connect', 'after:1'], 'the deep events are dropped, the connection lives');
  d.disconnect();
  await waitFor(() => deep.indexOf('disconnect') >= 0, 10, 'disconnect of the deep client');

  // --- a payload the game emits is JSON only within the nesting bound
  const replies = [];
  const echo = SocketIO.connect(NET.sio);
  echo.on('json-reply', (r) => replies.push(JSON.parse(r).type));
  echo.on('disconnect', () => replies.push('disconnect'));
  // (510: the reply wraps the value two levels deeper, still within the bound)
  for (const levels of [510, 513]) echo.emit('json', '['.repeat(levels) + ']'.repeat(levels));
  await waitFor(() => replies.length === 2, 10, 'replies to the nested payloads');
  assertEq(replies, ['object', 'string'], '510 levels go as JSON, 513 as text');
  echo.disconnect();
  await waitFor(() => replies.indexOf('disconnect') >= 0, 10, 'disconnect of the echo client');

  // --- pings every second keep the connection (deadline 2 s)
  const live = [];
  const p = await connect('pinger', live);
  await settle(4);
  assertEq(live, ['connect'], 'a pinging server stays connected');
  p.disconnect();
  await waitFor(() => live.indexOf('disconnect') >= 0, 10, 'disconnect of the pinged client');

  // --- silent after the namespace: disconnect after pingInterval + pingTimeout
  const silent = [];
  const t0 = Date.now();
  await connect('silent', silent);
  await waitFor(() => silent.indexOf('disconnect') >= 0, 20, 'disconnect from the silent server');
  assertEq(silent, ['connect', 'error:connection error', 'disconnect']);
  assert(Date.now() - t0 >= 1900, 'not before the deadline: ' + (Date.now() - t0) + ' ms');
  assertEq(__test.takeReportedErrors(), []);
});
