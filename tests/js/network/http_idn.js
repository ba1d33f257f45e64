// Run inside tests/with_name_server.sh under LANG=C LC_ALL=C
// (tests/network.cmake), as a game started by a launcher or a service:
// international host names work in any locale. Requests over http and https
// to bücher.test, in any case, a redirect to it (its Location in raw UTF-8),
// and an image from it all reach the peer, which is looked up, named in the
// Host header and checked by TLS as xn--bcher-kva.test; the name server is
// asked for that form only.
require('network/net_util.js');

const PORT = Number(NET.http.replace(/^.*:/, ''));
const HTTPS = NET.httpsPort;
const ASCII = 'xn--bcher-kva.test';

function queried(name) {
  const log = __test.readFile(__test.env('LV_DNS_LOG')) || '';
  return log.split('\n').filter((l) => l.endsWith(' ' + name));
}

// A Location for /redirect: the UTF-8 bytes of `text`, percent-encoded, which
// the peer sends back raw.
function rawTo(text) {
  const bytes = unescape(encodeURIComponent(text));
  let out = '';
  for (let i = 0; i < bytes.length; i++) out += '%' + bytes.charCodeAt(i).toString(16).padStart(2, '0');
  return out;
}

function get(url) {
  const r = { x: new XMLHttpRequest(), calls: [] };
  r.x.onreadystatechange = () => {
    r.calls.push([r.x.readyState, r.x.status]);
    try { r.echo = JSON.parse(r.x.responseText); } catch (e) { /* not the echo */ }
  };
  r.x.open('GET', url);
  r.x.send();
  return r;
}

runTest(async function () {
  assertEq([__test.env('LANG'), __test.env('LC_ALL')], ['C', 'C'], 'the C locale');
  const http = (host, path) => 'http://' + host + ':' + PORT + path;
  const https = (host, path) => 'https://' + host + ':' + HTTPS + path;
  // [what, address, the Host header, the target the peer saw]
  const rows = [
    ['http', http('bücher.test', '/echo'), ASCII + ':' + PORT, '/echo'],
    ['https', https('bücher.test', '/echo?q=1'), ASCII + ':' + HTTPS, '/echo?q=1'],
    ['in upper case', http('BÜCHER.test', '/echo'), ASCII + ':' + PORT, '/echo'],
    ['its ASCII form', https(ASCII, '/echo'), ASCII + ':' + HTTPS, '/echo'],
    ['a redirect to it', NET.http + '/redirect?to=' + rawTo(http('bücher.test', '/echo?q=é')), ASCII + ':' + PORT,
     '/echo?q=%C3%A9'],
    ['a redirect to its https form',
     NET.http + '/redirect?status=307&to=' + rawTo(https('bücher.test', '/echo/a b')), ASCII + ':' + HTTPS,
     '/echo/a%20b'],
    ['a redirect from it', https('bücher.test', '/redirect?to=' + rawTo('/echo?from=ü')), ASCII + ':' + HTTPS,
     '/echo?from=%C3%BC'],
  ];
  const requests = rows.map(([what, url, host, path]) => ({ what, url, host, path, r: get(url) }));
  await waitFor(() => requests.every((q) => q.r.calls.length), 30, 'the requests');
  await settle(0.05);
  for (const q of requests) {
    assertEq(q.r.calls, [[4, 200]], q.what + ' (' + q.url + ')');
    assertEq(q.r.echo.headers.filter((h) => h[0] === 'Host').map((h) => h[1]), [q.host], q.what + ': the Host header');
    assertEq(q.r.echo.path, q.path, q.what + ': the target');
  }

  const calls = [];
  jsb.loadRemoteImg(https('bücher.test', '/png?w=3&h=2'), (ok, tex) => calls.push([ok, tex ? tex.getPixelsWide() : 0]));
  await waitFor(() => calls.length, 30, 'the image');
  assertEq(calls, [[true, 3]], 'an image from an international name');

  assert(queried(ASCII).length > 0, 'the ASCII form is looked up');
  assertEq(queried('bücher.test').concat(queried('BÜCHER.test')), [], 'never the name as it was written');
  assertEq(__test.takeReportedErrors(), []);
});
