// Redirects as games meet them, through XMLHttpRequest and jsb.loadRemoteImg
// against the HTTP test peer:
// - a Location holding spaces or bytes outside ASCII, absolute or relative,
//   after a 302 or a 307, is followed with them percent-escaped (%20, %C3%A9)
//   and the rest kept (escapes included), as browsers send it;
// - a Location that cannot be read ends the request with status 0, and the
//   image's line says that, and why; one that names another scheme says so;
// - 300 and 304 with a Location are answers: the script gets them as they
//   came, Location included;
// - a POST made a GET by 301, 302 or 303 loses its body and the headers that
//   describe it; 307 and 308 keep both;
// - the body of a redirect is no part of the answer, whatever it holds;
// - a HEAD answered 302, 303 or 307 goes on as a HEAD, and the script gets
//   the last answer: its status and headers, no body;
// - an image behind a redirect: its size request (a HEAD) follows it as a
//   HEAD, then the download as a GET, and the image arrives.
require('network/net_util.js');

const enc = encodeURIComponent;
const PORT = Number(NET.http.replace(/^.*:/, ''));
// A Location for /redirect: its bytes (a string of UTF-8 bytes, one
// character each) percent-encoded, which the peer sends back raw.
function rawTo(bytes) {
  let out = '';
  for (let i = 0; i < bytes.length; i++) out += '%' + bytes.charCodeAt(i).toString(16).padStart(2, '0');
  return out;
}
function utf8(text) { return unescape(encodeURIComponent(text)); }
const via = (location, status, extra) =>
  NET.http + '/redirect?status=' + (status || 302) + '&to=' + rawTo(utf8(location)) + (extra || '');

// One exchange; resolves with what the script saw of it.
function send(method, url, body, headers) {
  return new Promise((resolve) => {
    const x = new XMLHttpRequest();
    x.open(method, url);
    for (const [k, v] of headers || []) x.setRequestHeader(k, v);
    x.onreadystatechange = () => {
      let echo = null;
      try { echo = JSON.parse(x.responseText); } catch (e) { /* not the echo */ }
      resolve({ status: x.status, text: x.responseText, echo, location: x.getResponseHeader('Location') });
    };
    if (body === undefined) x.send(); else x.send(body);
  });
}

async function exchange(method, url, body, headers) {
  let result = null;
  send(method, url, body, headers).then((r) => { result = r; });
  await waitFor(() => result, 20, method + ' ' + url);
  return result;
}

const header = (echo, name) => echo.headers.filter((h) => h[0] === name).map((h) => h[1]);

async function locationsWithSpacesAndUtf8() {
  const abs = (path) => NET.http + path;
  // [what, Location, status, the target the peer saw]
  const rows = [
    ['an absolute Location with a space in its query', abs('/echo?name=John Smith'), 302, '/echo?name=John%20Smith'],
    ['an absolute Location with a space in its path', abs('/echo/avatars/John Smith.png'), 302,
     '/echo/avatars/John%20Smith.png'],
    ['a 307 to an absolute Location with a space', abs('/echo?a=b c'), 307, '/echo?a=b%20c'],
    ['an absolute Location in raw UTF-8', abs('/echo?q=é'), 302, '/echo?q=%C3%A9'],
    ['an absolute Location with escapes of its own', abs('/echo/a%20b?c=%C3%A9&d=e+f g'), 302,
     '/echo/a%20b?c=%C3%A9&d=e+f%20g'],
    ['a relative Location with a space', '/echo?name=John Smith', 302, '/echo?name=John%20Smith'],
    ['a relative path in UTF-8', 'echo/été ✓', 301, '/echo/%C3%A9t%C3%A9%20%E2%9C%93'],
    ['a Location to another name', 'http://localhost:' + PORT + '/echo/x y', 303, '/echo/x%20y'],
    ['a Location without its scheme', '//localhost:' + PORT + '/echo?x=ü', 308, '/echo?x=%C3%BC'],
  ];
  for (const [what, location, status, seen] of rows) {
    const r = await exchange('GET', via(location, status));
    assertEq(r.status, 200, what + ': followed');
    assertEq(r.echo && r.echo.path, seen, what + ': what the peer saw');
  }
}

async function locationsThatCannotBeRead() {
  // [what, Location, the image's line after its URL]
  const failed = (why) => 'cannot be downloaded (its size request failed: ' + why + ')';
  const rows = [
    ['a space in the host', 'http://exa mple.test/x.png',
     failed('a redirect\'s Location "http://exa mple.test/x.png" cannot be read as an address (Bad hostname)')],
    ['a port out of range', 'http://127.0.0.1:99999/x.png',
     failed('a redirect\'s Location "http://127.0.0.1:99999/x.png" cannot be read as an address ' +
            '(Port number was not a decimal number between 0 and 65535)')],
    ['a file', 'file:///etc/passwd',
     failed('a redirect leads to "file:///etc/passwd" (only http and https addresses are fetched)')],
    ['data', 'data:image/png;base64,AAAA',
     failed('a redirect leads to "data:image/png;base64,AAAA" (only http and https addresses are fetched)')],
  ];
  for (const [what, location, line] of rows) {
    const r = await exchange('GET', via(location));
    assertEq([r.status, r.text], [0, ''], what + ': the request');
    __test.takeLog();
    const url = via(location);
    const calls = [];
    jsb.loadRemoteImg(url, (ok) => calls.push(ok));
    await waitFor(() => calls.length, 20, what + ': the image');
    await settle(0.05);
    assertEq(calls, [false], what + ': the image');
    const lines = __test.takeLog().filter((l) => l.indexOf('remote image') >= 0);
    assertEq(lines, ['remote image "' + url + '" ' + line], what + ': the image\'s line');
  }
}

async function answersThatAreNotRedirects() {
  // [what, status, body the script gets]
  const rows = [
    ['300 Multiple Choices', 300, 'moved'],
    ['304 Not Modified', 304, ''],
    ['305 Use Proxy', 305, 'moved'],
  ];
  for (const [what, status, body] of rows) {
    const r = await exchange('GET', via('/echo', status));
    assertEq([r.status, r.text, r.location], [status, body, ' /echo'], what + ': handed over as it came');
  }
  // A redirect's own body is no part of the answer, whatever it claims.
  const junk = await exchange('GET', via('/echo?after=junk', 302, '&body=gzipjunk'));
  assertEq([junk.status, junk.echo && junk.echo.path], [200, '/echo?after=junk'], 'a redirect with a broken gzip body');
  const big = await exchange('GET', via('/echo?after=big', 307, '&body=3000000'));
  assertEq([big.status, big.echo && big.echo.path], [200, '/echo?after=big'], 'a redirect with a body of 3 MB');
}

async function methodsBodiesAndTheirHeaders() {
  const headers = [['Content-Type', 'application/json'], ['Content-Language', 'fr'], ['X-Keep', '1']];
  // [method, status, the method the peer saw, whether the body and its
  //  headers went with it]
  const rows = [
    ['POST', 301, 'GET', false], ['POST', 302, 'GET', false], ['POST', 303, 'GET', false],
    ['POST', 307, 'POST', true], ['POST', 308, 'POST', true], ['PUT', 302, 'PUT', true],
    ['PUT', 303, 'GET', false], ['DELETE', 303, 'GET', false],
  ];
  for (const [method, status, seen, kept] of rows) {
    const what = method + ' answered ' + status;
    const r = await exchange(method, via('/echo?x=a b', status), '{"a": 1}', headers);
    assertEq(r.status, 200, what);
    const e = r.echo;
    assertEq(e.method, seen, what + ': the method');
    assertEq(e.path, '/echo?x=a%20b', what + ': the address');
    assertEq(e.body, kept && method !== 'DELETE' ? '{"a": 1}' : '', what + ': the body');
    assertEq(header(e, 'Content-Type'), kept ? ['application/json'] : [], what + ': Content-Type');
    assertEq(header(e, 'Content-Language'), kept ? ['fr'] : [], what + ': Content-Language');
    assertEq(header(e, 'X-Keep'), ['1'], what + ': the other headers');
  }
}

async function headsThroughRedirects() {
  const tag = uniqueTag('head');
  const png = '/png?w=7&h=1&tag=' + tag;
  // [what, method, address, status]
  const rows = [
    ['a HEAD', 'HEAD', NET.http + png, 200],
    ['a HEAD answered 302', 'HEAD', via(png), 200],
    ['a head answered 303', 'head', via(png, 303), 200],
    ['a HEAD answered 307 to another name', 'HEAD', via('http://localhost:' + PORT + png + '&x=a b', 307), 200],
    ['a HEAD answered 404 after a redirect', 'HEAD', via('/status/404', 301), 404],
  ];
  for (const [what, method, url, status] of rows) {
    let r = null, length = 0;
    const x = new XMLHttpRequest();
    x.open(method, url);
    x.onreadystatechange = () => {
      r = [x.readyState, x.status, x.responseText, x.getResponseHeader('Location')];
      length = Number(x.getResponseHeader('Content-Length'));
    };
    x.send();
    await waitFor(() => r, 20, what);
    assertEq(r, [4, status, '', null], what + ': the last answer, without a body');
    assert(length > (status === 200 ? 50 : 0), what + ': the length its header gives: ' + length);
  }
  assertEq(await peerSeen('png/' + tag), ['HEAD /png', 'HEAD /png', 'HEAD /png', 'HEAD /png'],
           'each followed as a HEAD');
}

async function imagesBehindRedirects() {
  const tag = uniqueTag('redirected');
  const png = '/png?w=5&h=3&tag=' + tag;
  const rows = [
    ['a 302', via(png)],
    ['a 307 to another name with a space', via('http://localhost:' + PORT + png + '&pad=a b', 307)],
    ['two redirects, one relative', via(NET.http + '/redirect?to=' + enc(png), 301)],
  ];
  for (const [what, url] of rows) {
    const calls = [];
    jsb.loadRemoteImg(url, (ok, tex) => calls.push([ok, tex ? tex.getPixelsWide() + 'x' + tex.getPixelsHigh() : null]));
    await waitFor(() => calls.length, 20, what);
    assertEq(calls, [[true, '5x3']], what);
  }
  assertEq(await peerSeen('png/' + tag), ['HEAD /png', 'GET /png', 'HEAD /png', 'GET /png', 'HEAD /png', 'GET /png'],
           'each size request followed as a HEAD, each download as a GET');
}

runTest(async function () {
  await locationsWithSpacesAndUtf8();
  await locationsThatCannotBeRead();
  await answersThatAreNotRedirects();
  await methodsBodiesAndTheirHeaders();
  await headsThroughRedirects();
  await imagesBehindRedirects();
  assertEq(__test.httpTransfers(), 0, 'no transfer left');
  assertEq(__test.takeReportedErrors(), []);
});
