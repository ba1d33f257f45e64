// WebSocket peer for the network tests (the npm "ws" server).
// Echoes every message with its kind (text or binary). Text commands:
//   "close:<code>"   the server closes with that code
//   "protocol?"      answers with the sub-protocol chosen at the handshake
//   "binary:<n>"     answers with a binary message of n bytes 0..255 repeating
//   "flood:<n>"      answers with n text messages "0", "1", ... sent in one go
// The path /reject refuses the handshake (HTTP 403); the path /hang never
// answers it (the connection stays open, silent).
// Paths under /socket.io/ play a hostile socket.io server (Engine.IO 4 open
// packet with pingInterval 1000 and pingTimeout 1000, namespace "/" accepted),
// chosen by the query's mode:
//   mode=silent      after the namespace is accepted, never sends again (no
//                    pings) while keeping the connection open
//   mode=deep        then sends an event "deep" whose argument is arrays nested
//                    100 000 levels (and one as an object 300 000 levels deep),
//                    then the event "after" with 1
//   mode=pinger      pings every 1000 ms as a live server does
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

const hung = [];
server.on('upgrade', (req, socket, head) => {
  if (req.url.startsWith('/hang')) {
    hung.push(socket); // never answered; closed when the client gives up
    socket.on('error', () => {});
    return;
  }
  if (req.url.startsWith('/reject')) {
    socket.write('HTTP/1.1 403 Forbidden\r\nConnection: close\r\nContent-Length: 0\r\n\r\n');
    socket.destroy();
    return;
  }
  wss.handleUpgrade(req, socket, head, (ws) => wss.emit('connection', ws, req));
});

function playSocketIO(ws, mode) {
  let timer = null;
  ws.send('0' + JSON.stringify({ sid: 'hostile', upgrades: [], pingInterval: 1000, pingTimeout: 1000,
                                 maxPayload: 1000000 }));
  ws.on('message', (data) => {
    const text = data.toString('utf8');
    if (text !== '40') return;
    ws.send('40{"sid":"ns"}');
    if (mode === 'deep') {
      const n = 100000;
      ws.send('42["deep",' + '['.repeat(n) + ']'.repeat(n) + ']');
      ws.send('42["deep",' + '{"a":'.repeat(300000) + '1' + '}'.repeat(300000) + ']');
      ws.send('42["after",1]');
    } else if (mode === 'pinger') {
      timer = setInterval(() => ws.send('2'), 1000);
    }
  });
  ws.on('close', () => { if (timer) clearInterval(timer); });
}

wss.on('connection', (ws, req) => {
  if (req.url.startsWith('/socket.io/')) {
    const mode = new URL(req.url, 'http://x').searchParams.get('mode') || 'silent';
    playSocketIO(ws, mode);
    return;
  }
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
      if (text.startsWith('flood:')) {
        const n = Math.min(parseInt(text.slice(6), 10) || 0, 1000000);
        for (let i = 0; i < n; i++) ws.send(String(i));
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
