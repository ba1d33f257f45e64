// Run inside tests/with_name_server.sh --hosts-without-localhost
// (tests/network.cmake): the hosts file does not name localhost, and the
// name server knows only *.test names. localhost and every name under it
// are loopback all the same, for requests, redirects, remote images and
// sockets, in any case and with a trailing dot, and none of them is asked of
// the name server; names that only look like them are asked as any other.
require('network/net_util.js');
require('network/lookup_util.js');

const PORT = Number(NET.http.replace(/^.*:/, ''));
const WS_PORT = Number(/:(\d+)$/.exec(NET.ws)[1]);

function queried(name) {
  const log = __test.readFile(__test.env('LV_DNS_LOG')) || '';
  return log.split('\n').filter((l) => (l.split(' ')[2] || '').toLowerCase() === name.toLowerCase().replace(/\.$/, ''));
}

const at = (host, path) => 'http://' + host + ':' + PORT + path;
const via = (to) => NET.http + '/redirect?to=' + encodeURIComponent(to);

// [what, host, loopback: answered without the name server]
const NAMES = [
  ['localhost', 'localhost', true],
  ['a name under localhost', 'game.localhost', true],
  ['two labels under localhost', 'a.game.localhost', true],
  ['capitals', 'Game.LocalHost', true],
  ['localhost with a trailing dot', 'localhost.', true],
  ['a name under localhost with a trailing dot', 'dev.localhost.', true],
  ['a name ending in localhost without a dot before it', 'mylocalhost', false],
  ['localhost as the first label of another name', 'localhost.example', false],
];

runTest(async function () {
  const hosts = __test.readFile('/etc/hosts') || '';
  assert(!/localhost/i.test(hosts), 'the hosts file names no localhost: ' + hosts);

  const rows = NAMES.map(([what, host, loopback]) => ({
    what, host, loopback,
    request: get(at(host, '/echo')),
    redirect: get(via(at(host, '/echo'))),
    img: image(at(host, '/png')),
    ws: socket('ws://' + host + ':' + WS_PORT + '/'),
  }));
  await waitFor(() => rows.every((r) => r.request.calls.length && r.redirect.calls.length && r.img.calls.length &&
                                      r.ws.events.length >= 2), 30, 'every name');
  for (const r of rows) {
    const status = r.loopback ? 200 : 0;
    assertEq(r.request.calls, [[4, status]], r.what + ': a request');
    assertEq(r.redirect.calls, [[4, status]], r.what + ': a redirect to it');
    assertEq(r.img.calls, [r.loopback], r.what + ': a remote image');
    assertEq(r.ws.events, r.loopback ? ['open', 'close'] : ['error', 'close'], r.what + ': a socket');
    if (r.loopback) {
      const host = JSON.parse(r.request.text).headers.filter((h) => h[0] === 'Host').map((h) => h[1]);
      assertEq(host.map((h) => h.toLowerCase()), [r.host.toLowerCase() + ':' + PORT], r.what + ': the Host header');
    }
    assertEq(queried(r.host).length > 0, !r.loopback, r.what + ': asked of the name server');
  }
  assertEq(__test.namesInFlight(), 0);
  assertEq(__test.takeReportedErrors(), []);
});
