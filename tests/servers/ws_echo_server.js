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
//   mode=early       sends the namespace connect "40" before the open packet
//   mode=reserved    after the namespace, sends events named connect,
//                    disconnect, error, connect_error, then "after" with 1
//   mode=bigping     after the namespace, stops reading and sends pings with
//                    a 1 MiB payload every 10 ms
//   mode=slowns      accepts the namespace 300 ms late, then sends "got" with
//                    the list of every packet the client sent before
// Paths under /raw/<name> play a server that breaks the WebSocket rules
// (handshake done by hand, frames written raw), see RAW below; the text
// command "lastclose:<name>" answers the close code the client sent to the
// last /raw/<name> connection ("none" when it sent no close frame, "empty"
// for one without a code), "lastpong:<name>" the payload of the last pong.
// A "tag=T" query parameter files those answers under "<name>#T" instead, so
// a test that does not ask for them leaves the other tests' answers alone.
// Names starting "shake-" answer the handshake in ways that break the rules
// (SHAKES below).
// Prints "PORT <n>" then "TLSPORT <n>" (the same over TLS) once listening on
// 127.0.0.1.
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

// --- raw frames
function frame(opcode, payload, opts) {
  opts = opts || {};
  const body = Buffer.isBuffer(payload) ? payload : Buffer.from(payload || '', 'utf8');
  const fin = opts.fin === false ? 0 : 0x80;
  const rsv = opts.rsv || 0;
  let head;
  if (body.length < 126) head = Buffer.from([fin | rsv | opcode, body.length]);
  else if (body.length < 65536) head = Buffer.from([fin | rsv | opcode, 126, body.length >> 8, body.length & 255]);
  else {
    head = Buffer.alloc(10);
    head[0] = fin | rsv | opcode;
    head[1] = 127;
    head.writeUInt32BE(body.length, 6);
  }
  if (opts.mask) {
    head[1] |= 0x80;
    const key = Buffer.from([1, 2, 3, 4]);
    const masked = Buffer.from(body.map((b, i) => b ^ key[i % 4]));
    return Buffer.concat([head, key, masked]);
  }
  return Buffer.concat([head, body]);
}
function closeFrame(code, reason) {
  const r = Buffer.isBuffer(reason) ? reason : Buffer.from(reason || '', 'utf8');
  const b = Buffer.alloc(2 + r.length);
  b.writeUInt16BE(code, 0);
  r.copy(b, 2);
  return frame(8, b);
}
// Writes frames for ever (until the client goes), each from make(); it
// still reads between bursts, as a server's event loop does.
function endless(socket, first, make) {
  socket.write(first);
  const pump = () => {
    for (let i = 0; i < 256; i++) {
      if (socket.destroyed || socket.writableEnded) return;
      if (!socket.write(make())) {
        socket.once('drain', pump);
        return;
      }
    }
    setImmediate(pump);
  };
  pump();
}
const RAW = {
  masked: (s) => s.write(frame(1, 'hi', { mask: true })),
  badutf8: (s) => s.write(frame(1, Buffer.from([0x68, 0xff, 0xfe]))),
  badutf8frag: (s) => s.write(Buffer.concat([frame(1, 'ok', { fin: false }), frame(0, Buffer.from([0xc3]))])),
  surrogate: (s) => s.write(frame(1, Buffer.from([0xed, 0xa0, 0x80]))),
  code5000: (s) => s.write(closeFrame(5000, 'big')),
  code1005: (s) => s.write(closeFrame(1005, '')),
  code1002: (s) => s.write(closeFrame(1002, 'you broke it')),
  code999: (s) => s.write(closeFrame(999, '')),
  code2000: (s) => s.write(closeFrame(2000, '')),
  badreason: (s) => s.write(closeFrame(1000, Buffer.from([0xff]))),
  onebyte: (s) => s.write(frame(8, Buffer.from([3]))),
  valid4001: (s) => s.write(closeFrame(4001, 'bye')),
  afterclose: (s) => s.write(Buffer.concat([frame(1, 'before'), closeFrame(1000, ''), frame(1, 'late')])),
  rsv: (s) => s.write(frame(1, 'r', { rsv: 0x40 })),
  badopcode: (s) => s.write(frame(3, 'x')),
  bigping: (s) => s.write(frame(9, Buffer.alloc(126, 120))),
  endless: (s) => endless(s, frame(1, 'a', { fin: false }), () => frame(0, '', { fin: false })),
  endlessbig: (s) => {
    const piece = frame(0, Buffer.alloc(65536, 98), { fin: false });
    endless(s, frame(1, 'a', { fin: false }), () => piece);
  },
  drop: (s) => s.end(),
  nonreader: (s) => s.pause(),
  emptyclose: (s) => s.write(frame(8, '')),
  // A ping inside a fragmented message: the message arrives whole, the ping
  // is answered.
  pingmid: (s) => s.write(Buffer.concat([frame(1, 'he', { fin: false }), frame(9, 'p1'), frame(0, 'llo'),
                                         closeFrame(1000, '')])),
  fragping: (s) => s.write(frame(9, 'p', { fin: false })),
  contfirst: (s) => s.write(frame(0, 'x')),
  newmid: (s) => s.write(Buffer.concat([frame(1, 'a', { fin: false }), frame(1, 'b')])),
  // Text that is not UTF-8 in the first frame of a message never finished.
  badutf8early: (s) => s.write(frame(1, Buffer.from([0x61, 0xc0, 0x80]), { fin: false })),
  // A character cut between two frames, and one cut in three.
  splitchar: (s) => s.write(Buffer.concat([frame(1, Buffer.from([0xe2, 0x82]), { fin: false }),
                                           frame(0, Buffer.from([0xac, 0xf0]), { fin: false }),
                                           frame(0, Buffer.from([0x9f, 0x98]), { fin: false }),
                                           frame(0, Buffer.from([0x80])), closeFrame(1000, '')])),
  // Frames made at random from the seed of the query (?seed=N): mostly
  // well formed, with now and then a bad opcode, reserved bits, a mask, a
  // long control frame, bytes that are not UTF-8 or a cut header; then the
  // connection ends.
  random: (s, query) => s.end(randomFrames(parseInt(query.get('seed'), 10) || 1)),
  // A frame header claiming 2^40 bytes.
  hugelen: (s) => s.write(Buffer.from([0x82, 127, 0, 0, 1, 0, 0, 0, 0, 0])),
};
function randomFrames(seed) {
  let x = seed >>> 0;
  const rnd = (n) => {  // mulberry32
    x = (x + 0x6d2b79f5) >>> 0;
    let t = Math.imul(x ^ (x >>> 15), 1 | x);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return (((t ^ (t >>> 14)) >>> 0) % n);
  };
  const parts = [];
  for (let k = 0; k < 200; k++) {
    const odd = rnd(8) === 0;
    const opcodes = [0, 1, 2, 8, 9, 10];
    const opcode = odd ? rnd(16) : opcodes[rnd(opcodes.length)];
    const n = rnd(4) === 0 ? rnd(70000) : rnd(140);
    const body = Buffer.alloc(n);
    for (let i = 0; i < n; i++) body[i] = odd ? rnd(256) : 0x20 + rnd(90);
    if (opcode === 8 && n >= 2 && !odd) body.writeUInt16BE([1000, 1001, 4000, 999, 5000][rnd(5)], 0);
    const f = frame(opcode, body, { fin: rnd(3) !== 0, rsv: odd && rnd(2) ? 0x40 : 0, mask: odd && rnd(4) === 0 });
    parts.push(rnd(40) === 0 ? f.slice(0, 1 + rnd(Math.min(f.length, 12))) : f);
  }
  return Buffer.concat(parts);
}
// Handshake answers that break the rules (or are only unusual).
const SHAKES = {
  'shake-accept': (accept) => goodShake('x' + accept.slice(1)),
  'shake-ext': (accept) => goodShake(accept, 'Sec-WebSocket-Extensions: permessage-deflate\r\n'),
  'shake-proto': (accept) => goodShake(accept, 'Sec-WebSocket-Protocol: chat\r\n'),
  'shake-upgrade': (accept) => 'HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\n' +
                               'Sec-WebSocket-Accept: ' + accept + '\r\n\r\n',
  'shake-status': () => 'HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n',
  'shake-long': () => 'HTTP/1.1 101 Switching Protocols\r\n' + ('X-Pad: ' + 'p'.repeat(1000) + '\r\n').repeat(20),
  // Good ones: the frames glued to the answer, or all of it one byte at a time.
  'shake-glued': (accept) => Buffer.concat([Buffer.from(goodShake(accept, 'connection: keep-alive, UPGRADE\r\n')),
                                            frame(1, 'first'), closeFrame(1000, '')]),
  'shake-dribble': (accept) => ({ dribble: Buffer.concat([Buffer.from(goodShake(accept)), frame(1, 'first'),
                                                          closeFrame(1000, '')]) }),
};
function goodShake(accept, extra) {
  return 'HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n' +
         'Sec-WebSocket-Accept: ' + accept + '\r\n' + (extra || '') + '\r\n';
}
const lastClose = {};
const lastPong = {};
function playRaw(req, socket, name, query) {
  const accept = require('crypto').createHash('sha1')
    .update(req.headers['sec-websocket-key'] + '258EAFA5-E914-47DA-95CA-C5AB0DC85B11').digest('base64');
  socket.on('error', () => {});
  const filed = query.get('tag') ? name + '#' + query.get('tag') : name;
  lastClose[filed] = 'none';
  lastPong[filed] = 'none';
  const shake = SHAKES[name] ? SHAKES[name](accept) : goodShake(accept);
  if (shake.dribble) {
    let i = 0;
    const next = () => { if (!socket.destroyed && i < shake.dribble.length) { socket.write(shake.dribble.slice(i, ++i)); setTimeout(next, 2); } };
    next();
  } else {
    socket.write(shake);
  }
  let input = Buffer.alloc(0);
  socket.on('data', (d) => {
    // Only the client's close frame matters here (client frames are masked).
    input = Buffer.concat([input, d]);
    while (input.length >= 6) {
      const opcode = input[0] & 15;
      let len = input[1] & 127, at = 2;
      if (len === 126) { if (input.length < 4) return; len = input.readUInt16BE(2); at = 4; }
      else if (len === 127) { if (input.length < 10) return; len = input.readUInt32BE(6); at = 10; }
      if (input.length < at + 4 + len) return;
      const key = input.slice(at, at + 4);
      const body = Buffer.from(input.slice(at + 4, at + 4 + len).map((b, i) => b ^ key[i % 4]));
      input = input.slice(at + 4 + len);
      if (opcode === 10) lastPong[filed] = body.toString('utf8');
      if (opcode === 8) {
        lastClose[filed] = body.length >= 2 ? String(body.readUInt16BE(0)) : 'empty';
        socket.end();
      }
    }
  });
  if (SHAKES[name]) return;
  (RAW[name] || ((s) => s.destroy()))(socket, query);
}

const hung = [];
function onUpgrade(req, socket, head) {
  if (req.url.startsWith('/raw/')) {
    playRaw(req, socket, req.url.slice(5).split('?')[0], new URL(req.url, 'http://x').searchParams);
    return;
  }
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
}
server.on('upgrade', onUpgrade);
// The same peers over TLS, with a certificate for "localhost" from the test
// CA in tls/.
const tlsServer = require('https').createServer({
  key: require('fs').readFileSync(require('path').join(__dirname, 'tls', 'localhost.key')),
  cert: require('fs').readFileSync(require('path').join(__dirname, 'tls', 'localhost.crt')),
}, (req, res) => { res.writeHead(404); res.end(); });
tlsServer.on('upgrade', onUpgrade);
tlsServer.on('tlsClientError', () => {});

function playSocketIO(ws, mode) {
  let timer = null;
  const received = [];
  if (mode === 'early') ws.send('40{"sid":"early"}');
  ws.send('0' + JSON.stringify({ sid: 'hostile', upgrades: [], pingInterval: 1000, pingTimeout: 1000,
                                 maxPayload: 1000000 }));
  ws.on('message', (data) => {
    const text = data.toString('utf8');
    received.push(text);
    if (text !== '40') return;
    if (mode === 'slowns') {
      setTimeout(() => {
        ws.send('40{"sid":"ns"}');
        setTimeout(() => ws.send('42' + JSON.stringify(['got', received])), 300);
      }, 300);
      return;
    }
    ws.send('40{"sid":"ns"}');
    if (mode === 'reserved') {
      for (const name of ['connect', 'disconnect', 'error', 'connect_error', 'disconnecting', 'newListener'])
        ws.send('42' + JSON.stringify([name, 'from the server']));
      ws.send('42["after",1]');
    } else if (mode === 'bigping') {
      ws._socket.pause();
      const ping = '2' + 'p'.repeat(1 << 20);
      timer = setInterval(() => ws.send(ping), 10);
    }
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
      if (text.startsWith('lastclose:')) {
        ws.send(String(lastClose[text.slice(10)]));
        return;
      }
      if (text.startsWith('lastpong:')) {
        ws.send(String(lastPong[text.slice(9)]));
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
  tlsServer.listen(0, '127.0.0.1', () => {
    process.stdout.write('PORT ' + server.address().port + '\nTLSPORT ' + tlsServer.address().port + '\n');
  });
});

// Never outlive the test run that started us.
setTimeout(() => process.exit(0), 30 * 60 * 1000).unref();
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
