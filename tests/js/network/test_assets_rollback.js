// The asset manager against a hostile update server: a remote version older
// than (or equal to) the bundled one is not applied and, across a restart,
// removes nothing; the writable folder itself is refused as the storage;
// asset names that would replace the manager's own manifests are refused; a
// bundled version newer than the downloaded one removes only the files the
// old update fetched; a long list of assets is worked through over frames.
require('network/net_util.js');

const C = { NO_LOCAL: 0, DOWNLOAD_MANIFEST: 1, PARSE_MANIFEST: 2, NEW_VERSION: 3, UP_TO_DATE: 4, PROGRESSION: 5,
            ASSET_UPDATED: 6, ERROR_UPDATING: 7, FINISHED: 8, FAILED: 9, DECOMPRESS: 10 };
const fu = cc.FileUtils.getInstance();
const director = cc.Director.getInstance();
const writable = fu.getWritablePath();
const ls = sys.localStorage;
if (__test.phase === 0) __test.stash('prefix', 'rb' + Date.now() + '/');
const prefix = __test.stash('prefix');
const storeUrl = NET.http + '/store/' + prefix;

const put = (name, text) => storePut(prefix + name, text);
function watch(am) {
  const seen = [];
  const listener = cc.EventListenerAssetsManager.create(am, function (e) {
    seen.push([e.getEventCode(), e.getAssetId(), director.getTotalFrames()]);
  });
  director.getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
  return seen;
}
const codes = (seen) => seen.map((e) => e[0]);
async function run(am, what) {
  const seen = watch(am);
  am.update();
  await waitFor(() => seen.some((e) => [C.UP_TO_DATE, C.FINISHED, C.FAILED, C.PARSE_MANIFEST, C.NO_LOCAL,
                                       C.DOWNLOAD_MANIFEST].indexOf(e[0]) >= 0), 30, what);
  await settle(0.05);
  return seen;
}
function bundled(name, version, extra) {
  __test.writeFile(writable + name, JSON.stringify(Object.assign({
    version: version, packageUrl: storeUrl, remoteManifestUrl: storeUrl + name + '.remote', assets: {} }, extra || {})));
  return writable + name;
}

runTest(async function () {
  director.runWithScene(cc.Scene.create());
  await runFrames(2);
  const storage = writable + 'rollback/';

  if (__test.phase === 0) {
    ls.setItem('save', 'the player\'s save');
    await put('a.txt', 'asset A of 1.0.0');
    await put('main.js', 'cc.log("old scripts");');
    // --- versions older than or equal to the bundled or installed one
    const rows = [
      // [what, bundled version, remote version, expected codes]
      ['older than bundled', '2.0.0', '1.0.0', [C.UP_TO_DATE]],
      ['equal to bundled', '2.0.0', '2.0.0', [C.UP_TO_DATE]],
      ['older by a numeric part', '1.10', '1.9', [C.UP_TO_DATE]],
      ['newer is applied', '1.0', '1.0.1', [C.ASSET_UPDATED, C.PROGRESSION, C.ASSET_UPDATED, C.PROGRESSION, C.FINISHED]],
    ];
    let n = 0;
    for (const [what, mine, theirs, expected] of rows) {
      const name = 'v' + (++n) + '.manifest';
      await put(name + '.remote', JSON.stringify({ version: theirs, packageUrl: storeUrl,
                                                   assets: { 'a.txt': { md5: '' }, 'main.js': { md5: '' } } }));
      __test.takeLog();
      const am = cc.AssetsManager.create(bundled(name, mine), 'v' + n);
      const seen = await run(am, what);
      assertEq(codes(seen), expected, what);
      const log = __test.takeLog();
      if (expected[0] === C.UP_TO_DATE) {
        assert(!fu.isFileExist(writable + 'v' + n + '/main.js') && !fu.isFileExist(writable + 'v' + n + '/project.manifest'),
               what + ': nothing is written');
        if (what.startsWith('older'))
          assert(log.some((l) => /^AssetsManagerEx: the remote version .* is older than the installed .*; not applied$/.test(l)), what);
      }
      assert(log.some((l) => /^AssetsManagerEx: http:\/\/127\.0\.0\.1:\d+\/.* is fetched over plain http/.test(l)),
             what + ': plain http is told');
    }

    // --- the rollback: bundled 2.0.0 with its storage holding the game's
    // files; a remote 1.0.0 changes nothing now or at the next start
    fu.createDirectory(storage);
    __test.writeFile(storage + 'mine.txt', 'the game\'s own file');
    await put('rb.manifest.remote', JSON.stringify({ version: '1.0.0', packageUrl: storeUrl, assets: { 'main.js': { md5: '' } } }));
    const am = cc.AssetsManager.create(bundled('rb.manifest', '2.0.0'), 'rollback');
    assertEq(codes(await run(am, 'the rollback')), [C.UP_TO_DATE]);
    assert(!fu.isFileExist(storage + 'project.manifest') && !fu.isFileExist(storage + 'main.js'), 'the rollback is not installed');
    __restartVM();
    return;
  }

  // phase 1: the next start
  const again = cc.AssetsManager.create(writable + 'rb.manifest', 'rollback');
  assertEq(again.getLocalManifest().getVersion(), '2.0.0');
  assertEq(__test.readFile(storage + 'mine.txt'), 'the game\'s own file', 'the storage folder is kept');
  assertEq(ls.getItem('save'), 'the player\'s save', 'the save is kept');
  assert(fu.isFileExist(writable + 'jsb.sqlite'), 'the store is in place');

  // --- a downloaded 1.0.0 (left by an earlier version) under a bundled
  // 2.0.0: only the files it lists go, the folder and the rest stay
  const old = writable + 'old/';
  fu.createDirectory(old + 'x/y');
  __test.writeFile(old + 'x/y/fetched.txt', 'fetched by 1.0.0');
  __test.writeFile(old + 'fetched.js', 'fetched by 1.0.0');
  __test.writeFile(old + 'mine.txt', 'not from the update');
  __test.writeFile(old + 'project.manifest', JSON.stringify({ version: '1.0.0',
    assets: { 'x/y/fetched.txt': { md5: '' }, 'fetched.js': { md5: '' } } }));
  const fresh = cc.AssetsManager.create(bundled('old.manifest', '2.0.0'), 'old');
  assertEq(fresh.getLocalManifest().getVersion(), '2.0.0');
  assertEq([fu.isFileExist(old + 'x/y/fetched.txt'), fu.isFileExist(old + 'fetched.js'), fu.isDirectoryExist(old + 'x'),
            fu.isFileExist(old + 'project.manifest'), __test.readFile(old + 'mine.txt')],
           [false, false, false, false, 'not from the update'], 'only the update\'s own files go');

  // --- the writable folder itself, under any spelling, is refused
  for (const bad of ['', '.', './', '/', './.', writable, writable.replace(/\/$/, ''), writable + '.', writable + './']) {
    __test.takeLog();
    const m = cc.AssetsManager.create(writable + 'rb.manifest', bad);
    assertEq(m.getStoragePath(), '', JSON.stringify(bad));
    assertEq(codes(await run(m, bad)), [C.NO_LOCAL], JSON.stringify(bad));
    assert(__test.takeLog().some((l) => /storage path .* refused/.test(l)), JSON.stringify(bad) + ' is logged');
  }
  assertEq(ls.getItem('save'), 'the player\'s save', 'the save is still kept');

  // --- asset names that would replace the manager's own manifests
  for (const key of ['project.manifest', 'project.manifest.temp', 'project.manifest.remote', 'version.manifest']) {
    const name = 'own' + key.replace(/\W/g, '') + '.manifest';
    await put(name + '.remote', JSON.stringify({ version: '3', packageUrl: storeUrl, assets: { [key]: { md5: '' } } }));
    const m = cc.AssetsManager.create(bundled(name, '2'), 'own');
    assertEq(codes(await run(m, key)), [C.PARSE_MANIFEST], key);
  }

  // --- thousands of assets that need no transfer are spread over frames
  const assets = {};
  for (let i = 0; i < 3000; i++) assets['packed/' + i + '.zip'] = { md5: '', compressed: true };
  await put('many.manifest.remote', JSON.stringify({ version: '9', packageUrl: storeUrl, assets: assets }));
  const many = cc.AssetsManager.create(bundled('many.manifest', '1'), 'many');
  const seen = await run(many, 'many assets');
  const decompress = seen.filter((e) => e[0] === C.DECOMPRESS);
  assertEq(decompress.length, 3000);
  const perFrame = {};
  for (const e of decompress) perFrame[e[2]] = (perFrame[e[2]] || 0) + 1;
  const most = Math.max.apply(null, Object.values(perFrame));
  assert(most <= 256 && Object.keys(perFrame).length >= 12, 'at most 256 assets a frame (' + most + ' in ' +
         Object.keys(perFrame).length + ' frames)');
  assertEq(codes(seen).pop(), C.FAILED);
  __test.takeReportedErrors();
});
