// jsb.loadRemoteImg against the HTTP test peer: a PNG becomes a texture in
// the cache under its URL (the same script object for a second request), a
// null callback still caches, and every failure calls back with false: an
// address that is not http(s) at once, a 404 or an unreachable port in a
// later frame (the size cannot be had; the call never waits for a server,
// even one that does not answer), bytes that are no image later with
// (false, null). The callback stays rooted only
// until it has been called; the natives' errors start nothing.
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

  // --- failures
  const cases = [
    // [what, url, called before the call returned, arguments]
    ['404', NET.http + '/status/404', false, [false]],
    ['unreachable port', 'http://127.0.0.1:' + NET.refused + '/x.png', false, [false]],
    ['a scheme the client does not fetch', 'file:///etc/hostname', true, [false]],
    ['an empty URL', '', true, [false]],
    ['bytes that are no image', NET.http + '/text', false, [false, null]],
  ];
  for (const [what, u, sync, args] of cases) {
    const r = load(u);
    assertEq(r.syncCalls, sync ? 1 : 0, what + ': when the callback runs');
    await waitFor(() => r.calls > 0, 10, what);
    await settle(0.05);
    assertEq(r.calls, 1, what + ': called once');
    assertEq(r.args, args, what);
    assertEq(rootsNamed(ROOT), 0, what + ': the root is gone');
    assert(!cache().getTextureForKey(u), what + ': nothing cached');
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
