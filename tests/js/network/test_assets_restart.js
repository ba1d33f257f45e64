// Asset managers of a game that restarts: one mid-update, one whose remote
// manifest is still arriving. After the restart the old managers make no
// request and write nothing (no asset, no manifest, no part file), and a
// manager of the new game installs its own version over the same storage,
// which then holds the new game's version and files only.
require('network/net_util.js');

const C = { ASSET_UPDATED: 6, FINISHED: 8 };
const fu = cc.FileUtils.getInstance();
const writable = fu.getWritablePath();

// One row per old manager: how its package is served, and when the restart
// may come (`ready`, asked each frame of the first game).
const CASES = [
  { name: 'updating', assets: 120, assetMs: 15, manifestMs: 0,
    ready: async (row) => row.updated >= 5 },
  { name: 'manifest_arriving', assets: 40, assetMs: 0, manifestMs: 400,
    ready: async (row) => (await peerSeen(pkg(row, 2) + 'project.manifest')).length > 0 },
];
const NEW_ASSETS = 3;

// The run's store prefix, kept for the second game in a file.
const prefixFile = writable + 'assets_restart.prefix';
const prefix = __test.phase === 0 ? 'amrestart' + Date.now() + '/' : __test.readFile(prefixFile);
const pkg = (row, v) => prefix + row.name + '/v' + v + '/';
const storage = (row) => writable + prefix + row.name + '/';
const key = (i) => 'a' + i + '.txt';

// Serves version `v` of a row's package: `count` assets, each `assetMs` late.
async function publish(row, v, count, assetMs, manifestMs) {
  const assets = {};
  for (let i = 0; i < count; i++) {
    await storePut(pkg(row, v) + key(i) + '?serve_ms=' + assetMs, 'v' + v + ' ' + key(i));
    assets[key(i)] = { size: ('v' + v + ' ' + key(i)).length };
  }
  const url = NET.http + '/store/' + pkg(row, v);
  await storePut(pkg(row, v) + 'project.manifest?serve_ms=' + manifestMs,
                 JSON.stringify({ version: v + '.0', packageUrl: url, remoteManifestUrl: url + 'project.manifest', assets }));
  const local = writable + 'local' + v + '_' + row.name + '.manifest';
  __test.writeFile(local, JSON.stringify({ version: '1.0', remoteManifestUrl: url + 'project.manifest' }));
  return local;
}

function startUpdate(row, local) {
  const am = cc.AssetsManager.create(local, storage(row));
  am.retain();
  row.updated = 0;
  row.finished = false;
  const l = cc.EventListenerAssetsManager.create(am, (e) => {
    if (e.getEventCode() === C.ASSET_UPDATED) row.updated++;
    if (e.getEventCode() === C.FINISHED) row.finished = true;
  });
  cc.Director.getInstance().getEventDispatcher().addEventListenerWithFixedPriority(l, 1);
  am.update();
  return am;
}

// What the old package left in a row's storage: its assets (by content),
// and part files of transfers.
function oldFiles(row) {
  const assets = [], parts = [];
  for (let i = 0; i < row.assets; i++) {
    const f = storage(row) + key(i);
    if (__test.readFile(f) === 'v2 ' + key(i)) assets.push(key(i));
    if (fu.isFileExist(f + '.download')) parts.push(key(i) + '.download');
  }
  // A transfer's part file is "<key>.download.<n>.tmp".
  for (const name of __test.listDir(storage(row)) || [])
    if (/\.tmp$/.test(name) && name !== 'project.manifest.remote.tmp') parts.push(name);
  for (const own of ['project.manifest.download', 'project.manifest.remote.tmp'])
    if (fu.isFileExist(storage(row) + own)) parts.push(own);
  return { assets, parts };
}

if (__test.phase === 0) {
  runTest(async function () {
    __test.writeFile(prefixFile, prefix);
    cc.Director.getInstance().runWithScene(cc.Scene.create());
    await runFrames(2);
    const locals = [];
    for (const row of CASES) locals.push(await publish(row, 2, row.assets, row.assetMs, row.manifestMs));
    // One after the other, each caught where its row says.
    for (let i = 0; i < CASES.length; i++) {
      const row = CASES[i];
      startUpdate(row, locals[i]);
      const end = Date.now() + 20000;
      while (!(await row.ready(row))) {
        assert(Date.now() < end, row.name + ': timed out waiting for the moment of the restart');
        await netFrame();
      }
    }
    __restartVM();
  });
} else {
  runTest(async function () {
    cc.Director.getInstance().runWithScene(cc.Scene.create());
    // The old manifest has arrived, and what an old manager could still be
    // doing has had time to reach the peer.
    await settle(1.0);
    const before = [];
    for (const row of CASES) {
      before.push({ requests: await peerSeen(pkg(row, 2)), files: oldFiles(row) });
      assert(before[before.length - 1].requests.length < row.assets, row.name + ': the old update did not complete');
    }
    assertEq(before[1].requests, ['GET /store/' + pkg(CASES[1], 2) + 'project.manifest'],
             'the manifest that arrived after the restart was not acted on');
    // The new game updates the same storages to version 3.
    const managers = [];
    for (const row of CASES) managers.push(startUpdate(row, await publish(row, 3, NEW_ASSETS, 0, 0)));
    await waitFor(() => CASES.every((row) => row.finished), 20, 'the new game\'s updates');
    // Long enough for an old update to have run on to its end.
    await settle(3.0);
    for (let i = 0; i < CASES.length; i++) {
      const row = CASES[i];
      assertEq((await peerSeen(pkg(row, 2))).slice(before[i].requests.length), [],
               row.name + ': no request of the old update after the restart');
      const saved = JSON.parse(__test.readFile(storage(row) + 'project.manifest'));
      assertEq(saved.version, '3.0', row.name + ': the installed version is the new game\'s');
      assertEq(managers[i].getLocalManifest().getVersion(), '3.0');
      for (let k = 0; k < NEW_ASSETS; k++)
        assertEq(__test.readFile(storage(row) + key(k)), 'v3 ' + key(k), row.name + ': ' + key(k) + ' is the new game\'s');
      const after = oldFiles(row);
      assertEq(after.assets, before[i].files.assets.filter((k) => +k.slice(1, -4) >= NEW_ASSETS),
               row.name + ': no asset of the old update was written after the restart');
      assertEq(after.parts, [], row.name + ': no part file is left');
    }
  });
}
