// Run inside tests/with_name_server.sh (tests/network.cmake) with a limit of
// 256 open files; the resolver waits 2 s for an answer and asks twice.
// - 1 500 requests to names never answered, all in flight at once, take a
//   few channels and descriptors: requests, sockets and files beside them
//   work, and once they are aborted every channel, descriptor and thread is
//   back.
// - Dropped lookups end with the last lookup of their channel: the name
//   server hears no more of them after that, not even from a lookup that
//   was dropped while another of its channel still ran (whose answer it
//   ignores).
// - A name answered truncated, then over TCP, is found; one never answered
//   over TCP holds no other lookup, over TCP or not.
// What is asserted are orders and counts, never times.
require('network/net_util.js');
require('network/lookup_util.js');

const PORT = Number(NET.http.replace(/^.*:/, ''));
const WS_PORT = Number(/:(\d+)$/.exec(NET.ws)[1]);

function queries() {
  return (__test.readFile(__test.env('LV_DNS_LOG')) || '').split('\n');
}

function queried(name, log) {
  return (log || queries()).filter((l) => l.endsWith(' ' + name));
}

function descriptors() {
  return __test.listDir('/proc/self/fd').length;
}

const at = (host) => 'http://' + host + ':' + PORT + '/text';

// Requests and a socket by name, to be answered: the services they start
// (and their descriptors) are there from then on.
async function besideThem() {
  const requests = [get(at(uniqueTag('ok') + '.test')), get(at(uniqueTag('slow300') + '.test'))];
  const ws = socket('ws://' + uniqueTag('ws') + '.test:' + WS_PORT + '/');
  await waitFor(() => requests.every((r) => r.calls.length) && ws.events.length === 2, 30, 'the exchanges beside');
  return { requests: requests.map((r) => r.calls), ws: ws.events };
}

async function manyInFlight() {
  await besideThem();
  await waitFor(() => __test.namesInFlight() === 0 && __test.lookupChannels() <= 1, 30, 'a quiet start');
  const fds = descriptors();
  const threads = procStatus('Threads');
  const names = [];
  const dropped = [];
  // 100 a frame, as a game sends them.
  for (let i = 0; i < 1500; i++) {
    names.push(uniqueTag('never-many' + i) + '.test');
    dropped.push(get(at(names[i])));
    if (i % 100 === 99) await netFrame();
  }
  await waitFor(() => __test.namesInFlight() === 1500, 30, 'all in flight');
  // A channel takes the names of a second (256 at most): a few for 1500
  // names asked within 15 frames, and never more than one a frame's names
  // could need however slow the frames come.
  const channels = __test.lookupChannels();
  assert(channels >= 1 && channels <= 30, channels + ' channels for 1500 names');
  assert(descriptors() - fds <= 2 * channels + 4,
         (descriptors() - fds) + ' descriptors more with 1500 names in flight in ' + channels + ' channels');

  // Beside them, under 256 descriptors: a name answered at once, a slow
  // one, a socket by name and a file.
  assertEq(await besideThem(), { requests: [[[4, 200]], [[4, 200]]], ws: ['open', 'close'] },
           'requests and a socket beside 1500 lookups in flight');
  __test.writeFile('beside.txt', 'written');
  assertEq(__test.readFile('beside.txt'), 'written', 'a file written and read beside them');
  // (They end with the resolver's time-outs, which a slow machine may reach
  // by now: how many are still in flight is not checked.)

  for (const r of dropped) r.x.abort();
  // Every channel ends but, perhaps, the open one, idle (it holds no
  // socket then).
  await waitFor(() => __test.namesInFlight() === 0 && __test.lookupChannels() <= 1, 30, 'the lookups to end');
  // libcurl may keep a connection or two to the peer for the next request.
  await waitFor(() => descriptors() <= fds + 2, 30, 'the descriptors back: ' + descriptors() + ' of ' + fds);
  await waitFor(() => procStatus('Threads') <= threads, 30,
                'the threads back: ' + procStatus('Threads') + ' of ' + threads);
  const heard = queries().length;
  const asked = names.filter((n) => queried(n).length > 0).length;
  assert(asked > 0, 'the names were asked');
  // Past the resolver's time-out (2 s), after which a query still running
  // would be sent again.
  await settle(2.5);
  const later = queries().slice(heard).filter((l) => l.indexOf('never-many') >= 0);
  assertEq(later, [], 'no query of a dropped lookup after its channel ended');
  assert(dropped.every((r) => r.calls.length === 0), 'an aborted request hears nothing');
}

// A lookup dropped while another of its channel runs on: its answer, if
// any, is ignored, and its queries end with that other lookup.
async function droppedBesideALiveOne() {
  const gone = uniqueTag('never-gone') + '.test';
  const slow = uniqueTag('slow1500') + '.test';
  const a = get(at(gone));
  const b = get(at(slow));
  await waitFor(() => queried(gone).length && queried(slow).length, 30, 'both asked');
  a.x.abort();
  // The same name asked again while the dropped one's query runs: a lookup
  // of its own, dropped too.
  const again = get(at(gone));
  await netFrame();
  again.x.abort();
  await waitFor(() => b.calls.length, 30, 'the live one');
  assertEq(b.calls, [[4, 200]], 'the live lookup of the channel');
  // Ended, or kept idle as the open one if the dropped lookup's queries
  // already gave up: either way, no query of it is sent any more.
  await waitFor(() => __test.lookupChannels() <= 1, 30, 'the channel to end with it');
  const heard = queried(gone).length;
  await settle(2.5);
  assertEq(queried(gone).length, heard, 'the dropped lookup\'s queries ended with its channel');
  assertEq([a.calls, again.calls], [[], []], 'the dropped requests hear nothing');
}

async function overTcp() {
  const never = uniqueTag('tcpnever') + '.test';
  const first = get(at(never));
  await waitFor(() => queried(never).some((l) => l.indexOf('/tcp ') >= 0), 30, 'the name asked over TCP');
  const rows = [
    ['a name answered over TCP', get(at(uniqueTag('truncated') + '.test'))],
    ['a name answered over UDP', get(at(uniqueTag('ok') + '.test'))],
  ];
  await waitFor(() => rows.every(([, r]) => r.calls.length), 30, 'the names asked after it');
  for (const [what, r] of rows) assertEq(r.calls, [[4, 200]], what + ', beside a name never answered over TCP');
  assertEq(first.calls, [], 'the name never answered over TCP is still looked up');
  await waitFor(() => first.calls.length, 60, 'its time-out');
  assertEq(first.calls, [[4, 0]], 'it ends with its time-out');
}

runTest(async function () {
  await manyInFlight();
  await droppedBesideALiveOne();
  await overTcp();
  assertEq(__test.takeReportedErrors(), []);
});
