// README's examples of what the log says about a missing or unusable
// resource, and about a name that is not there, are what the program prints:
// each example line of README's list of log lines is turned into a pattern
// (DIR, ... stands for the search path, FULL PATH for the file found, a
// trailing ... for the reason's rest) and matched against the line the same
// call logs here.
const SRC = __test.env('LV_TEST_SOURCE_DIR');
const readme = __test.readFile(SRC + '/../README.md');
assert(readme, 'README.md is read');
// The example lines of README's item that starts so.
function examplesOf(start) {
  const item = readme.split('\n- ').find((t) => t.startsWith(start));
  assert(item, 'README lists what the log says: ' + start);
  return (item.replace(/\s*\n\s*/g, ' ').match(/`[^`]+`/g) || []).map((e) => e.slice(1, -1))
    .filter((e) => /^[a-z][a-z ]* "/.test(e));
}
const examples = examplesOf('a resource that cannot be found or decoded');

const esc = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
let searched = cc.FileUtils.getInstance().getSearchPaths().join(', ');
function pattern(example) {
  return new RegExp('^' + esc(example).replace(esc('DIR, ...'), esc(searched)).replace(esc('FULL PATH'), '/.+')
    .replace(/ \\\.\\\.\\\.$/, ' .+') + '$');
}

// [README's example, what the game does to get that line]: the paths of
// README's unusable files stand for test files of the same kind.
const calls = [
  ['image "res/playr.png" not found (searched DIR, ...)', () => cc.Sprite.create('res/playr.png')],
  ['tile map "res/level.tmx" not found (searched DIR, ...)', () => cc.TMXTiledMap.create('res/level.tmx')],
  // A folder on the search path named where a sound was asked for (a new
  // sound id comes back all the same).
  ['sound "res/click.wav" (FULL PATH) is not a regular file (a directory)',
   () => (cc.AudioEngine.getInstance().playEffect('messages'), null), ['res/click.wav', 'messages']],
  ['image "res/bad.png" (FULL PATH) cannot be decoded ...', () => cc.Sprite.create('sprites/fixtures/notimage.png'),
   ['res/bad.png', 'sprites/fixtures/notimage.png']],
  ['tile map "res/level.tmx" (FULL PATH) has an external tileset ...',
   () => cc.TMXTiledMap.create('tilemaps/fixtures/broken/external_tileset.tmx'),
   ['res/level.tmx', 'tilemaps/fixtures/broken/external_tileset.tmx']],
];
assertEq(examples, calls.map((c) => c[0]), 'README\'s examples are the ones checked here');

__test.takeLog();
for (const [example, act, rename] of calls) {
  assertEq(act(), null, example + ': nothing made');
  const expected = rename ? example.replace(rename[0], rename[1]) : example;
  const log = __test.takeLog();
  assertEq(log.filter((l) => pattern(expected).test(l)).length, 1, example + ': the program says it, in ' + JSON.stringify(log));
}

// --- names that are not there, asked of the guide's files (its sprite sheet,
// armature, map and skeleton) the way README's examples ask
cc.FileUtils.getInstance().addSearchPath(SRC + '/js/docs/fixtures', true);
searched = cc.FileUtils.getInstance().getSearchPaths().join(', ');
cc.SpriteFrameCache.getInstance().addSpriteFrames('res/sheet.plist');
ccs.ArmatureDataManager.getInstance().addArmatureFileInfo('res/knight.json');
const knight = ccs.Armature.create('knight');
const map = cc.TMXTiledMap.create('res/level.tmx');
assert(knight.getBone('sword') && map, 'the guide\'s files are read');
// [README's example, what the game does to get that line, its result]
const slips = [
  ['sprite frame "hero_1" is not in the sprite frame cache (did you mean "hero_1.png"? its frames: "coin.png", "hero_1.png" and "hero_2.png")',
   () => cc.Sprite.createWithSpriteFrameName('hero_1'), null],
  ['armature "knigth" is not loaded (did you mean "knight"? armatures loaded: "knight")',
   () => ccs.Armature.create('knigth').getBone('sword'), null],
  ['armature "knight" has no movement "run" (its movements: "idle" and "attack")',
   () => knight.getAnimation().play('run'), undefined],
  ['tile map "res/level.tmx" has no layer "Ground" (did you mean "ground"? its layers: "ground")',
   () => map.getLayer('Ground'), null],
  ['image "hero_1.png" not found (searched DIR, ...); a sprite frame of that name is loaded: pass texture type 1 to show it',
   () => ccui.ImageView.create('hero_1.png').getContentSize().width, 0],
  ['skeleton "res/npc.json" not found (searched DIR, ...)',
   () => sp.SkeletonAnimation.create('res/nobody.json', 'res/npc.atlas.json'), null, ['res/npc.json', 'res/nobody.json']],
  ['skeleton atlas "res/npc.atlas" not found (searched DIR, ...); did you mean "res/npc.atlas.json"?',
   () => sp.SkeletonAnimation.create('res/npc.json', 'res/npc.atlas'), null],
];
assertEq(examplesOf('a name the game asked for that is not there'), slips.map((c) => c[0]),
         'README\'s examples are the ones checked here');
__test.takeLog();
for (const [example, act, result, rename] of slips) {
  const expected = rename ? example.replace(rename[0], rename[1]) : example;
  assertEq(act(), result, example + ': the result');
  const log = __test.takeLog();
  assertEq(log.filter((l) => pattern(expected).test(l)).length, 1, example + ': the program says it, in ' + JSON.stringify(log));
}
