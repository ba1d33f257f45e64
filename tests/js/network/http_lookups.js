// Run inside tests/with_name_server.sh (tests/network.cmake): the host names
// of HTTP addresses are looked up on the lookups' thread the sockets use, and
// libcurl is handed the addresses.
// - A lookup that fails says why the same way for a request (the line of a
//   remote image relays its text) and a socket: no address, the name
//   server's SERVFAIL or REFUSED, an answer that cannot be read. Each ends
//   at once (before a name answered after 3 s), the last ones without
//   waiting for a time-out.
// - Names of the name server and of /etc/hosts (with a trailing dot or
//   without), names under localhost, redirects to other names, TLS checked
//   against the name: all as with the system's resolver.
// - Requests dropped during their lookups, hundreds at once, take no thread,
//   and their lookups end with them: the name server hears no more of them.
// - A name whose server answers one of its two queries and never the other
//   holds no other lookup: a name asked after it is served first.
// What is asserted are orders and counts, never times.
require('network/net_util.js');
require('network/lookup_util.js');

const PORT = Number(NET.http.replace(/^.*:/, ''));
const WS_PORT = Number(/:(\d+)$/.exec(NET.ws)[1]);
const TLS_PORT = NET.wssPort;

// The queries the name server got for `name`.
function queried(name) {
  const log = __test.readFile(__test.env('LV_DNS_LOG')) || '';
  return log.split('\n').filter((l) => l.endsWith(' ' + name));
}

// [what, the first label, what a request's error adds after "Could not
// resolve host: NAME", what a socket's line says of the name]
const FAILURES = [
  ['a name without an address', 'nx', '', 'is not found'],
  ['a SERVFAIL', 'servfail', ' (the name server failed for this name: SERVFAIL)',
   'cannot be looked up (the name server failed for this name: SERVFAIL)'],
  ['a REFUSED', 'refused', ' (the name server refused to answer: REFUSED)',
   'cannot be looked up (the name server refused to answer: REFUSED)'],
  ['an answer whose question cannot be read', 'garbled', " (the name server's answer cannot be read)",
   "cannot be looked up (the name server's answer cannot be read)"],
  ['an answer shorter than a header', 'short', " (the name server's answer cannot be read)",
   "cannot be looked up (the name server's answer cannot be read)"],
  ['an answer whose record runs past its end', 'badrecord', " (the name server's answer cannot be read)",
   "cannot be looked up (the name server's answer cannot be read)"],
];

async function failedLookupsSayWhy() {
  for (const [what, label, httpWhy, wsWhy] of FAILURES) {
    const name = uniqueTag(label) + '.test';
    const slow = get('http://' + uniqueTag('slow3000') + '.test:' + PORT + '/text');
    __test.takeLog();
    const img = image('http://' + name + ':' + PORT + '/png');
    const req = get('http://' + name + ':' + PORT + '/text');
    const ws = socket('ws://' + name + ':' + WS_PORT + '/');
    await waitFor(() => img.calls.length && req.calls.length && ws.events.length === 2, 30, what);
    assertEq(slow.calls, [], what + ': all ended before a name answered after 3 s');
    assertEq([img.calls, req.calls, ws.events], [[false], [[4, 0]], ['error', 'close']], what);
    await settle(0.05);
    const log = __test.takeLog();
    const imgLines = log.filter((l) => l.indexOf('remote image') >= 0);
    assertEq(imgLines, ['remote image "http://' + name + ':' + PORT + '/png" cannot be downloaded (its size request ' +
                        'failed: Could not resolve host: ' + name + httpWhy + ')'], what + ': the image\'s line');
    const wsLines = log.filter((l) => l.indexOf('WebSocket') >= 0);
    assertEq(wsLines, ['WebSocket: cannot connect to "ws://' + name + ':' + WS_PORT + '/": the host name "' + name +
                       '" ' + wsWhy], what + ': the socket\'s line');
    await waitFor(() => slow.calls.length, 30, what + ': the slow name');
    assertEq(slow.calls, [[4, 200]], what + ': the slow name');
    // Nothing waits for a time-out: past the resolver's (2 s), no query
    // for the name comes again.
    const heard = queried(name).length;
    await settle(2.5);
    assertEq(queried(name).length, heard, what + ': the queries end with the lookup');
  }
}

// [what, address, status, the Host header the peer saw (for /echo)]
function healthy() {
  const tls = (host) => 'https://' + host + ':' + TLS_PORT + '/';
  const via = (host, to) => 'http://' + host + ':' + PORT + '/redirect?to=' + encodeURIComponent(to);
  const at = (host, path) => 'http://' + host + ':' + PORT + path;
  return [
    ['an address', NET.http + '/echo', 200, '127.0.0.1:' + PORT],
    ['a name of /etc/hosts', at('hosts-file.example', '/echo'), 200, 'hosts-file.example:' + PORT],
    ['localhost', at('localhost', '/text'), 200],
    ['a name under localhost', at('game.localhost', '/echo'), 200, 'game.localhost:' + PORT],
    ['a name of /etc/hosts with a trailing dot', at('hosts-file.example.', '/echo'), 200,
     'hosts-file.example.:' + PORT],
    ['a name of the name server with a trailing dot', at(uniqueTag('dot') + '.test.', '/text'), 200],
    ['a name of neither with a trailing dot', at(uniqueTag('nx') + '.test.', '/text'), 0],
    ['a name of the name server', at(uniqueTag('ok') + '.test', '/echo'), 200, null],
    ['a slow name', at(uniqueTag('slow300') + '.test', '/text'), 200],
    ['TLS to the name the certificate names', tls('localhost'), 404],
    ['TLS to another name of its address', tls(uniqueTag('tls') + '.test'), 0],
    ['TLS to its address', tls('127.0.0.1'), 0],
    ['a redirect to another name', via(uniqueTag('from') + '.test', at('hosts-file.example', '/echo')), 200,
     'hosts-file.example:' + PORT],
    ['a redirect from an address to a name', via('127.0.0.1', at('localhost', '/echo')), 200, 'localhost:' + PORT],
    ['a redirect to a name under localhost', via(uniqueTag('from') + '.test', at('dev.localhost', '/echo')), 200,
     'dev.localhost:' + PORT],
    ['a redirect to TLS by name', via(uniqueTag('from') + '.test', tls('localhost')), 404],
    ['a redirect to a name without an address', via('127.0.0.1', at(uniqueTag('nx') + '.test', '/text')), 0],
  ];
}

async function healthyNames() {
  const rows = healthy().map(([what, url, status, host]) => ({ what, url, status, host, r: get(url) }));
  // A redirect to a name that never answers: its time-out counts that lookup.
  const dead = get('http://127.0.0.1:' + PORT + '/redirect?to=' +
                   encodeURIComponent('http://' + uniqueTag('never') + '.test:' + PORT + '/text'), 1500);
  await waitFor(() => rows.every((row) => row.r.calls.length) && dead.calls.length, 30, 'the healthy names');
  await settle(0.05);
  for (const row of rows) {
    assertEq(row.r.calls, [[4, row.status]], row.what + ' (' + row.url + ')');
    if (row.host === undefined) continue;
    const headers = JSON.parse(row.r.text).headers;
    const host = headers.filter((h) => h[0] === 'Host').map((h) => h[1]);
    if (row.host) assertEq(host, [row.host], row.what + ': the Host header');
    else assert(/^ok-.*\.test:\d+$/.test(host[0]), row.what + ': the Host header ' + host);
  }
  assertEq(dead.calls, [[4, 0]], 'a redirect to a dead name, within its time-out');

  // TLS checks the certificate against the name looked up, not the address
  // it was handed: a name of the certificate's address that the
  // certificate does not name is refused for that.
  const other = uniqueTag('tls') + '.test';
  __test.takeLog();
  const img = image('https://' + other + ':' + TLS_PORT + '/x.png');
  await waitFor(() => img.calls.length, 30, 'an image over TLS to another name');
  await settle(0.05);
  const line = __test.takeLog().filter((l) => l.indexOf('remote image') >= 0).join('\n');
  assert(new RegExp("certificate.*'" + other.replace(/\./g, '\\.') + "'").test(line), 'the name is checked: ' + line);
}

// The lookups' thread never waits on one name's socket: while a name's
// second answer never comes, a name asked after it is looked up, and the
// half-answered one ends at its time-out.
async function halfAnsweredName() {
  const halfName = uniqueTag('halfanswer') + '.test';
  const half = get('http://' + halfName + ':' + PORT + '/text');
  await waitFor(() => queried(halfName).length >= 2, 30, 'the half-answered name asked');
  const next = get('http://' + uniqueTag('ok') + '.test:' + PORT + '/text');
  await waitFor(() => next.calls.length, 30, 'the name asked next');
  assertEq(next.calls, [[4, 200]], 'the name asked next');
  assertEq(half.calls, [], 'the name asked next is served before the half-answered one');
  await waitFor(() => half.calls.length, 60, 'the half-answered name to end');
}

// Requests dropped during their lookups: to 30 names, ten to each, and a
// hundred more to one name, all aborted a few frames later.
async function droppedLookups() {
  const threads = procStatus('Threads');
  const names = [];
  for (let i = 0; i < 30; i++) names.push(uniqueTag('never-drop' + i) + '.test');
  const shared = uniqueTag('never-shared') + '.test';
  const requests = [];
  for (const name of names) for (let k = 0; k < 10; k++) requests.push(get('http://' + name + ':' + PORT + '/text'));
  for (let k = 0; k < 100; k++) requests.push(get('http://' + shared + ':' + PORT + '/text'));
  await waitFor(() => names.concat([shared]).every((n) => queried(n).length > 0), 30, 'the names asked');
  assertEq(__test.namesInFlight(), 31, 'one lookup a name, whatever asked for it');
  assert(procStatus('Threads') <= threads + 2, 'threads: ' + threads + ' before, ' + procStatus('Threads') +
         ' with 400 requests in their lookups');
  const healthyBeside = get(NET.http + '/text');
  for (const r of requests) r.x.abort();
  await waitFor(() => __test.namesInFlight() === 0, 10, 'the lookups to end with their requests');
  const heard = {};
  for (const n of names.concat([shared])) heard[n] = queried(n).length;
  await waitFor(() => healthyBeside.calls.length, 10, 'the exchange beside them');
  assertEq(healthyBeside.calls, [[4, 200]], 'an exchange beside them');
  // Past the resolver's time-out (2 s, resolv.conf's options), after which
  // a lookup still running would ask again.
  await settle(3);
  const later = {};
  for (const n of names.concat([shared])) later[n] = queried(n).length;
  assertEq(later, heard, 'no lookup of a dropped request goes on');
  assert(requests.every((r) => r.calls.length === 0), 'an aborted request hears nothing');
  assertEq(__test.httpTransfers(), 0, 'no transfer left');
}

runTest(async function () {
  await failedLookupsSayWhy();
  await healthyNames();
  await halfAnsweredName();
  await droppedLookups();
  assertEq(__test.takeReportedErrors(), []);
});
