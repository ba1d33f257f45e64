// WebSocket against servers that break the rules, each a loopback peer that
// writes its frames by hand: a protocol error (a masked frame, forbidden
// close code or close frame, text that is not UTF-8, reserved bits, an
// unknown opcode, a control frame too long or fragmented, continuation
// frames out of place, one message in endless frames or too large) fails
// the connection with onerror before onclose, sends the failure's close code
// and never delivers the bad message; a connection lost without the closing
// handshake does too, and so does a handshake answer that breaks the rules. Sends past the sending bound
// fail the connection instead of growing memory; close() ends within its
// deadline even with data queued to a peer that never reads; no onmessage
// arrives after close().
require('network/net_util.js');

// Opens a socket to a raw peer; resolves with its events once closed. The
// connections are tagged, so that the peer files what they sent apart from
// other tests' connections to the same peers.
async function raw(name, seconds) {
  const events = [];
  const ws = new WebSocket(NET.ws + '/raw/' + name + (name.indexOf('?') >= 0 ? '&' : '?') + 'tag=peers');
  ws.onopen = () => events.push('open');
  ws.onmessage = (e) => events.push('message:' + e.data);
  ws.onerror = () => events.push('error');
  ws.onclose = () => events.push('close');
  await waitFor(() => events.indexOf('close') >= 0, seconds || 20, 'close from /raw/' + name);
  await settle(0.1);
  return events;
}

// The close code our client sent to the last /raw/<name> connection.
async function closeCodeSentTo(name) {
  let answer = null;
  const ws = new WebSocket(NET.ws);
  ws.onopen = () => ws.send('lastclose:' + name + '#peers');
  ws.onmessage = (e) => { answer = e.data; ws.close(); };
  await waitFor(() => answer !== null, 10, 'lastclose of ' + name);
  return answer;
}

runTest(async function () {
  __test.takeLog();
  const failed = ['open', 'error', 'close'];
  const rows = [
    // [peer, events, close code our client sends back ('none': no close frame;
    // null: its own failure code or none)]
    ['badutf8', failed, '1007'],
    ['badutf8frag', failed, '1007'],
    ['surrogate', failed, '1007'],
    ['badutf8early', failed, '1007'],
    ['masked', failed, '1002'],
    ['code5000', failed, '1002'],
    ['code1005', failed, '1002'],
    ['code999', failed, '1002'],
    ['code2000', failed, '1002'],
    ['badreason', failed, '1007'],
    ['onebyte', failed, '1002'],
    ['rsv', failed, '1002'],
    ['badopcode', failed, '1002'],
    ['bigping', failed, '1002'],
    ['fragping', failed, '1002'],
    ['contfirst', failed, '1002'],
    ['newmid', failed, '1002'],
    ['hugelen', failed, '1009'],
    ['endless', failed, '1009'],
    ['endlessbig', failed, '1009'],
    ['drop', failed, 'none'],
    ['valid4001', ['open', 'close'], '4001'],
    // A server may report a protocol error of ours: a clean close.
    ['code1002', ['open', 'close'], '1002'],
    ['emptyclose', ['open', 'close'], 'empty'],
    ['afterclose', ['open', 'message:before', 'close'], '1000'],
    ['pingmid', ['open', 'message:hello', 'close'], '1000'],
    ['splitchar', ['open', 'message:\u20ac\u{1f600}', 'close'], '1000'],
    // Handshake answers: refused ones fail before open.
    ['shake-accept', ['error', 'close'], 'none'],
    ['shake-ext', ['error', 'close'], 'none'],
    ['shake-proto', ['error', 'close'], 'none'],
    ['shake-upgrade', ['error', 'close'], 'none'],
    ['shake-status', ['error', 'close'], 'none'],
    ['shake-long', ['error', 'close'], 'none'],
    ['shake-glued', ['open', 'message:first', 'close'], '1000'],
    ['shake-dribble', ['open', 'message:first', 'close'], '1000'],
  ];
  for (const [name, expected, code] of rows) {
    assertEq(await raw(name, 60), expected, name);
    // The client's close frame may reach the peer a moment after the script
    // saw close: ask again for a while before taking "none" as the answer.
    let sent = await closeCodeSentTo(name);
    for (let i = 0; i < 30 && sent === 'none' && code !== 'none'; i++) {
      await settle(0.1);
      sent = await closeCodeSentTo(name);
    }
    // A forbidden code or reason is never echoed: the client sends its own
    // failure code, or nothing.
    if (code !== null) assertEq(sent, code, 'close code sent for ' + name);
    else assert(['none', '1002', '1007', '1009'].indexOf(sent) >= 0, name + ': sent ' + sent);
  }
  // Frames made at random: whatever they hold, the socket opens, delivers
  // only whole messages and ends with close, after error when it failed.
  for (let seed = 1; seed <= 40; seed++) {
    const events = await raw('random?seed=' + seed, 30);
    assertEq(events[0], 'open', 'seed ' + seed);
    assertEq(events[events.length - 1], 'close', 'seed ' + seed);
    assertEq(events.filter((e) => e === 'error' || e === 'close').length <= 2, true, 'seed ' + seed);
  }

  // The ping inside the fragmented message was answered with its payload.
  {
    let answer = null;
    const ws = new WebSocket(NET.ws);
    ws.onopen = () => ws.send('lastpong:pingmid#peers');
    ws.onmessage = (e) => { answer = e.data; ws.close(); };
    await waitFor(() => answer !== null, 10, 'lastpong');
    assertEq(answer, 'p1', 'pong payload');
  }

  // --- sends past the bound to a peer that never reads: error, then close;
  // send itself never throws
  {
    const events = [];
    const ws = new WebSocket(NET.ws + '/raw/nonreader');
    ws.onopen = () => events.push('open');
    ws.onerror = () => events.push('error:' + ws.readyState);
    ws.onclose = () => events.push('close:' + ws.readyState);
    await waitFor(() => events.length > 0, 10, 'open of the non-reader');
    const mib = new Uint8Array(1 << 20);
    let sent = 0;
    while (sent < 100 && events.length === 1) {
      ws.send(mib);
      sent++;
      await netFrame();
    }
    await waitFor(() => events.length === 3, 20, 'the failure');
    assertEq(events, ['open', 'error:3', 'close:3']);
    assert(sent < 100, 'failed before 100 MiB were taken: ' + sent);
  }
  // One string far over the bound fails at once.
  {
    const events = [];
    const ws = new WebSocket(NET.ws);
    ws.onopen = () => events.push('open');
    ws.onerror = () => events.push('error');
    ws.onclose = () => events.push('close');
    await waitFor(() => events.length > 0, 10, 'open');
    ws.send('x'.repeat(100 * 1000 * 1000));
    assertEq(ws.readyState, WebSocket.CLOSING, 'failing at once');
    ws.send('dropped');
    await waitFor(() => events.length === 3, 20, 'the failure');
    assertEq(events, ['open', 'error', 'close']);
  }

  // --- close() with data queued to a peer that never reads ends in time
  {
    const events = [];
    const ws = new WebSocket(NET.ws + '/raw/nonreader');
    ws.onopen = () => events.push('open');
    ws.onerror = () => events.push('error');
    ws.onclose = () => events.push('close');
    await waitFor(() => events.length > 0, 10, 'open of the non-reader');
    const chunk = new Uint8Array(512 * 1024);
    for (let i = 0; i < 12; i++) ws.send(chunk);   // 6 MiB: within the bound
    await settle(0.5);
    ws.close();
    await waitFor(() => events.indexOf('close') >= 0, 15, 'close with data queued');
    assertEq(events, ['open', 'close']);
  }

  // --- no onmessage after close(), even with a flood on its way
  {
    let after = 0, closed = false, calls = 0;
    const ws = new WebSocket(NET.ws);
    ws.onopen = () => ws.send('flood:20000');
    ws.onmessage = () => { calls++; if (closed) after++; else { closed = true; ws.close(); } };
    ws.onclose = () => { closed = 'done'; };
    await waitFor(() => closed === 'done', 20, 'close during a flood');
    assertEq([calls, after], [1, 0], 'one message, none after close()');
  }
  const log = __test.takeLog();
  assert(log.some((l) => /not UTF-8/.test(l)) && log.some((l) => /close code 5000/.test(l)) &&
         log.some((l) => /waiting to be sent/.test(l)), 'failures are logged: ' + log.join('\n'));
  assertEq(__test.takeReportedErrors(), []);
});
