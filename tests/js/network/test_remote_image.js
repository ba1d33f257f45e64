// jsb.loadRemoteImg against the HTTP test peer: a PNG becomes a texture in
// the cache under its URL (the same script object for a second request), a
// null callback still caches, and every failure calls back with false and
// logs one line with the URL and why: an address that is not http(s) at
// once, what a server can do to the size request (HEAD: an error status, no
// length, a length past the limit, no connection) or to the download (an
// error status, another length than announced, a connection lost) in a
// later frame (the call never waits for a server, even one that does not
// answer), bytes that do not decode later with (false, null). The callback
// stays rooted only until it has been called; the natives' errors start
// nothing.
require('network/net_util.js');

const ROOT = 'JSB_DownloadDelegator_jsCallback';
const cache = () => cc.Director.getInstance().getTextureCache();

// Starts a request; the record fills in when the callback runs.
function load(url) {
  const rec = { calls: 0, args: null, sync: true };
  jsb.loadRemoteImg(url, function () {
    rec.calls++;
    rec.args = Array.prototype.slice.call(arguments);
    rec.self = this;
  });
  rec.syncCalls = rec.calls;
  return rec;
}

runTest(async function () {
  const d = Object.getOwnPropertyDescriptor(jsb, 'loadRemoteImg');
  assert(d && !d.writable && !d.configurable && d.value.length === 2, 'read-only, permanent, 2 arguments');

  // --- errors: nothing starts
  assertThrows(() => jsb.loadRemoteImg(NET.http + '/png'), 'js_load_remote_image : wrong number of arguments');
  assertThrows(() => jsb.loadRemoteImg(NET.http + '/png', null, 3), 'js_load_remote_image : wrong number of arguments');
  let called = false;
  assertThrows(() => jsb.loadRemoteImg({ toString() { throw new Error('no url'); } }, () => { called = true; }), /no url/);
  assertEq(rootsNamed(ROOT), 0, 'a URL that does not convert roots nothing');
  await settle(0.1);
  assert(!called, 'and calls nothing');

  // --- a PNG
  const url = NET.http + '/png?w=4&h=2';
  const ok = load(url);
  assertEq(ok.syncCalls, 0, 'the download completes later');
  assertEq(rootsNamed(ROOT), 1, 'the callback is rooted while the download runs');
  await waitFor(() => ok.calls > 0, 10, 'the image');
  assertEq(ok.calls, 1);
  assertEq(ok.args.length, 2);
  const [flag, tex] = ok.args;
  assertEq(flag, true);
  assert(tex instanceof cc.Texture2D && tex.getPixelsWide() === 4 && tex.getPixelsHigh() === 2, 'a 4 x 2 texture');
  assert(ok.self === globalThis, 'the callback runs on the global object');
  assert(cache().getTextureForKey(url) === tex, 'the texture is cached under its URL');
  assertEq(rootsNamed(ROOT), 0, 'the root goes once the callback ran');

  // --- the same URL again: the cached texture's one script object
  const again = load(url);
  await waitFor(() => again.calls > 0, 10, 'the second image');
  assert(again.args[0] === true && again.args[1] === tex, 'both callbacks get the same texture object');

  // --- a null callback still downloads and caches
  const quiet = NET.http + '/png?w=3&h=3';
  jsb.loadRemoteImg(quiet, null);
  assertEq(rootsNamed(ROOT), 0, 'a null callback is not rooted');
  await waitFor(() => cache().getTextureForKey(quiet), 10, 'the texture of a request without callback');
  assertEq(cache().getTextureForKey(quiet).getPixelsWide(), 3);

  // --- failures: each calls back once and logs one line naming the URL
  // and why (the size request comes first, then the download)
  const png = (q) => NET.http + '/png?' + q + '&tag=' + uniqueTag('img');
  const sizeFailed = (why) => 'cannot be downloaded (its size request failed: ' + why + ')';
  const downloadFailed = (why) => 'cannot be downloaded (its download failed: ' + why + ')';
  const HEAD = ['HEAD /png'], BOTH = ['HEAD /png', 'GET /png'];
  const cases = [
    // [what, url, called before the call returned, arguments, the log line
    //  after the URL, the requests /png saw]
    ['404', NET.http + '/status/404', false, [false], sizeFailed('the server answered HTTP 404')],
    ['a refused size request', png('head=405'), false, [false], sizeFailed('the server answered HTTP 405'), HEAD],
    ['an image sent without a length', png('chunked=1'), false, [false], sizeFailed('the answer gives no length'), HEAD],
    ['an empty image', NET.http + '/sized?n=0', false, [false], 'cannot be downloaded (its size request gives a length of 0)'],
    ['a length past the limit', NET.http + '/sized?n=67108865', false, [false],
     sizeFailed('the length, 67108865 bytes, passes the limit of 67108864')],
    ['unreachable port', 'http://127.0.0.1:' + NET.refused + '/x.png', false, [false],
     /^cannot be downloaded \(its size request failed: .*(connect|refused).*\)$/i],
    ['a scheme the client does not fetch', 'file:///etc/hostname', true, [false],
     sizeFailed('only http and https addresses are fetched')],
    ['an empty URL', '', true, [false], sizeFailed('only http and https addresses are fetched')],
    ['an image that grew after its size request', png('w=4&get_w=40'), false, [false],
     /^cannot be downloaded \(its download failed: the body is longer than the \d+ bytes expected\)$/, BOTH],
    ['an image that shrank after its size request', png('w=40&get_w=1'), false, [false],
     /^cannot be downloaded \(its download failed: the body has \d+ bytes, not the \d+ expected\)$/, BOTH],
    ['an HTTP error on the download', png('get=500'), false, [false], downloadFailed('the server answered HTTP 500'), BOTH],
    ['a connection lost in the body', png('cut=1'), false, [false],
     /^cannot be downloaded \(its download failed: .*(closed|partial|remaining).*\)$/i, BOTH],
    ['bytes that are no image', NET.http + '/text', false, [false, null], 'cannot be decoded (PNG and JPEG are read)'],
    ['an image wider than is decoded', png('w=16385&h=1'), false, [false, null],
     'cannot be decoded (16385 x 1 pixels; images of at most 16384 a side and 16777216 pixels in all are read)', BOTH],
  ];
  __test.takeLog();
  for (const [what, u, sync, args, why, requests] of cases) {
    const r = load(u);
    assertEq(r.syncCalls, sync ? 1 : 0, what + ': when the callback runs');
    await waitFor(() => r.calls > 0, 10, what);
    await settle(0.05);
    assertEq(r.calls, 1, what + ': called once');
    assertEq(r.args, args, what);
    assertEq(rootsNamed(ROOT), 0, what + ': the root is gone');
    assert(!cache().getTextureForKey(u), what + ': nothing cached');
    const prefix = 'remote image "' + u + '" ';
    const lines = __test.takeLog().filter((l) => l.indexOf('remote image') >= 0);
    assertEq(lines.length, 1, what + ': one line: ' + JSON.stringify(lines));
    assert(lines[0].startsWith(prefix), what + ': the line names the URL: ' + lines[0]);
    const rest = lines[0].slice(prefix.length);
    if (typeof why === 'string') assertEq(rest, why, what);
    else assert(why.test(rest), what + ': ' + rest);
    if (requests) {
      const tag = /tag=([^&]+)/.exec(u)[1];
      assertEq(await peerSeen('png/' + tag), requests, what + ': the size asked first, the image after it');
    }
  }

  // --- callbacks that fail: reported, the request still ends
  __test.takeReportedErrors();
  jsb.loadRemoteImg(NET.http + '/png?w=1&h=1', function () { throw new Error('callback failed'); });
  jsb.loadRemoteImg(NET.http + '/png?w=2&h=1', 5);
  assertEq(rootsNamed(ROOT), 2, 'a callback that is no function is rooted too');
  await waitFor(() => rootsNamed(ROOT) === 0, 10, 'both requests to end');
  const errs = __test.takeReportedErrors();
  assertEq(errs.length, 2, 'both failures reported: ' + JSON.stringify(errs));
  assert(errs.some((e) => e.indexOf('callback failed') >= 0), 'the thrown error is reported');

  // --- a server that never answers: the call returns at once (the main
  // thread never waits for the server), the callback comes later
  const tag = uniqueTag('remote');
  // (A call that waited would end only once the peer, which never answers,
  // was given up: with its callback already made.)
  const stalled = load(NET.hold + '/stall/' + tag);
  assertEq(stalled.syncCalls, 0, 'nothing is called before the server answers');
  await waitForHold(tag, (s) => s.stall === 1, 10, 'the size asked');
});
