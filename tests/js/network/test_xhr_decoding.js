// XMLHttpRequest over responses that need more than reading bytes: compressed
// bodies (decoded whatever Accept-Encoding the script set), header lines
// folded onto continuation lines, and the status line of the final response
// after a redirect or a 100 Continue.
require('network/net_util.js');

// What the callback saw of one exchange. It waits in frames: the runner ends
// a file whose only wait is on a bare promise.
async function exchange(method, path, setup) {
  let seen = null;
  const x = new XMLHttpRequest();
  x.open(method, NET.http + path);
  x.onreadystatechange = function () {
    const s = { status: x.status, statusText: x.statusText, text: x.responseText,
                all: x.getAllResponseHeaders(), headers: {} };
    for (const n of ['Content-Encoding', 'X-Accept-Encoding', 'X-Folded', 'X-After', 'X-Multi', 'X-Final',
                     'Location', 'Content-Type'])
      s.headers[n] = x.getResponseHeader(n);
    x.responseType = 'arraybuffer';
    s.bytes = x.response;
    seen = s;
  };
  const body = setup ? setup(x) : undefined;
  if (body === undefined) x.send(); else x.send(body);
  await waitFor(() => seen !== null, 10, method + ' ' + path);
  return seen;
}

const EXPECTED = 'lumiverk \u2713 '.repeat(4000) + 'end';
const EXPECTED_BYTES = 4000 * 13 + 3; // "lumiverk " 9 + U+2713 3 + blank 1

runTest(async function () {
  // --- compressed bodies, with the script's own Accept-Encoding or none
  const cases = [
    ['/gzip', 'gzip', undefined],
    ['/gzip', 'gzip', 'identity'],
    ['/deflate', 'deflate', undefined],
    ['/deflate', 'deflate', 'br;q=1, compress'],
    ['/rawdeflate', 'deflate', undefined],
  ];
  for (const [path, coding, asked] of cases) {
    const what = path + ' (script asked for ' + asked + ')';
    const r = await exchange('GET', path, (x) => { if (asked !== undefined) x.setRequestHeader('Accept-Encoding', asked); });
    assertEq([r.status, r.statusText], [200, '200 OK'], what);
    assertEq(r.headers['Content-Encoding'], ' ' + coding, what + ': the header is kept as received');
    assertEq(r.text.length, EXPECTED.length, what + ': decoded text length');
    assert(r.text === EXPECTED, what + ': decoded text');
    assert(r.bytes instanceof ArrayBuffer, what);
    assertEq(r.bytes.byteLength, EXPECTED_BYTES, what + ': the script sees the decoded size');
    // What went out: the codings the client decodes, never the script's list.
    const sent = r.headers['X-Accept-Encoding'];
    assert(/gzip/.test(sent) && /deflate/.test(sent), what + ': asked for ' + sent);
    assert(sent.indexOf('identity') < 0 && sent.indexOf('compress') < 0, what + ': the script\'s list was replaced: ' + sent);
  }
  // Bodies of megabytes, read and decoded over many turns of the network's
  // loop (each transfer takes a share of a turn, then waits: a piece of
  // input that decodes to megabytes is left half decoded and taken up again).
  const repeated = (n) => 'lumiverk \u2713 '.repeat(n) + 'end';
  const large = [
    ['/gzip?n=400000', repeated(400000)],
    ['/deflate?n=400000', repeated(400000)],
    ['/rawdeflate?n=400000', repeated(400000)],
    ['/sized?n=3000000', 'x'.repeat(3000000)],
    ['/sized?n=3000000&chunked=1', 'x'.repeat(3000000)],
  ];
  for (const [path, expected] of large) {
    const r = await exchange('GET', path);
    assertEq([r.status, r.text.length], [200, expected.length], path);
    assert(r.text === expected, path + ': every byte, in order');
  }

  // A body that was not compressed is passed on as it came.
  const plain = await exchange('GET', '/text', (x) => x.setRequestHeader('Accept-Encoding', 'gzip'));
  assertEq([plain.text, plain.headers['Content-Encoding']], ['hello world', null]);
  // The request's other headers still go out (only Accept-Encoding is the client's).
  const echo = await exchange('POST', '/echo', (x) => {
    x.setRequestHeader('accept-encoding', 'identity');
    x.setRequestHeader('X-Kept', 'yes');
    return 'b';
  });
  const doc = JSON.parse(echo.text);
  const sentNamed = (n) => doc.headers.filter((h) => h[0].toLowerCase() === n).map((h) => h[1]);
  assertEq(sentNamed('x-kept'), ['yes']);
  assertEq(sentNamed('accept-encoding').length, 1, 'one Accept-Encoding line: ' + JSON.stringify(doc.headers));
  assert(/gzip/.test(sentNamed('accept-encoding')[0]));

  // --- folded header lines join the header they continue
  const f = await exchange('GET', '/folded');
  assertEq([f.status, f.statusText, f.text], [200, '200 OK', 'folded'], 'a continuation is no status line');
  assertEq(f.headers['X-Folded'], ' first part HTTP/9.9 999 Folded: x last part');
  assertEq(f.headers['X-After'], ' after');
  assertEq(f.headers['X-Multi'], ' only on the continuation');
  assertEq(f.headers['Content-Type'], ' text/plain');
  assert(f.all.indexOf('   HTTP') < 0 && f.all.indexOf('\tlast') < 0, 'no continuation line of its own: ' + f.all);
  assertEq(f.all.split('\n').filter((l) => l.indexOf('Folded: x') >= 0).length, 1, f.all);

  // --- only the final response's first line is its status line
  const red = await exchange('GET', '/redirect?to=' + encodeURIComponent('/status/404'));
  assertEq([red.status, red.statusText, red.text], [404, '404 Not', 'status 404'], 'after a redirect');
  assertEq(red.headers['Location'], null, 'the redirect\'s own headers are gone');
  const cont = await exchange('POST', '/continue', (x) => {
    x.setRequestHeader('Expect', '100-continue');
    return 'payload';
  });
  assertEq([cont.status, cont.statusText, cont.text, cont.headers['X-Final']],
           [201, '201 Created', 'continued payload', ' yes'], 'after 100 Continue');
  assertEq(__test.takeReportedErrors(), []);
});
