// The asset manager against the HTTP test peer's file store: a version
// check, the remote manifest, two assets of which one arrives corrupted
// (refused by its MD5, kept as failed, fetched again once the server has it
// right), the events in order with their codes, the files on disk, the saved
// manifest and the search paths; then the failures (no local manifest, a
// manifest that cannot be fetched or names a path outside the storage,
// refused storage paths), the natives' errors and the lifetime rules.
require('network/net_util.js');

const C = { NO_LOCAL: 0, DOWNLOAD_MANIFEST: 1, PARSE_MANIFEST: 2, NEW_VERSION: 3, UP_TO_DATE: 4, PROGRESSION: 5,
            ASSET_UPDATED: 6, ERROR_UPDATING: 7, FINISHED: 8, FAILED: 9 };
const S = { UNCHECKED: 0, NEED_UPDATE: 7, UP_TO_DATE: 9, FAIL_TO_UPDATE: 10 };
const fu = cc.FileUtils.getInstance();
const writable = fu.getWritablePath();
const prefix = 'am' + Date.now() + '/';
const storeUrl = NET.http + '/store/' + prefix;

// An exchange with the peer, frames running until it answers.
async function request(method, path, body) {
  let answer = null;
  const x = new XMLHttpRequest();
  x.open(method, NET.http + path);
  x.onreadystatechange = function () { answer = { status: x.status, text: x.responseText }; };
  if (body === undefined) x.send(); else x.send(body);
  await waitFor(() => answer, 10, method + ' ' + path);
  return answer;
}
async function put(name, text) {
  const r = await request('PUT', '/store/' + prefix + name, text);
  assertEq(r.status, 201, 'stored ' + name);
}
async function md5(name) { return (await request('GET', '/md5/' + prefix + name)).text; }

// A manager whose events are recorded as [code, assetId, percentByFile].
function watch(am) {
  const seen = [];
  const listener = cc.EventListenerAssetsManager.create(am, function (e) {
    assert(e instanceof cc.EventAssetsManager && e.getAssetsManagerEx() === am, 'the event and its manager');
    seen.push([e.getEventCode(), e.getAssetId(), Math.round(e.getPercentByFile())]);
    seen.messages.push(e.getMessage());
    seen.curl.push(e.getCURLECode());
  });
  seen.messages = [];
  seen.curl = [];
  cc.Director.getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
  seen.listener = listener;
  return seen;
}
function clear(seen) {
  seen.length = seen.messages.length = seen.curl.length = 0;
}
const codes = (seen) => seen.map((e) => e[0]);
async function until(seen, code, what) {
  await waitFor(() => codes(seen).indexOf(code) >= 0, 15, what);
}

runTest(async function () {
  cc.Director.getInstance().runWithScene(cc.Scene.create());
  await runFrames(2);
  // --- the remote package: a version file, a manifest, two assets (the
  // second one corrupted on the server for now)
  await put('a.txt', 'asset A, version 2');
  await put('sub/b.txt', 'asset B, version 2');
  const md5A = await md5('a.txt'), md5B = await md5('sub/b.txt');
  assert(/^[0-9a-f]{32}$/.test(md5A), 'the server gives MD5s');
  await put('sub/b.txt', 'asset B, corrupted');
  const remote = {
    packageUrl: storeUrl, remoteManifestUrl: storeUrl + 'project.manifest', remoteVersionUrl: storeUrl + 'version.manifest',
    version: '1.1.0', engineVersion: '3.x',
    assets: { 'a.txt': { md5: md5A, size: 18 }, 'sub/b.txt': { md5: md5B.toUpperCase(), size: 18 } },
    searchPaths: ['sub'],
  };
  await put('project.manifest', JSON.stringify(remote));
  await put('version.manifest', JSON.stringify({ packageUrl: storeUrl, version: '1.1.0' }));

  // --- the local side: an older manifest and a file the new version drops
  const local = Object.assign({}, remote, { version: '1.0.0', assets: { 'a.txt': { md5: 'old' }, 'old.txt': { md5: 'x' } } });
  __test.writeFile(writable + 'local.manifest', JSON.stringify(local));
  const storage = writable + 'update/';
  fu.createDirectory(storage);
  __test.writeFile(storage + 'old.txt', 'old file');

  const am = cc.AssetsManager.create(writable + 'local.manifest', 'update');
  am.retain();
  assertEq(am.getStoragePath(), storage);
  assertEq(am.getState(), S.UNCHECKED);
  const lm = am.getLocalManifest();
  assert(lm instanceof cc.Manifest && lm.isLoaded() && lm.isVersionLoaded(), 'the local manifest is read');
  assertEq([lm.getVersion(), lm.getPackageUrl(), lm.getManifestFileUrl(), lm.getVersionFileUrl(), lm.getSearchPaths()],
           ['1.0.0', storeUrl, remote.remoteManifestUrl, remote.remoteVersionUrl, ['sub']]);
  assertEq(am.getRemoteManifest(), null, 'no remote manifest before a check');
  const seen = watch(am);

  // --- check: the version file tells a new version
  am.checkUpdate();
  assertEq(am.getState(), 2, 'downloading the version file');
  await until(seen, C.NEW_VERSION, 'the version check');
  assertEq(codes(seen), [C.NEW_VERSION]);
  assertEq(am.getState(), S.NEED_UPDATE);
  const rv = am.getRemoteManifest();
  assert(rv.isVersionLoaded() && !rv.isLoaded() && rv.getVersion() === '1.1.0', 'the version file is read');

  // --- update: the manifest, then the assets; B fails its MD5
  clear(seen);
  am.update();
  await until(seen, C.FAILED, 'the first pass');
  assertEq(seen.slice(), [[C.ASSET_UPDATED, 'a.txt', 0], [C.PROGRESSION, 'a.txt', 50],
                          [C.ERROR_UPDATING, 'sub/b.txt', 50], [C.PROGRESSION, 'sub/b.txt', 100], [C.FAILED, '', 100]]);
  assert(/MD5 mismatch/.test(seen.messages[2]), 'the MD5 failure is told: ' + seen.messages[2]);
  assertEq(am.getState(), S.FAIL_TO_UPDATE);
  assertEq(__test.readFile(storage + 'a.txt'), 'asset A, version 2');
  assert(!fu.isFileExist(storage + 'sub/b.txt') && !fu.isFileExist(storage + 'sub/b.txt.download'),
         'the corrupted file is not kept');
  assertEq(am.getLocalManifest().getVersion(), '1.0.0', 'the local manifest stays until the update completes');
  assert(fu.isFileExist(storage + 'old.txt'), 'nothing is deleted before the update completes');

  // --- the server is mended; only the failed asset is fetched again
  await put('sub/b.txt', 'asset B, version 2');
  clear(seen);
  am.downloadFailedAssets();
  await until(seen, C.FINISHED, 'the second pass');
  assertEq(seen.slice(), [[C.ASSET_UPDATED, 'sub/b.txt', 0], [C.PROGRESSION, 'sub/b.txt', 100], [C.FINISHED, '', 100]]);
  assertEq(am.getState(), S.UP_TO_DATE);
  assertEq(__test.readFile(storage + 'sub/b.txt'), 'asset B, version 2');
  assert(!fu.isFileExist(storage + 'old.txt'), 'an asset the new version drops is deleted');
  assertEq(am.getLocalManifest().getVersion(), '1.1.0');
  assertEq(am.getRemoteManifest(), null);
  const saved = JSON.parse(__test.readFile(storage + 'project.manifest'));
  assertEq([saved.version, Object.keys(saved.assets).sort()], ['1.1.0', ['a.txt', 'sub/b.txt']]);
  assertEq(fu.getSearchPaths().slice(0, 2), [storage + 'sub/', storage], 'the storage comes first in the search paths');
  assertEq(fu.fullPathForFilename('b.txt'), storage + 'sub/b.txt', 'files are found in the update');

  // --- nothing more to do
  clear(seen);
  am.checkUpdate();
  am.update();
  assertEq(codes(seen), [C.UP_TO_DATE, C.UP_TO_DATE]);

  // --- a new manager starts from the saved manifest
  const again = cc.AssetsManager.create(writable + 'local.manifest', storage);
  again.retain();
  assertEq(again.getLocalManifest().getVersion(), '1.1.0', 'the saved manifest replaces the older local one');
  const seenAgain = watch(again);
  again.checkUpdate();
  await until(seenAgain, C.UP_TO_DATE, 'the check of the updated package');
  assertEq(codes(seenAgain), [C.UP_TO_DATE]);
  // retain and release pair up: the manager lives on its last script retain
  // and ends with its release.
  am.retain();
  am.release();
  await runFrames(1);
  assertEq(am.getState(), S.UP_TO_DATE);
  am.release();
  assertThrows(() => am.getState(), 'js_cocos2dx_extension_AssetsManagerEx_getState : Invalid Native Object');
  assertThrows(() => am.release(), 'Invalid Native Object.');
  // A release beyond the script's own retains would free what the engine holds.
  const fresh = cc.AssetsManager.create(writable + 'local.manifest', 'fresh');
  assertThrows(() => fresh.release(), 'js_extension_release : release without a matching retain');
  assertThrows(() => fresh.getLocalManifest().release(), 'js_extension_release : release without a matching retain');
  assertEq(fresh.getState(), S.UNCHECKED);
  assertThrows(() => cc.AssetsManager.prototype.retain.call({}), 'Invalid Native Object.');
  assertThrows(() => cc.Manifest.prototype.release.call(cc.Node.create()), 'Invalid Native Object.');
  const kept = again.getLocalManifest();
  kept.retain();

  // --- a later manager resumes an update that ended with failures: what
  // the first one fetched is not fetched again
  {
    await put('r/a.txt', 'resume A');
    await put('r/b.txt', 'resume B');
    const ra = await md5('r/a.txt'), rb = await md5('r/b.txt');
    await put('r/b.txt', 'broken');
    const pkg = storeUrl + 'r/';
    await put('r/project.manifest', JSON.stringify({ version: '2', packageUrl: pkg, remoteManifestUrl: pkg + 'project.manifest',
                                                     assets: { 'a.txt': { md5: ra }, 'b.txt': { md5: rb } } }));
    __test.writeFile(writable + 'r.manifest', JSON.stringify({ version: '1', remoteManifestUrl: pkg + 'project.manifest' }));
    const first = cc.AssetsManager.create(writable + 'r.manifest', 'resume');
    const s1 = watch(first);
    first.update();
    await until(s1, C.FAILED, 'the first manager\'s update');
    assert(fu.isFileExist(writable + 'resume/project.manifest.temp'), 'the failed update leaves its states');
    await put('r/a.txt', 'changed on the server without a new MD5');
    await put('r/b.txt', 'resume B');
    const second = cc.AssetsManager.create(writable + 'r.manifest', 'resume');
    const s2 = watch(second);
    second.update();
    await until(s2, C.FINISHED, 'the second manager\'s update');
    assertEq(s2.filter((e) => e[0] === C.ASSET_UPDATED).map((e) => e[1]), ['b.txt'], 'only the missing asset is fetched');
    assertEq([__test.readFile(writable + 'resume/a.txt'), __test.readFile(writable + 'resume/b.txt')],
             ['resume A', 'resume B']);
    assert(!fu.isFileExist(writable + 'resume/project.manifest.temp'), 'the states go once the update completes');
  }

  // --- failures of the requests
  const cases = [
    // [what, local manifest, expected codes]
    ['no local manifest', null, [C.NO_LOCAL]],
    ['manifest not on the server', { version: '1', remoteManifestUrl: storeUrl + 'missing.manifest' }, [C.DOWNLOAD_MANIFEST]],
    ['manifest from an unreachable port', { version: '1', remoteManifestUrl: 'http://127.0.0.1:' + NET.refused + '/m' },
     [C.DOWNLOAD_MANIFEST]],
    ['manifest of another scheme', { version: '1', remoteManifestUrl: 'file:///etc/passwd' }, [C.DOWNLOAD_MANIFEST]],
    ['version file missing, manifest fetched instead',
     { version: '1', remoteVersionUrl: storeUrl + 'nothing', remoteManifestUrl: storeUrl + 'project.manifest' },
     [C.NEW_VERSION]],
    ['manifest naming a path outside the storage', { version: '1', remoteManifestUrl: storeUrl + 'evil.manifest' },
     [C.PARSE_MANIFEST]],
    ['manifest that is no JSON', { version: '1', remoteManifestUrl: storeUrl + 'a.txt' }, [C.PARSE_MANIFEST]],
    ['manifest nested 300 000 levels deep', { version: '1', remoteManifestUrl: storeUrl + 'deep.manifest' },
     [C.PARSE_MANIFEST]],
    ['version file nested 300 000 levels deep, manifest fetched instead',
     { version: '1', remoteVersionUrl: storeUrl + 'deep.manifest', remoteManifestUrl: storeUrl + 'project.manifest' },
     [C.NEW_VERSION]],
  ];
  await put('deep.manifest', '{"version":"2","assets":' + '['.repeat(300000) + ']'.repeat(300000) + '}');
  await put('evil.manifest', JSON.stringify({ version: '2', packageUrl: storeUrl, assets: { '../evil.txt': { md5: '' } } }));
  let n = 0;
  for (const [what, manifest, expected] of cases) {
    const path = writable + 'case' + (++n) + '.manifest';
    if (manifest) __test.writeFile(path, JSON.stringify(manifest));
    const m = cc.AssetsManager.create(path, 'case' + n);
    const s = watch(m);
    m.checkUpdate();
    await waitFor(() => s.length > 0, 15, what);
    await settle(0.05);
    assertEq(codes(s), expected, what);
    if (expected[0] === C.DOWNLOAD_MANIFEST) assert(s.curl[0] !== 0 || /unsupported|protocol/.test(s.messages[0]), what + ': the transfer error is told');
  }
  assert(!fu.isFileExist(writable + 'evil.txt') && !fu.isFileExist(writable + 'case6/evil.txt'), 'nothing written outside');

  // --- storage paths that leave the writable directory are refused
  for (const bad of ['../elsewhere', 'a/../../b', '/tmp/lumiverk-am-' + Date.now()]) {
    const m = cc.AssetsManager.create(writable + 'local.manifest', bad);
    assertEq(m.getStoragePath(), '', bad);
    const s = watch(m);
    m.update();
    assertEq(codes(s), [C.NO_LOCAL], bad);
    assert(/storage path refused/.test(s.messages[0]), bad);
  }

  // --- an update in flight keeps its manager alive without a script reference
  {
    const m = new cc.AssetsManager(writable + 'local.manifest', 'inflight');
    const s = watch(m);
    m.update();
    await runFrames(3);
    await until(s, C.FINISHED, 'the update of a manager nobody holds');
    assertEq(__test.readFile(writable + 'inflight/a.txt'), 'asset A, version 2');
    await runFrames(2);
    assertThrows(() => m.getState(), 'js_cocos2dx_extension_AssetsManagerEx_getState : Invalid Native Object');
  }

  // --- the natives' errors
  const P = cc.AssetsManager.prototype;
  assertThrows(() => cc.AssetsManager.create('x'), 'js_cocos2dx_extension_AssetsManagerEx_create : wrong number of arguments');
  assertThrows(() => P.getState.call({}), 'js_cocos2dx_extension_AssetsManagerEx_getState : Invalid Native Object');
  assertThrows(() => P.checkUpdate.call(cc.Node.create()), 'js_cocos2dx_extension_AssetsManagerEx_checkUpdate : Invalid Native Object');
  assertThrows(() => P.update.call(again, 1), 'js_cocos2dx_extension_AssetsManagerEx_update : wrong number of arguments: 1, was expecting 0');
  assertThrows(() => new cc.Manifest(), /./);
  assertThrows(() => cc.Manifest.prototype.getVersion.call(am), 'js_cocos2dx_extension_Manifest_getVersion : Invalid Native Object');
  assertThrows(() => cc.EventListenerAssetsManager.create(am), 'js_cocos2dx_extension_EventListenerAssetsManagerEx_create : wrong number of arguments');
  assertThrows(() => cc.EventListenerAssetsManager.create({}, null), 'Invalid Native Object');
  assertThrows(() => cc.EventListenerAssetsManager.create(5, null), 'js_cocos2dx_extension_EventListenerAssetsManagerEx_create : Error processing arguments');
  const l = new cc.EventListenerAssetsManager();
  assert(l instanceof cc.EventListenerCustom, 'the listener is a custom listener');
  assertThrows(() => l.init(am), 'js_cocos2dx_extension_EventListenerAssetsManagerEx_init : wrong number of arguments: 1, was expecting 2');
  assertEq(l.init(again, function () {}), true);
  assertThrows(() => new cc.EventAssetsManager('n', 5, 3), 'js_cocos2dx_extension_EventAssetsManagerEx_constructor : Error processing arguments');
  assertThrows(() => new cc.EventAssetsManager('n', {}, 3), 'Invalid Native Object');
  assertThrows(() => new cc.AssetsManager({ toString() { throw new Error('no text'); } }, 'x'), /no text/);
  const ev = new cc.EventAssetsManager('name', again, C.ASSET_UPDATED);
  assert(ev instanceof cc.EventCustom && ev.getEventName() === 'name', 'an event made by script');
  assertEq([ev.getEventCode(), ev.getAssetId(), ev.getMessage(), ev.getPercent(), ev.getPercentByFile(), ev.getCURLECode(),
            ev.getCURLMCode()], [C.ASSET_UPDATED, '', '', 0, 0, 0, 0]);
  assert(ev.getAssetsManagerEx() === again, 'the event keeps its manager');
  // A listener with a null callback is accepted; its events reach nothing.
  const quiet = cc.EventListenerAssetsManager.create(again, null);
  assert(quiet instanceof cc.EventListenerAssetsManager, 'a listener without callback');
  again.release();
  await runFrames(1);
  assertThrows(() => again.getState(), /Invalid Native Object/);
  assertEq(kept.getVersion(), '1.1.0', 'a retained manifest outlives its manager');
  kept.release();
  await runFrames(1);
  assertThrows(() => kept.getVersion(), /Invalid Native Object/);
  __test.takeReportedErrors();
});
