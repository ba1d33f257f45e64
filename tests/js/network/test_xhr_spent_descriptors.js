// Requests made while the process has no file descriptor left fail like a
// network error (readyState 4, status 0, one call of onreadystatechange),
// and only they do: the HTTP service that could not start at the run's first
// request says why in the log and starts at the next request once
// descriptors are back, and a running service whose requests found none
// serves the next ones. The cause is named ("Too many open files"), once in
// the log for a run of such failures, and in the line of a remote image
// whose size request found no socket or could not look its name up. The
// same after a restart.
require('network/net_util.js');

// One GET of `url`: the calls of its onreadystatechange, as [readyState, status].
async function calls(url) {
  const seen = [];
  const x = new XMLHttpRequest();
  x.onreadystatechange = () => seen.push([x.readyState, x.status]);
  x.open('GET', url);
  x.send();
  await waitFor(() => seen.length > 0, 30, 'GET ' + url);
  await settle(0.1);
  return seen;
}

// `body` while every descriptor is spent (given back whatever happens).
async function withoutDescriptors(body) {
  assert(__test.spendDescriptors(256) > 0, 'descriptors were spent');
  try {
    return await body();
  } finally {
    __test.returnDescriptors();
  }
}

runTest(async function () {
  if (__test.phase === 1) {
    assertEq(await calls(NET.http + '/text'), [[4, 200]], 'after a restart');
    assertEq(__test.takeReportedErrors(), []);
    return;
  }
  __test.takeLog();

  // --- the run's first request: the service cannot start
  const first = await withoutDescriptors(() => calls(NET.http + '/text'));
  assertEq(first, [[4, 0]], 'the request made without descriptors fails');
  const log = __test.takeLog().join('\n');
  assert(/HTTP service cannot start \(.*Too many open files\)/.test(log), 'the log says why: ' + log);
  assertEq(await calls(NET.http + '/text'), [[4, 200]], 'descriptors back: the service starts');
  assertEq(await calls(NET.http + '/json'), [[4, 200]], 'and serves on');

  // --- a running service: only the request that finds no descriptor fails
  // (the holding peer: no connection to it is kept for reuse yet)
  const tag = uniqueTag('spent');
  const spent = await withoutDescriptors(() => calls(NET.hold + '/stats/' + tag));
  assertEq(spent, [[4, 0]], 'no descriptor for its socket');
  assertEq(await calls(NET.hold + '/stats/' + tag), [[4, 200]], 'descriptors back: the next request is answered');

  // --- requests and remote images that find no socket, or cannot look
  // their name up: the log names the cause once for them all, and each
  // image's line names it (to a port nobody listens on: the socket itself
  // is what fails, and no connection to it is kept for reuse)
  const nobody = 'http://127.0.0.1:' + NET.refused;
  const named = 'http://localhost:' + NET.refused;
  __test.takeLog();
  const outcome = await withoutDescriptors(async () => {
    const requests = [nobody + '/a', nobody + '/b', named + '/c'].map((u) => {
      const r = { calls: [], x: new XMLHttpRequest() };
      r.x.onreadystatechange = () => r.calls.push([r.x.readyState, r.x.status]);
      r.x.open('GET', u);
      r.x.send();
      return r;
    });
    const images = [nobody + '/d.png', named + '/e.png'].map((u) => {
      const m = { calls: [] };
      jsb.loadRemoteImg(u, (ok) => m.calls.push(ok));
      return m;
    });
    await waitFor(() => requests.every((r) => r.calls.length) && images.every((m) => m.calls.length), 30,
                  'the transfers without descriptors');
    await settle(0.1);
    return { requests: requests.map((r) => r.calls), images: images.map((m) => m.calls) };
  });
  assertEq(outcome, { requests: [[[4, 0]], [[4, 0]], [[4, 0]]], images: [[false], [false]] }, 'without descriptors');
  const lines = __test.takeLog();
  const said = lines.filter((l) => l.startsWith('HttpService: ') && l.indexOf('Too many open files') >= 0);
  assertEq(said.length, 1, 'the service says it once: ' + JSON.stringify(lines));
  const port = NET.refused;
  assertEq(lines.filter((l) => l.startsWith('remote image')).sort(), [
    'remote image "' + nobody + '/d.png" cannot be downloaded (its size request failed: cannot connect to ' +
      '127.0.0.1 port ' + port + ': Too many open files)',
    'remote image "' + named + '/e.png" cannot be downloaded (its size request failed: Could not resolve host: ' +
      'localhost (Too many open files))',
  ], 'each image names the cause');
  assert(!lines.some((l) => /Couldn't connect|Failed to connect/.test(l)), 'no line blames the server');
  assertEq(await calls(NET.http + '/text'), [[4, 200]], 'descriptors back: requests are answered');
  assertEq(await calls('http://localhost:' + NET.http.replace(/^.*:/, '') + '/text'), [[4, 200]],
           'and names looked up');
  assertEq(__test.takeReportedErrors(), []);
  __restartVM();
});
