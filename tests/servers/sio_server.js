// socket.io peer for the network tests (the npm "socket.io" server, v4).
// Root namespace:
//   on connection     emits "welcome" with {hello: "world"}
//   "message" (send)  answers "message" with "echo:" + text
//   "echo" ...args    answers "echo" with the same arguments
//   "json" obj        answers "json-reply" with {got: obj, type: typeof obj}
//   "empty"           answers "message" with ""
//   "count"           answers "count" with the number of connected sockets
//   "kick"            disconnects the socket from the server side
// Namespace /chat:   "say" text -> "said" with "chat:" + text
// Namespace /locked: refuses every connection (connect_error "locked out").
// Prints "PORT <n>" once listening on 127.0.0.1.
'use strict';
const http = require('http');
const { Server } = require('socket.io');

const server = http.createServer();
const io = new Server(server, { transports: ['websocket', 'polling'], pingInterval: 2000, pingTimeout: 5000 });

io.on('connection', (socket) => {
  socket.emit('welcome', { hello: 'world' });
  socket.on('message', (text) => socket.send('echo:' + text));
  socket.on('echo', (...args) => socket.emit('echo', ...args));
  socket.on('json', (obj) => socket.emit('json-reply', { got: obj, type: typeof obj }));
  socket.on('empty', () => socket.send(''));
  socket.on('count', () => socket.emit('count', io.of('/').sockets.size));
  socket.on('kick', () => socket.disconnect(true));
});

io.of('/chat').on('connection', (socket) => {
  socket.on('say', (text) => socket.emit('said', 'chat:' + text));
});

io.of('/locked').use((socket, next) => next(new Error('locked out')));

server.listen(0, '127.0.0.1', () => {
  process.stdout.write('PORT ' + server.address().port + '\n');
});

setTimeout(() => process.exit(0), 30 * 60 * 1000).unref();
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
