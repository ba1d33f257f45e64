// The second run of assets_killed.sh, a normal start after the first was
// killed mid-download: the update completes with every checksum right and
// the part file the killed run left is gone; the game's own file stays.
require('network/net_util.js');
require('network/assets_parts_util.js');

const { fu, C, put, manager, filesUnder } = PARTS;
const writable = fu.getWritablePath();

runTest(async function () {
  cc.Director.getInstance().runWithScene(cc.Scene.create());
  await runFrames(2);
  const left = __test.readFile(writable + 'kill-me');
  assert(left && fu.isFileExist(writable + 'update/' + left), 'the killed run left its part file: ' + left);
  const prefix = __test.readFile(writable + 'prefix.txt');
  await put(prefix, 'art/res/cards/art_2.png', 'card art 2');  // served at once now
  const m = manager(writable + 'killed.manifest', 'update');
  m.am.update();
  await waitFor(() => m.codes.indexOf(C.FINISHED) >= 0 || m.codes.indexOf(C.FAILED) >= 0, 15, 'the update');
  assertEq(m.codes.filter((c) => c === C.ERROR_UPDATING || c === C.FAILED), [], 'every checksum right');
  assertEq(__test.readFile(writable + 'update/art/res/cards/art_2.png'), 'card art 2');
  assertEq(filesUnder(writable + 'update/').filter((f) => /\.download|\.tmp$/.test(f)), [], 'no part file left');
  assertEq(__test.readFile(writable + 'update/save.dat'), 'the game\'s own file');
  m.am.release();
});
