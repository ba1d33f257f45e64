// wss:// against the TLS peers (a certificate for "localhost" from the test
// CA): messages both ways, large ones in many TLS records, several sockets at
// once, the peers that break the rules behind TLS; a certificate for another
// name, a server that does not speak TLS and a hostile game all end in
// onerror then onclose.
require('network/net_util.js');

// Opens a socket and resolves with its events once closed; `script(ws, ev)`
// runs at open.
async function session(url, script, seconds) {
  const events = [];
  const ws = new WebSocket(url);
  ws.binaryType = 'arraybuffer';
  ws.onopen = () => { events.push('open'); if (script) script(ws, events); };
  ws.onmessage = (e) => events.push(typeof e.data === 'string' ? 'text:' + e.data.length + ':' + e.data.slice(0, 20)
                                                               : 'binary:' + e.data.byteLength);
  ws.onerror = () => events.push('error');
  ws.onclose = () => events.push('close');
  await waitFor(() => events.indexOf('close') >= 0, seconds || 20, 'close of ' + url);
  return events;
}

runTest(async function () {
  __test.takeLog();
  // Echo of text and binary, then a clean close.
  {
    const big = new Uint8Array(5 * 1024 * 1024);
    for (let i = 0; i < big.length; i++) big[i] = i * 7;
    let back = null;
    const events = [];
    const ws = new WebSocket(NET.wss);
    ws.binaryType = 'arraybuffer';
    ws.onopen = () => { events.push('open'); ws.send('héllo over TLS'); ws.send(big); };
    ws.onmessage = (e) => {
      events.push(typeof e.data === 'string' ? e.data : 'binary');
      if (typeof e.data !== 'string') { back = new Uint8Array(e.data); ws.close(); }
    };
    ws.onerror = () => events.push('error');
    ws.onclose = () => events.push('close');
    await waitFor(() => events.indexOf('close') >= 0, 30, 'echo over TLS');
    assertEq(events, ['open', 'héllo over TLS', 'binary', 'close']);
    assertEq(back.length, big.length, 'length of the echo');
    let same = true;
    for (let i = 0; i < big.length; i += 4099) if (back[i] !== big[i]) same = false;
    assert(same && back[big.length - 1] === big[big.length - 1], 'the echo is byte for byte');
  }

  // Several at once (each socket has its own TLS session).
  {
    // Each closes itself on its echo.
    const all = [];
    for (let i = 0; i < 4; i++) {
      const events = [];
      const ws = new WebSocket(NET.wss);
      ws.onopen = () => ws.send('n' + i);
      ws.onmessage = (e) => { events.push(e.data); ws.close(); };
      ws.onerror = () => events.push('error');
      ws.onclose = () => events.push('close');
      all.push(events);
    }
    await waitFor(() => all.every((e) => e.indexOf('close') >= 0), 20, 'four at once');
    assertEq(all, [['n0', 'close'], ['n1', 'close'], ['n2', 'close'], ['n3', 'close']]);
  }

  // Refused: a certificate that does not name the host, a server without
  // TLS, a port nobody listens on.
  const refused = [
    ['wss://127.0.0.1:' + NET.wssPort + '/', /certificate refused/],
    [NET.ws.replace('ws://', 'wss://'), /TLS/],
    ['wss://localhost:' + NET.refused + '/', null],
  ];
  for (const [url, logged] of refused) {
    assertEq(await session(url), ['error', 'close'], url);
    const log = __test.takeLog();
    if (logged) assert(log.some((l) => logged.test(l)), url + ' logged: ' + log.join('\n'));
  }

  // The peers that break the rules, behind TLS.
  assertEq(await session(NET.wss + '/raw/masked'), ['open', 'error', 'close'], 'masked over TLS');
  assertEq(await session(NET.wss + '/raw/badutf8'), ['open', 'error', 'close'], 'bad UTF-8 over TLS');
  assertEq(await session(NET.wss + '/raw/pingmid'), ['open', 'text:5:hello', 'close'], 'ping inside a message');
  assertEq(await session(NET.wss + '/raw/shake-dribble'), ['open', 'text:5:first', 'close'], 'dribbled answer');

  // A hostile game: closing or dropping sockets during the TLS handshake and
  // at open, and a collection in between.
  {
    const kept = [];
    for (let i = 0; i < 12; i++) {
      const ws = new WebSocket(NET.wss);
      const mode = i % 3;
      if (mode === 0) ws.close();
      ws.onopen = () => { if (mode === 1) { ws.send('x'); ws.close(); ws.close(); } };
      ws.onclose = () => kept.push(i);
      if (mode === 2) __test.gc();
    }
    await waitFor(() => kept.length >= 8, 20, 'hostile sockets closing');
  }
  assertEq(__test.takeReportedErrors(), []);
});
