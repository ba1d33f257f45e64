// Run inside tests/with_name_server.sh (tests/network.cmake), whose resolver
// waits 20 s for an answer and asks twice: never*.test names are never
// answered, so their lookups run 40 s. A request dropped while its name is
// being looked up (abort(), a new open, its own time-out, a restart) ends at
// once, and every other exchange (one under way and one started after the
// drop) completes meanwhile: all of it before the resolver has asked for the
// name a second time, i.e. while the dropped lookup still runs.
require('network/net_util.js');

const PORT = NET.http.replace(/^.*:/, '');

// When the name server saw queries for `name`, in seconds.
function queried(name) {
  const log = __test.readFile(__test.env('LV_DNS_LOG')) || '';
  return log.split('\n').filter((l) => l.endsWith(' ' + name)).map((l) => Number(l.split(' ')[0]));
}

// Whether the resolver has asked again for `name` (its first attempt has
// timed out: the lookup runs on).
function askedAgain(name) {
  const q = queried(name);
  return q.some((t) => t >= q[0] + 10);
}

// A GET whose onreadystatechange calls are recorded as [readyState, status].
function get(url, timeout) {
  const r = { x: new XMLHttpRequest(), calls: [] };
  r.x.onreadystatechange = () => r.calls.push([r.x.readyState, r.x.status]);
  if (timeout) r.x.timeout = timeout;
  r.x.open('GET', url);
  r.x.send();
  return r;
}

// A request to a name never answered, once its lookup is under way.
async function lookingUp(what, timeout) {
  const name = 'never-' + uniqueTag(what.replace(/[^a-z]/g, '')) + '.test';
  const r = get('http://' + name + ':' + PORT + '/text', timeout);
  r.name = name;
  await waitFor(() => queried(name).length > 0, 30, what + ': the lookup of ' + name + ' under way');
  return r;
}

// [what, drop(x) (null: its own time-out of 1 s ends it), the calls the
// dropped request sees]
const DROPS = [
  ['abort', (x) => x.abort(), []],
  ['open again', (x) => x.open('GET', NET.http + '/text'), []],
  ['open and send again', (x) => { x.open('GET', NET.http + '/json'); x.send(); }, [[4, 200]]],
  ['its own timeout', null, [[4, 0]]],
];

runTest(async function () {
  if (__test.phase === 1) {
    // The restart ended the old game's request in its lookup.
    const name = __test.stash('lookupName');
    const after = get(NET.http + '/text');
    await waitFor(() => after.calls.length > 0, 30, 'an exchange after the restart');
    assertEq(after.calls, [[4, 200]], 'after the restart');
    assert(!askedAgain(name), 'the old game\'s lookup still runs: ' + JSON.stringify(queried(name)));
    assertEq(__test.takeReportedErrors(), []);
    return;
  }

  for (const [what, drop, seen] of DROPS) {
    const r = await lookingUp(what, drop ? 0 : 1000);
    const beside = get(NET.http + '/slow?ms=300');
    if (drop) drop(r.x);
    const after = get(NET.http + '/text');
    await waitFor(() => beside.calls.length > 0 && after.calls.length > 0 && r.calls.length >= seen.length, 30,
                  what + ': the exchanges to end');
    assert(!askedAgain(r.name), what + ': all of it while the lookup runs: ' + JSON.stringify(queried(r.name)));
    await settle(0.2);
    assertEq(beside.calls, [[4, 200]], what + ': the exchange under way');
    assertEq(after.calls, [[4, 200]], what + ': the exchange started after');
    assertEq(r.calls, seen, what + ': what the dropped request saw');
  }

  const r = await lookingUp('restart');
  __test.stash('lookupName', r.name);
  assertEq(__test.takeReportedErrors(), []);
  __restartVM();
});
