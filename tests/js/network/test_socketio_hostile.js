// SocketIO against a hostile server: an event nested far too deep is dropped
// without harm, and a server that goes silent with the connection open is
// noticed after pingInterval + pingTimeout and reported as disconnect; one
// that keeps pinging stays connected. A namespace connect before the
// Engine.IO open, or a ping with a long payload, is a protocol error (error,
// then disconnect, never connect); server events named like the client's
// own events are dropped; emits made before the connect are sent after it.
require('network/net_util.js');

// Connects to the hostile server in the given mode; resolves once connected.
async function connect(mode, events) {
  const c = SocketIO.connect(NET.ws + '/?mode=' + mode);
  assert(c, mode);
  for (const name of ['connect', 'disconnect', 'error', 'deep', 'after', 'connect_error', 'disconnecting',
                      'newListener', 'got'])
    c.on(name, (d) => events.push(name + (d === null || d === undefined ? '' : ':' + d)));
  await waitFor(() => events.indexOf('connect') >= 0, 10, 'connect in mode ' + mode);
  return c;
}

runTest(async function () {
  __test.takeLog();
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

  // --- protocol errors: error, then disconnect, and no connect before them
  for (const mode of ['early', 'bigping']) {
    const events = [];
    const c = SocketIO.connect(NET.ws + '/?mode=' + mode);
    for (const name of ['connect', 'disconnect', 'error'])
      c.on(name, (d) => events.push(name + (d === null || d === undefined ? '' : ':' + d)));
    c.emit('queued', 'before the error');
    await waitFor(() => events.indexOf('disconnect') >= 0, 20, 'disconnect in mode ' + mode);
    assertEq(events, mode === 'early' ? ['error:protocol error', 'disconnect']
                                      : ['connect', 'error:protocol error', 'disconnect'], mode);
  }

  // --- events named connect, disconnect, error ... from the server: dropped
  const reserved = [];
  const r = await connect('reserved', reserved);
  await waitFor(() => reserved.indexOf('after:1') >= 0, 10, 'the event after the reserved ones');
  await settle(0.3);
  assertEq(reserved, ['connect', 'after:1'], 'reserved names run no handler, the connection stays');
  r.disconnect();
  await waitFor(() => reserved.indexOf('disconnect') >= 0, 10, 'disconnect of the reserved client');

  // --- emits made before the namespace is accepted are sent after it, in order
  const slow = [];
  const sc = SocketIO.connect(NET.ws + '/?mode=slowns');
  sc.on('got', (d) => slow.push(JSON.parse(d)));
  sc.on('disconnect', () => slow.push('disconnect'));
  sc.emit('first', '1');
  sc.send('second');
  sc.emit('third', '{"n":3}');
  await waitFor(() => slow.length > 0, 10, 'the packets the server saw');
  assertEq(slow[0], ['40', '42["first",1]', '42["message","second"]', '42["third",{"n":3}]']);
  sc.disconnect();
  await waitFor(() => slow.indexOf('disconnect') >= 0, 10, 'disconnect of the slow client');

  // --- silent after the namespace: disconnect after pingInterval + pingTimeout
  const silent = [];
  const t0 = Date.now();
  await connect('silent', silent);
  await waitFor(() => silent.indexOf('disconnect') >= 0, 20, 'disconnect from the silent server');
  assertEq(silent, ['connect', 'error:connection error', 'disconnect']);
  assert(Date.now() - t0 >= 1900, 'not before the deadline: ' + (Date.now() - t0) + ' ms');
  const log = __test.takeLog();
  assert(log.some((l) => /before the Engine.IO open/.test(l)) && log.some((l) => /ping with a payload/.test(l)) &&
         log.some((l) => /event "connect" from the server dropped/.test(l)), 'logged: ' + log.join('\n'));
  assertEq(__test.takeReportedErrors(), []);
});
