// Run by with_name_server.sh (the tests' name server: slow<MS>*.test answers
// after MS ms, never*.test never, nx*.test has no address): WebSocket host
// names are looked up side by side, so a slow or dead name holds only the
// sockets that asked for it, and the lookup of a socket that is over is
// dropped (the name server hears no more of it), however many a game starts.
// What is asserted are orders and counts; the times are printed.
require('network/net_util.js');

const PORT = Number(/:(\d+)$/.exec(NET.ws)[1]);
const T0 = Date.now();
const since = () => ((Date.now() - T0) / 1000).toFixed(2);

// A socket to ws://HOST:PORT/ whose events are noted with their time.
function socketTo(host) {
  const s = { host, events: [], openedAt: null, ws: new WebSocket('ws://' + host + ':' + PORT + '/') };
  s.ws.onopen = () => { s.events.push('open'); s.openedAt = since(); };
  s.ws.onerror = () => s.events.push('error');
  s.ws.onclose = () => s.events.push('close');
  return s;
}
const opened = (s) => s.events[0] === 'open';
const ended = (s) => s.events.indexOf('close') >= 0;

// The queries the name server got for each name so far.
function queriesByName() {
  const counts = {};
  for (const line of (__test.readFile(__test.env('LV_DNS_LOG')) || '').split('\n')) {
    const name = line.split(' ')[2];
    if (name) counts[name] = (counts[name] || 0) + 1;
  }
  return counts;
}

async function closeAll(list) {
  for (const s of list) if (!ended(s)) s.ws.close();
  await waitFor(() => list.every(ended), 20, 'the sockets to close');
}

// Four names that each take 3 s, then localhost: localhost opens first,
// and the four open side by side, well within the 10 s a connection has.
async function slowNamesSideBySide() {
  const start = since();
  const slow = ['a', 'b', 'c', 'd'].map((k) => socketTo('slow3000-' + k + '.test'));
  const local = socketTo('localhost');
  await waitFor(() => opened(local) || ended(local), 20, 'the localhost socket');
  assertEq(local.events, ['open'], 'localhost');
  assertEq(slow.filter(opened).length, 0, 'no slow name has answered when localhost opens');
  await waitFor(() => slow.every((s) => opened(s) || ended(s)), 30, 'the slow names\' sockets');
  console.log('slow names from ' + start + ' s: localhost opened at ' + local.openedAt + ' s, the slow ones at ' +
              slow.map((s) => s.openedAt).join(', ') + ' s');
  assertEq(slow.map((s) => s.events), [['open'], ['open'], ['open'], ['open']], 'every slow name opens');
  await closeAll(slow.concat([local]));
}

// A name that never answers and one that has no address hold no other socket.
async function deadNameHoldsNobody() {
  const start = since();
  const dead = socketTo('never-held.test');
  const missing = socketTo('nx-missing.test');
  const local = socketTo('localhost');
  await waitFor(() => opened(local) || ended(local), 20, 'the localhost socket');
  assertEq(local.events, ['open'], 'localhost beside a dead name');
  assertEq(dead.events, [], 'the dead name\'s socket still connects');
  await waitFor(() => ended(missing), 20, 'the missing name\'s socket');
  assertEq(missing.events, ['error', 'close'], 'a name without an address');
  assert(/the host name "nx-missing\.test" is not found/.test(__test.takeLog().join('\n')), 'the log says the name is not found');
  console.log('a dead name from ' + start + ' s: localhost opened at ' + local.openedAt + ' s');
  await closeAll([dead, local]);
}

// A game that tries again every second against a name that never answers
// (a new name each time, so each lookup is counted on its own): each lookup
// starts with its socket, and once the socket is closed the name server
// hears no more of it. Meanwhile localhost opens at once, and the lookups
// take no thread each.
async function reconnectLoop() {
  const threadsBefore = procStatus('Threads');
  const atClose = {};
  let last = null;
  for (let round = 1; round <= 6; round++) {
    if (last) {
      last.ws.close();
      await waitFor(() => ended(last), 10, 'round ' + round + '\'s close');
      atClose[last.host] = queriesByName()[last.host] || 0;
    }
    last = socketTo('never-loop' + round + '.test');
    await settle(1);
  }
  const local = socketTo('localhost');
  await waitFor(() => opened(local) || ended(local), 20, 'the localhost socket');
  assertEq(local.events, ['open'], 'localhost during the loop');
  assertEq(last.events, [], 'the last dead name\'s socket still connects');
  // Many dead names at once: still the same threads.
  const many = [];
  for (let i = 0; i < 50; i++) many.push(socketTo('never-many' + i + '.test'));
  await settle(1);
  assert(procStatus('Threads') <= threadsBefore + 2,
         'threads ' + threadsBefore + ' before the sockets, ' + procStatus('Threads') + ' with 56 lookups');
  await closeAll(many.concat([last, local]));
  atClose[last.host] = queriesByName()[last.host] || 0;
  for (const name of Object.keys(atClose)) assert(atClose[name] > 0, name + ' was looked up while its socket lived');
  // Longer than a name server's usual time-out, after which a lookup still
  // running would ask again.
  await settle(12);
  const now = queriesByName();
  const later = {};
  for (const name of Object.keys(atClose)) later[name] = now[name] || 0;
  assertEq(later, atClose, 'no lookup of a closed socket goes on');
}

runTest(async function () {
  __test.takeLog();
  await slowNamesSideBySide();
  await deadNameHoldsNobody();
  await reconnectLoop();
  assertEq(__test.takeReportedErrors(), []);
});
