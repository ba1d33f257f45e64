// Requests made while the process has no file descriptor left fail like a
// network error (readyState 4, status 0, one call of onreadystatechange),
// and only they do: the HTTP service that could not start at the run's first
// request says why in the log and starts at the next request once
// descriptors are back, and a running service whose requests found none
// serves the next ones. The same after a restart.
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
  assertEq(__test.takeReportedErrors(), []);
  __restartVM();
});
