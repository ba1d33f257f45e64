// Run by socket_env_proxy.sh (network.cmake; also under AddressSanitizer)
// with http_proxy, https_proxy and all_proxy (and their upper-case forms)
// naming a proxy that refuses CONNECT, one that closes every connection at
// once, or one that is not there: WebSocket connections never go through a
// proxy, so ws:// and wss:// sockets reach their server whatever these say,
// and one whose server is not there still ends in onerror, then onclose.
require('network/net_util.js');

// Opens a socket that sends `text` at open and closes at the echo; resolves
// with its events once closed.
async function session(url, text) {
  const events = [];
  const ws = new WebSocket(url);
  ws.onopen = () => { events.push('open'); ws.send(text); };
  ws.onmessage = (e) => { events.push('echo:' + e.data); ws.close(); };
  ws.onerror = () => events.push('error');
  ws.onclose = () => events.push('close');
  await waitFor(() => events.indexOf('close') >= 0, 20, 'close of ' + url);
  return events;
}

runTest(async function () {
  for (const name of ['http_proxy', 'https_proxy', 'all_proxy'])
    assert(__test.env(name), name + ' is set for this test');
  __test.takeLog();

  // One after the other, then many at once over both schemes.
  assertEq(await session(NET.ws + '/', 'plain'), ['open', 'echo:plain', 'close'], 'ws://');
  assertEq(await session(NET.wss + '/', 'secure'), ['open', 'echo:secure', 'close'], 'wss://');
  const all = [];
  for (let i = 0; i < 8; i++) all.push(session((i % 2 ? NET.wss : NET.ws) + '/', 'n' + i));
  const results = await Promise.all(all);
  for (let i = 0; i < 8; i++) assertEq(results[i], ['open', 'echo:n' + i, 'close'], 'socket ' + i + ' of 8');
  assertEq(__test.takeLog(), [], 'nothing logged');

  // A server that is not there: the sockets fail as they do without a proxy.
  for (const url of ['ws://127.0.0.1:' + NET.refused + '/', 'wss://localhost:' + NET.refused + '/'])
    assertEq(await session(url, 'x'), ['error', 'close'], url);
  __test.takeLog();
  assertEq(__test.takeReportedErrors(), []);
});
