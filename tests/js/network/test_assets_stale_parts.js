// Part files an earlier run of an update left in the storage (made here by
// hand, as a killed process leaves them) are removed when the update next
// runs: the parts of its assets ("<key>.download.<n>.tmp", "<key>.download")
// and of the manager's own files; every other file stays, an asset whose
// name looks like a part included. A part file another manager of the
// process is writing now stays, and its download completes.
require('network/net_util.js');
require('network/assets_parts_util.js');

const { fu, C, put, manager, filesUnder } = PARTS;
const writable = fu.getWritablePath();
const prefix = 'parts' + Date.now() + '/';
const pkg = NET.http + '/store/' + prefix;

runTest(async function () {
  cc.Director.getInstance().runWithScene(cc.Scene.create());
  await runFrames(2);

  // --- leftovers of a killed update, and files that are not its parts
  {
    const assets = {};
    for (const [key, text] of [['art/res/cards/art_2.png', 'card art 2'], ['a.txt', 'asset a'],
                               ['docs/readme', 'readme'], ['docs/readme.download', 'an asset so named']])
      assets[key] = { md5: await put(prefix + 'one/', key, text) };
    const remote = { version: '2', packageUrl: pkg + 'one/', remoteManifestUrl: pkg + 'one/project.manifest',
                     remoteVersionUrl: pkg + 'one/version.manifest', assets: assets };
    await put(prefix + 'one/', 'project.manifest', JSON.stringify(remote));
    await put(prefix + 'one/', 'version.manifest', JSON.stringify({ version: '2' }));
    __test.writeFile(writable + 'one.manifest', JSON.stringify(Object.assign({}, remote, { version: '1', assets: {} })));
    const storage = writable + 'one/';
    const stale = ['art/res/cards/art_2.png.download.10.tmp', 'art/res/cards/art_2.png.download.11.tmp',
                   'art/res/cards/art_2.png.download', 'a.txt.download.3.tmp', 'docs/readme.download.9.tmp',
                   'version.manifest.4.tmp', 'project.manifest.remote.5.tmp', 'project.manifest.download',
                   'project.manifest.temp.download'];
    const kept = ['art/res/cards/notes.download.7.tmp',      // no asset of that name
                  'art/res/cards/art_2.png.download.tmp',    // no number
                  'art/res/cards/art_2.png.download.1x.tmp', // not a number
                  'art/res/cards/art_2.png.download.12.tmp.bak',
                  'art/res/cards/art_2.png.10.tmp',          // not the manager's name
                  'other/a.txt.download.3.tmp',              // another folder
                  'a.txt.part', 'save.dat', 'version.manifest.tmp'];
    for (const f of stale.concat(kept)) __test.writeFile(storage + f, 'left ' + f);
    const m = manager(writable + 'one.manifest', 'one');
    __test.takeLog();
    m.am.update();
    await waitFor(() => m.codes.indexOf(C.FINISHED) >= 0 || m.codes.indexOf(C.FAILED) >= 0, 15, 'the update');
    assertEq(m.codes.filter((c) => c === C.ERROR_UPDATING || c === C.FAILED), [], 'every asset arrived right');
    const files = filesUnder(storage);
    for (const f of stale) assert(files.indexOf(f) < 0, 'the stale part ' + f + ' is removed');
    for (const f of kept) assertEq(__test.readFile(storage + f), 'left ' + f, f + ' is kept');
    assertEq(__test.readFile(storage + 'art/res/cards/art_2.png'), 'card art 2');
    assertEq(__test.readFile(storage + 'docs/readme.download'), 'an asset so named');
    const removed = __test.takeLog().filter((l) => /removed \d+ part file\(s\) an earlier update left/.test(l));
    assertEq(removed.map((l) => l.replace(/.*removed (\d+) part.*/, '$1')), ['4', '5'],
             'said once for the version file\'s read (the manager\'s own), once for the manifest\'s (the rest)');
    m.am.release();
  }

  // --- another manager of the process is downloading into the same storage
  {
    const slowText = 'a slow asset';
    const slowMd5 = await put(prefix + 'two/', 'slow.bin', slowText, 4000);
    const fastMd5 = await put(prefix + 'two/', 'fast.txt', 'fast');
    const remote = { version: '2', packageUrl: pkg + 'two/', remoteManifestUrl: pkg + 'two/project.manifest',
                     assets: { 'slow.bin': { md5: slowMd5 }, 'fast.txt': { md5: fastMd5 } } };
    await put(prefix + 'two/', 'project.manifest', JSON.stringify(remote));
    // B fetches both; A has slow.bin already (same MD5), so fetches only fast.txt.
    __test.writeFile(writable + 'b.manifest', JSON.stringify(Object.assign({}, remote, { version: '1', assets: {} })));
    __test.writeFile(writable + 'a.manifest',
                     JSON.stringify(Object.assign({}, remote, { version: '1', assets: { 'slow.bin': { md5: slowMd5 } } })));
    const storage = writable + 'two/';
    const b = manager(writable + 'b.manifest', 'two');
    b.am.update();
    const bParts = () => filesUnder(storage).filter((f) => /^slow\.bin\.download\.\d+\.tmp$/.test(f));
    await waitFor(() => bParts().length === 1, 10, 'B\'s transfer of slow.bin under way');
    const part = bParts()[0];
    const a = manager(writable + 'a.manifest', 'two');
    a.am.update();
    await waitFor(() => a.codes.indexOf(C.FINISHED) >= 0, 10, 'A\'s update');
    assertEq(bParts(), [part], 'B\'s part file is left alone');
    await waitFor(() => b.codes.indexOf(C.FINISHED) >= 0 || b.codes.indexOf(C.FAILED) >= 0, 15, 'B\'s update');
    assertEq(b.codes.filter((c) => c === C.ERROR_UPDATING || c === C.FAILED), [], 'B\'s download completes');
    assertEq(__test.readFile(storage + 'slow.bin'), slowText);
    assertEq(filesUnder(storage).filter((f) => /\.download/.test(f)), [], 'no part file left');
    a.am.release();
    b.am.release();
  }
});
