// WebSocket peer for the network tests (the npm "ws" server).
// Echoes every message with its kind (text or binary). Text commands:
//   "close:<code>"   the server closes with that code
//   "protocol?"      answers with the sub-protocol chosen at the handshake
//   "binary:<n>"     answers with a binary message of n bytes 0..255 repeating
// The path /reject refuses the handshake (HTTP 403).
// Prints "PORT <n>" once listening on 127.0.0.1.
'use strict';
const http = require('http');
const { WebSocketServer } = require('ws');

const server = http.createServer((req, res) => {
  res.writeHead(404);
  res.end();
});
const wss = new WebSocketServer({
  noServer: true,
  handleProtocols: (protocols) => (protocols.size ? protocols.values().next().value : false),
});

server.on('upgrade', (req, socket, head) => {
  if (req.url.startsWith('/reject')) {
    socket.write('HTTP/1.1 403 Forbidden\r\nConnection: close\r\nContent-Length: 0\r\n\r\n');
    socket.destroy();
    return;
  }
  wss.handleUpgrade(req, socket, head, (ws) => wss.emit('connection', ws, req));
});

wss.on('connection', (ws) => {
  ws.on('message', (data, isBinary) => {
    if (!isBinary) {
      const text = data.toString('utf8');
      if (text.startsWith('close:')) {
        ws.close(parseInt(text.slice(6), 10) || 1000, 'bye');
        return;
      }
      if (text === 'protocol?') {
        ws.send('protocol=' + ws.protocol);
        return;
      }
      if (text.startsWith('binary:')) {
        const n = parseInt(text.slice(7), 10) || 0;
        const buf = Buffer.alloc(n);
        for (let i = 0; i < n; i++) buf[i] = i % 256;
        ws.send(buf, { binary: true });
        return;
      }
    }
    ws.send(data, { binary: isBinary });
  });
});

server.listen(0, '127.0.0.1', () => {
  process.stdout.write('PORT ' + server.address().port + '\n');
});

// Never outlive the test run that started us.
setTimeout(() => process.exit(0), 30 * 60 * 1000).unref();
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
