// Run under a low `ulimit -n` (network.cmake): WebSockets made while the
// process has no file descriptor left fail (onerror, then onclose) and the
// log says why, once; those already open go on; and once descriptors are
// free again, what could not be made then (the network context of the run's
// first socket, the lookups' thread of its first host name) is made at the
// next socket, which opens.
require('network/net_util.js');

const PORT = Number(/:(\d+)$/.exec(NET.ws)[1]);

function socket(url) {
  const s = { events: [], messages: [], ws: new WebSocket(url) };
  s.ws.onopen = () => s.events.push('open');
  s.ws.onerror = () => s.events.push('error');
  s.ws.onclose = () => s.events.push('close');
  s.ws.onmessage = (e) => s.messages.push(e.data);
  return s;
}
const settled = (s) => s.events.length === 2 || s.events[0] === 'open';

// Opens sockets to each url and waits until each has opened or failed.
async function sockets(urls, what) {
  const list = urls.map(socket);
  await waitFor(() => list.every(settled), 30, what);
  return list;
}

async function echoes(s, text) {
  s.ws.send(text);
  await waitFor(() => s.messages.indexOf(text) >= 0 || s.events.length > 1, 20, 'the echo of ' + text);
  assertEq(s.events, ['open'], 'still open after ' + text);
}

const linesLike = (log, re) => log.split('\n').filter((l) => re.test(l));

runTest(async function () {
  const byAddress = NET.ws + '/';
  const byName = 'ws://localhost:' + PORT + '/';
  __test.takeLog();

  // The run's first sockets, with no descriptor left: no context can be made.
  assert(__test.spendDescriptors() > 0, 'descriptors were left to spend');
  let failed = await sockets([byAddress, byName, byAddress], 'sockets without descriptors');
  __test.returnDescriptors();
  assertEq(failed.map((s) => s.events), [['error', 'close'], ['error', 'close'], ['error', 'close']],
           'sockets made with no descriptor left');
  let log = __test.takeLog().join('\n');
  assertEq(linesLike(log, /network context cannot be made/).length, 1, 'said once: ' + log);
  assert(/network context cannot be made \(Too many open files\)/.test(log), 'the log says why: ' + log);

  // Descriptors are back: the context is made at the next socket.
  const [open] = await sockets([byAddress], 'a socket once descriptors are back');
  assertEq(open.events, ['open'], 'a socket once descriptors are back');
  await echoes(open, 'first');

  // None left again while one is open: it goes on, new ones fail, the
  // first to a host name saying why its lookup cannot run.
  assert(__test.spendDescriptors() > 0, 'descriptors were left to spend');
  failed = await sockets([byAddress, byName], 'sockets past the limit');
  await echoes(open, 'second');
  __test.returnDescriptors();
  assertEq(failed.map((s) => s.events), [['error', 'close'], ['error', 'close']], 'sockets past the limit');
  log = __test.takeLog().join('\n');
  assert(/host names cannot be looked up \(Too many open files\)/.test(log), 'the log says why: ' + log);
  assert(/cannot connect to "ws:\/\/127\.0\.0\.1:\d+\/": Too many open files/.test(log), 'the log says why: ' + log);

  // Back again: sockets to an address and to a name open.
  const again = await sockets([byAddress, byName], 'sockets once descriptors are back again');
  assertEq(again.map((s) => s.events), [['open'], ['open']], 'sockets once descriptors are back again');
  await echoes(again[1], 'by name');
  for (const s of again.concat([open])) s.ws.close();
  await waitFor(() => again.concat([open]).every((s) => s.events.indexOf('close') >= 0), 20, 'the sockets to close');
  assertEq(__test.takeReportedErrors(), []);
});
