// SocketIO against the npm socket.io server (v4): connect, send, emit with
// JSON payloads, handlers, tag, namespaces, disconnect and failures.
require('network/net_util.js');

runTest(async function () {
  // --- the class
  assertThrows(() => new SocketIO(), "SocketIO isn't meant to be instantiated, use SocketIO.connect() instead");
  assertThrows(() => SocketIO.connect(), 'JSB SocketIO.connect: Wrong number of arguments');
  assertThrows(() => SocketIO.connect('a', 'b', 'c'), 'JSB SocketIO.connect: Wrong number of arguments');
  assertThrows(() => SocketIO.close(1), 'JSB SocketIO.close: Wrong number of arguments');
  assertEq(SocketIO.close(), null);
  assertEq([SocketIO.prototype.send.length, SocketIO.prototype.emit.length, SocketIO.prototype.disconnect.length,
            SocketIO.prototype.on.length, SocketIO.connect.length, SocketIO.close.length], [1, 2, 0, 2, 1, 0]);
  assertThrows(() => SocketIO.prototype.send.call({}, 'x'), 'Invalid Native Object');
  assertThrows(() => SocketIO.prototype.tag, 'Invalid Native Object');
  assertEq(SocketIO.connect('ftp://127.0.0.1/'), null, 'an address the client cannot use gives null');
  assertThrows(() => SocketIO.connect({ toString() { throw new Error('no address'); } }), 'no address');

  // --- connect; the same address gives the same object
  const events = [];
  const c = SocketIO.connect(NET.sio, { ignored: true });
  assertEq(SocketIO.connect(NET.sio), c);
  assert(c instanceof SocketIO);
  let connectThis = null, connectArg;
  assertEq(c.on('connect', function (d) { connectThis = this; connectArg = d; events.push('connect'); }), c,
           'on returns the client');
  c.on('welcome', (d) => events.push('welcome:' + d));
  c.on('message', (d) => events.push('message:' + d));
  // A handler nothing else refers to still runs after a collection.
  c.on('json-reply', function (d) { events.push('json:' + d); });
  __test.gc();
  await waitFor(() => events.indexOf('connect') >= 0, 10, 'connect');
  assertEq(connectThis, c);
  assertEq(connectArg, null);
  await waitFor(() => events.some((e) => e.indexOf('welcome:') === 0), 10, 'welcome');
  assertEq(JSON.parse(events.find((e) => e.indexOf('welcome:') === 0).slice(8)), { hello: 'world' });

  // --- send and emit
  assertEq(c.send('hi "you" \u2713'), undefined);
  await waitFor(() => events.indexOf('message:echo:hi "you" \u2713') >= 0, 10, 'message echo');
  assertEq(c.emit('json', JSON.stringify({ a: [1, 2], b: 'x' })), undefined);
  await waitFor(() => events.some((e) => e.indexOf('json:') === 0), 10, 'json reply');
  assertEq(JSON.parse(events.find((e) => e.indexOf('json:') === 0).slice(5)),
           { got: { a: [1, 2], b: 'x' }, type: 'object' });
  events.length = 0;
  c.emit('json', 'plain words');
  c.emit('json', 12);
  await waitFor(() => events.length === 2, 10, 'two replies');
  assertEq(events.map((e) => JSON.parse(e.slice(5))),
           [{ got: 'plain words', type: 'string' }, { got: 12, type: 'number' }]);
  let empty;
  c.on('message', (d) => { empty = d; });
  c.emit('empty', '');
  await waitFor(() => empty !== undefined, 10, 'empty message');
  assertEq(empty, null, 'an empty message arrives as null');

  // --- on replaces; events without a handler call nothing
  const calls = [];
  c.on('echo', () => calls.push('first'));
  c.on('echo', (d) => calls.push('second:' + d));
  c.emit('echo', '"x"');
  c.emit('count', '');   // no handler for "count": nothing is called
  await waitFor(() => calls.length > 0, 10, 'echo');
  await settle(0.2);
  assertEq(calls, ['second:x']);
  // on takes any value; a handler that is not a function fails when called.
  c.on('echo', 5);
  c.emit('echo', '1');
  await waitFor(() => __test.takeReportedErrors().length === 1, 10, 'the failed call is reported');

  // --- tag
  assertEq(c.tag, '');
  c.tag = 7;
  assertEq(c.tag, '7');
  assertThrows(() => { c.tag = { toString() { throw new Error('no tag'); } }; }, 'no tag');
  assertEq(c.tag, '7');

  // --- argument errors
  assertThrows(() => c.send(), 'Wrong number of arguments');
  assertThrows(() => c.send('a', 'b'), 'Wrong number of arguments');
  assertThrows(() => c.emit('x'), 'JSB SocketIO.emit: Wrong number of arguments');
  assertThrows(() => c.on('x'), 'JSB SocketIO.on: Wrong number of arguments');
  assertThrows(() => c.disconnect(1), 'JSB SocketIO.disconnect: Wrong number of arguments');
  assertThrows(() => c.emit({ toString() { throw new Error('bad name'); } }, 'x'), 'bad name');

  // --- a namespace on the same connection
  const chat = SocketIO.connect(NET.sio + '/chat');
  assert(chat !== c);
  const said = [];
  chat.on('said', (d) => said.push(d));
  chat.on('connect', () => chat.emit('say', 'hello'));
  await waitFor(() => said.length === 1, 10, 'chat');
  assertEq(said, ['chat:hello']);

  // --- disconnect: the "disconnect" handler, then the object has no client
  let disc = 'not yet';
  chat.on('disconnect', (d) => { disc = d; });
  assertEq(chat.disconnect(), null);
  await waitFor(() => disc !== 'not yet', 10, 'disconnect');
  assertEq(disc, null);
  await settle(0.1);
  assertThrows(() => chat.emit('say', 'x'), 'Invalid Native Object');
  // the root namespace still works
  c.on('message', (d) => events.push('after:' + d));
  c.send('still');
  await waitFor(() => events.indexOf('after:echo:still') >= 0, 10);

  // --- the server disconnects us
  let kicked = false;
  c.on('disconnect', () => { kicked = true; });
  c.emit('kick', '');
  await waitFor(() => kicked, 10, 'server-side disconnect');
  await settle(0.1);
  assertThrows(() => c.send('x'), 'Invalid Native Object');
  // a later connect makes a new client object
  const again = SocketIO.connect(NET.sio);
  assert(again !== c);
  let againUp = false;
  again.on('connect', () => { againUp = true; });
  await waitFor(() => againUp, 10);

  // --- refused: error, then disconnect
  const seq = [];
  const bad = SocketIO.connect('ws://127.0.0.1:' + NET.refused);
  bad.on('error', (d) => seq.push('error'));
  bad.on('disconnect', (d) => seq.push('disconnect:' + d));
  await waitFor(() => seq.length === 2, 15, 'refused connection');
  assertEq(seq, ['error', 'disconnect:null']);
  const locked = SocketIO.connect(NET.sio + '/locked');
  const lseq = [];
  locked.on('error', (d) => lseq.push('error:' + d));
  locked.on('disconnect', () => lseq.push('disconnect'));
  await waitFor(() => lseq.length === 2, 10, 'refused namespace');
  assertEq(lseq, ['error:locked out', 'disconnect']);

  // --- nothing stays rooted once every client is closed
  again.disconnect();
  await settle(0.3);
  __test.gc();
  assertEq(rootsNamed('SocketIO'), 0);
  assertEq(rootsNamed('JSB_SIOEvent_callback_func'), 0);
});
