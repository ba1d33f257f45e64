// The asset manager on manifests of many assets, read on a worker thread
// and compared and saved over several frames: the events stay the same and
// come once; requests made while the manifest is read start nothing more;
// listeners that drop the last reference, and a VM reset while a manifest
// is read, leave nothing that touches a freed manager (run under
// AddressSanitizer too).
require('network/net_util.js');

const C = { NEW_VERSION: 3, PROGRESSION: 5, ASSET_UPDATED: 6, FINISHED: 8, FAILED: 9, DECOMPRESS: 10 };
const S = { DOWNLOADING_MANIFEST: 5, UP_TO_DATE: 9, FAIL_TO_UPDATE: 10 };
const fu = cc.FileUtils.getInstance();
const director = cc.Director.getInstance();
const writable = fu.getWritablePath();
if (__test.phase === 0) __test.stash('prefix', 'rd' + Date.now() + '/');
const prefix = __test.stash('prefix');
const storeUrl = NET.http + '/store/' + prefix;
const N = 40000;  // more than a frame's share of comparing and saving
const key = (i) => 'p/' + String(i).padStart(6, '0');

const put = (name, text) => storePut(prefix + name, text);
let made = 0;
function manager(local) {
  const name = 'rd' + __test.phase + '_' + (++made);
  __test.writeFile(writable + name + '.manifest', JSON.stringify(local || { version: '1', remoteManifestUrl: storeUrl + 'big' }));
  const am = new cc.AssetsManager(writable + name + '.manifest', name);
  am.storage = writable + name + '/';
  return am;
}
function watch(am, act) {
  const seen = [];
  const l = cc.EventListenerAssetsManager.create(am, function (e) {
    seen.push([e.getEventCode(), e.getAssetId()]);
    if (act) act(e.getEventCode(), seen.length);
  });
  director.getEventDispatcher().addEventListenerWithFixedPriority(l, 1);
  return seen;
}
const count = (seen, code) => seen.filter((e) => e[0] === code).length;
// Frames until the fetched manifest is there and being read.
async function untilReading(am) {
  await waitFor(() => fu.isFileExist(am.storage + 'project.manifest.remote'), 20, 'the manifest fetched');
  await runFrames(1);
  assertEq(am.getState(), S.DOWNLOADING_MANIFEST, 'the manifest is still being read');
}
function bigManifest(compressed) {
  const assets = {};
  for (let i = 0; i < N; i++) assets[key(i)] = { md5: '', compressed: compressed };
  return assets;
}

runTest(async function () {
  director.runWithScene(cc.Scene.create());
  await runFrames(2);
  if (__test.phase === 0) {
    await put('big', JSON.stringify({ version: '2', packageUrl: storeUrl, assets: bigManifest(true) }));
    await put('new.txt', 'the one new file');
    const local = bigManifest(false);
    for (let i = 0; i < N; i += 2) local[key(i)].md5 = 'k' + i;
    const remote = { version: '2', packageUrl: storeUrl, assets: { 'new.txt': { md5: '' } } };
    // The remote keeps the even assets unchanged and drops the odd ones.
    for (let i = 0; i < N; i += 2) remote.assets[key(i)] = { md5: 'k' + i };
    await put('keep', JSON.stringify(remote));
    __test.stash('local', JSON.stringify(Object.assign({ version: '1', remoteManifestUrl: storeUrl + 'keep' }, { assets: local })));
  }
  const expectedFailed = [];
  for (let i = 0; i < N; i++) expectedFailed.push([C.DECOMPRESS, key(i)], [C.PROGRESSION, key(i)]);
  expectedFailed.push([C.FAILED, '']);

  // --- a long update ending with failures: every asset's events in key
  // order, once, then the failure; the states are saved for a later update
  {
    const am = manager();
    am.retain();
    const seen = watch(am);
    am.update();
    await waitFor(() => count(seen, C.FAILED), 60, 'the long update');
    await settle(0.1);
    assertEq(seen.length, expectedFailed.length, 'events of the long update');
    assertEq(seen, expectedFailed);
    assertEq(am.getState(), S.FAIL_TO_UPDATE);
    const temp = JSON.parse(__test.readFile(am.storage + 'project.manifest.temp'));
    assertEq([temp.version, Object.keys(temp.assets).length, temp.assets[key(N - 1)].compressed], ['2', N, true]);
    am.release();
  }

  if (__test.phase === 0) {
    // --- a long update that completes: one file fetched, half the assets
    // dropped, the new manifest saved whole
    {
      __test.writeFile(writable + 'keep.manifest', __test.stash('local'));
      const am = cc.AssetsManager.create(writable + 'keep.manifest', 'keep');
      am.retain();
      const seen = watch(am);
      am.update();
      await waitFor(() => count(seen, C.FINISHED), 60, 'the completed update');
      await settle(0.1);
      assertEq(seen, [[C.ASSET_UPDATED, 'new.txt'], [C.PROGRESSION, 'new.txt'], [C.FINISHED, '']]);
      assertEq(am.getState(), S.UP_TO_DATE);
      assertEq(am.getLocalManifest().getVersion(), '2');
      const saved = JSON.parse(__test.readFile(writable + 'keep/project.manifest'));
      assertEq(Object.keys(saved.assets).length, N / 2 + 1, 'the saved manifest');
      assertEq(__test.readFile(writable + 'keep/new.txt'), 'the one new file');
      am.release();
    }

    // --- requests while the manifest is read start nothing more
    {
      const am = manager();
      am.retain();
      const seen = watch(am);
      am.update();
      await untilReading(am);
      am.checkUpdate();
      am.update();
      am.update();
      am.downloadFailedAssets();
      assertEq(seen.length, 0, 'no event while the manifest is read');
      assertEq(am.getState(), S.DOWNLOADING_MANIFEST);
      await waitFor(() => count(seen, C.FAILED), 60, 'the update asked for meanwhile');
      await settle(0.1);
      assertEq(seen, expectedFailed, 'the events come once');
      am.release();
    }

    // --- the last script reference dropped while the manifest is read: the
    // manager keeps itself alive as for a transfer and ends its update once
    {
      const am = manager();
      am.retain();
      const seen = watch(am);
      am.update();
      await untilReading(am);
      am.release();
      await waitFor(() => count(seen, C.FAILED), 60, 'the update of a released manager');
      await settle(0.1);
      assertEq(seen, expectedFailed, 'the events come once');
    }

    // --- listeners that ask again and drop the last reference from inside
    // an event: [what, request, the event it acts on, the events seen]
    const rows = [
      ['on the new version found', 'checkUpdate', (code) => code === C.NEW_VERSION,
       [[C.NEW_VERSION, ''], [C.NEW_VERSION, '']]],
      ['in the middle of a frame\'s assets', 'update', (code, n) => n === 5, expectedFailed],
      ['on the last event', 'update', (code) => code === C.FAILED, expectedFailed.concat([[C.NEW_VERSION, '']])],
    ];
    for (const [what, request, when, expected] of rows) {
      const am = manager();
      am.retain();
      let dropped = false;
      const seen = watch(am, (code, n) => {
        if (dropped || !when(code, n)) return;
        dropped = true;
        am.checkUpdate();
        am.release();
      });
      am[request]();
      await waitFor(() => dropped && seen.length >= expected.length, 60, what);
      await settle(0.2);
      assertEq(seen.length, expected.length, what + ': the events');
      assertEq(seen, expected, what);
    }

    // --- a reset while managers read their manifests: one the script holds
    // and one only its steps hold; nothing reaches the old scripts
    __test.writeFile(writable + 'loose.manifest', JSON.stringify({ version: '1', remoteManifestUrl: storeUrl + 'big' }));
    const held = manager();
    held.retain();
    const loose = cc.AssetsManager.create(writable + 'loose.manifest', 'loose');
    loose.storage = writable + 'loose/';
    for (const am of [held, loose]) {
      watch(am, () => __test.fail('an asset event reached a script of the old VM'));
      am.update();
    }
    await untilReading(held);
    __restartVM();
    return;
  }
  // The new VM: the readers of the old one have ended unseen.
  await settle(1.0);
  __test.gc();
  __test.takeReportedErrors();
});
