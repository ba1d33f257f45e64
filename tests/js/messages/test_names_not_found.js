// A name the game asks for that is not there (a sprite frame, an armature, a
// movement, a map's layer, a skeleton's files, an image that is a frame) gives
// what it always gave and logs one line, once per name however often it is
// asked, in every form of the call that needs it to draw or play: the name
// asked for, the nearest name there is (case, extension, folder or a few
// letters off) and the first names there are. Names that are there log
// nothing, and so does a lookup whose null answer the game tests
// (SpriteFrameCache.getSpriteFrame).
const searched = cc.FileUtils.getInstance().getSearchPaths().join(', ');
const frames = cc.SpriteFrameCache.getInstance();
const armatures = ccs.ArmatureDataManager.getInstance();

// [what the game does, its result as the script sees it, the lines logged]
function check(rows) {
  for (const [what, act, expected, lines] of rows) {
    __test.takeLog();
    // Asked three times, as a game asking every frame would.
    for (let i = 0; i < 3; ++i) assertEq(act(), expected, what + ': the result is unchanged');
    assertEq(__test.takeLog(), lines, what + ': the log');
  }
}

// --- before anything is loaded
check([
  ['a frame of an empty cache', () => cc.Sprite.createWithSpriteFrameName('hero_1.png'), null,
   ['sprite frame "hero_1.png" is not in the sprite frame cache (it is empty)']],
  ['an armature with none loaded', () => ccs.Armature.create('walker').getName(), 'walker',
   ['armature "walker" is not loaded (no armature is loaded: addArmatureFileInfo loads an armature file)']],
]);

frames.addSpriteFrames('sprites/fixtures/sheet.plist');       // hero_1.png, hero_2.png, coin.png
armatures.addArmatureFileInfo('studio/fixtures/walker.json');  // walker, mini, holder
const walker = ccs.Armature.create('walker');                 // its movements: wave, still, curves
let unloaded = null;                                          // made from a name never loaded, below
const map = cc.TMXTiledMap.create('tilemaps/fixtures/map_csv.tmx');  // layers ground, top; objects spawns
__test.takeLog();

const sheetFrames = 'its frames: "coin.png", "hero_1.png" and "hero_2.png"';
const noFrame = (name, hint) => 'sprite frame "' + name + '" is not in the sprite frame cache (' + hint + ')';
const walkerMovements = 'its movements: "wave", "still" and "curves"';
const current = () => walker.getAnimation().getCurrentMovementID();
const mapLayers = 'its layers: "ground" and "top"';

// --- sprite frames: every call that needs a frame by name to draw it
check([
  ['createWithSpriteFrameName, no extension', () => cc.Sprite.createWithSpriteFrameName('coin'), null,
   [noFrame('coin', 'did you mean "coin.png"? ' + sheetFrames)]],
  ['ccui.Scale9Sprite.initWithSpriteFrameName, another case',
   () => new ccui.Scale9Sprite().initWithSpriteFrameName('Hero_1.png'), false,
   [noFrame('Hero_1.png', 'did you mean "hero_1.png"? ' + sheetFrames)]],
  ['initWithSpriteFrameName, one letter off (the first of two)', () => new cc.Sprite().initWithSpriteFrameName('hero_3.png'),
   false, [noFrame('hero_3.png', 'did you mean "hero_1.png"? ' + sheetFrames)]],
  ['setSpriteFrame by name, with a folder', () => new cc.Sprite().setSpriteFrame('res/coin.png'), undefined,
   [noFrame('res/coin.png', 'did you mean "coin.png"? ' + sheetFrames)]],
  ['cc.PhysicsSprite.createWithSpriteFrameName, letters swapped', () => cc.PhysicsSprite.createWithSpriteFrameName('cion.png'),
   null, [noFrame('cion.png', 'did you mean "coin.png"? ' + sheetFrames)]],
  ['ccui.Scale9Sprite.createWithSpriteFrameName, nothing near', () => ccui.Scale9Sprite.createWithSpriteFrameName('potion.png'),
   null, [noFrame('potion.png', sheetFrames)]],
  ['ccs.Skin.createWithSpriteFrameName', () => ccs.Skin.createWithSpriteFrameName('#coin.png'), null,
   [noFrame('#coin.png', 'did you mean "coin.png"? ' + sheetFrames)]],
  ['an image view of a frame, texture type 1', () => ccui.ImageView.create('hero_2', 1).getContentSize(),
   { width: 0, height: 0 }, [noFrame('hero_2', 'did you mean "hero_2.png"? ' + sheetFrames)]],
]);

// --- a lookup whose null answer the game tests says nothing: an animation's
// frames collected until the answer is null, near names or not
check([
  ['SpriteFrameCache.getSpriteFrame, another case', () => frames.getSpriteFrame('Hero_1.png'), null, []],
  ['SpriteFrameCache.getSpriteFrame, one past the last', () => frames.getSpriteFrame('hero_4.png'), null, []],
  ['frames collected until null', () => {
     const found = [];
     for (let i = 1, f; (f = frames.getSpriteFrame('hero_' + i + '.png')); ++i) found.push(f);
     return found.length;
   }, 2, []],
]);
// The same name asked for by a call that draws it still has its line.
check([
  ['setSpriteFrame by name, one past the last', () => new cc.Sprite().setSpriteFrame('hero_4.png'), undefined,
   [noFrame('hero_4.png', 'did you mean "hero_1.png"? ' + sheetFrames)]],
]);

// --- the texture type that shows a name: a frame loaded as a file, a file as a frame
check([
  ['ccui.ImageView.create of a frame', () => ccui.ImageView.create('hero_1.png').getContentSize(), { width: 0, height: 0 },
   ['image "hero_1.png" not found (searched ' + searched + '); a sprite frame of that name is loaded: pass texture type 1 to show it']],
  ['ccui.Button.create of a frame', () => ccui.Button.create('coin.png').getContentSize(), { width: 0, height: 0 },
   ['image "coin.png" not found (searched ' + searched + '); a sprite frame of that name is loaded: pass texture type 1 to show it']],
  ['ccui.CheckBox.loadTextureBackGround of a frame', () => ccui.CheckBox.create().loadTextureBackGround('hero_2.png'),
   undefined,
   ['image "hero_2.png" not found (searched ' + searched + '); a sprite frame of that name is loaded: pass texture type 1 to show it']],
  ['an image view of a file, texture type 1', () => ccui.ImageView.create('sprites/fixtures/red4x3.png', 1).getContentSize(),
   { width: 0, height: 0 },
   [noFrame('sprites/fixtures/red4x3.png', sheetFrames) + '; an image file of that name is there: pass texture type 0 to show it']],
]);

// --- armatures: every way one is made by name
check([
  ['ccs.Armature.create, a letter left out', () => (unloaded = ccs.Armature.create('walkr')).getName(), 'walkr',
   ['armature "walkr" is not loaded (did you mean "walker"? armatures loaded: "holder", "mini" and "walker")']],
  ['Armature.init, another case', () => new ccs.Armature().init('Mini'), true,
   ['armature "Mini" is not loaded (did you mean "mini"? armatures loaded: "holder", "mini" and "walker")']],
  ['ccs.Armature.create with a parent bone, nothing near', () => ccs.Armature.create('hero', ccs.Bone.create('b')).getName(),
   'hero', ['armature "hero" is not loaded (armatures loaded: "holder", "mini" and "walker")']],
]);

// --- movements: by name, by index, in lists, on an armature without any
check([
  ['play, a letter left out', () => (walker.getAnimation().play('wav'), current()), '',
   ['armature "walker" has no movement "wav" (did you mean "wave"? ' + walkerMovements + ')']],
  ['play, nothing near', () => (walker.getAnimation().play('run'), current()), '',
   ['armature "walker" has no movement "run" (' + walkerMovements + ')']],
  ['playWithIndex past the end', () => (walker.getAnimation().playWithIndex(5), current()), '',
   ['armature "walker" has no movement of index 5 (' + walkerMovements + ')']],
  ['playWithIndex below 0', () => (walker.getAnimation().playWithIndex(-1), current()), '',
   ['armature "walker" has no movement of index -1 (' + walkerMovements + ')']],
  ['playWithNames, a name the list reaches later', () => (walker.getAnimation().playWithNames(['wave', 'jump'], -1, false), current()),
   'wave', ['armature "walker" has no movement "jump" (' + walkerMovements + ')']],
  ['playWithIndexes, an index past the end', () => (walker.getAnimation().playWithIndexes([1, 7], -1, false), current()),
   'still', ['armature "walker" has no movement of index 7 (' + walkerMovements + ')']],
  ['an armature that was not loaded', () => (unloaded.getAnimation().play('wave'), unloaded.getAnimation().getCurrentMovementID()),
   '', ['armature "walkr" has no movement "wave" (it has no movements)']],
]);

// --- map layers
check([
  ['getLayer, another case', () => map.getLayer('Ground'), null,
   ['tile map "tilemaps/fixtures/map_csv.tmx" has no layer "Ground" (did you mean "ground"? ' + mapLayers + ')']],
  ['getLayer of an object group', () => map.getLayer('spawns'), null,
   ['tile map "tilemaps/fixtures/map_csv.tmx" has no layer "spawns" ("spawns" is an object group: getObjectGroup reads it; ' +
    mapLayers + ')']],
  ['getLayer of a map made from text', () => cc.TMXTiledMap.createWithXML(__test.readFile(
     __test.env('LV_TEST_SOURCE_DIR') + '/js/tilemaps/fixtures/map_csv.tmx'), 'tilemaps/fixtures/').getLayer('tops'), null,
   ['tile map has no layer "tops" (did you mean "top"? ' + mapLayers + ')']],
]);

// --- a skeleton's files: each one missing is named with where it was looked for
const skeletonFiles = 'spine/fixtures/hero.json';
check([
  ['both files missing', () => sp.SkeletonAnimation.create('res/hero.json', 'res/hero.atlas'), null,
   ['skeleton "res/hero.json" not found (searched ' + searched + ')',
    'skeleton atlas "res/hero.atlas" not found (searched ' + searched + ')']],
  ['an atlas named without its ".json"', () => sp.Skeleton.create(skeletonFiles, 'spine/fixtures/hero.atlas'), null,
   ['skeleton atlas "spine/fixtures/hero.atlas" not found (searched ' + searched +
    '); did you mean "spine/fixtures/hero.atlas.json"?']],
]);

// --- names that are there say nothing
__test.takeLog();
assert(cc.Sprite.createWithSpriteFrameName('coin.png'), 'a frame that is there');
assert(frames.getSpriteFrame('hero_1.png'), 'got from the cache');
assertEq(ccui.ImageView.create('hero_1.png', 1).getContentSize(), { width: 16, height: 24 });
assertEq(ccui.ImageView.create('sprites/fixtures/red4x3.png').getContentSize(), { width: 4, height: 3 });
assert(ccs.Armature.create('mini').getBoneDic(), 'an armature that is loaded');
walker.getAnimation().play('curves');
assertEq(current(), 'curves');
walker.getAnimation().playWithIndex(0);
assertEq(current(), 'wave');
assert(map.getLayer('ground'), 'a layer that is there');
assert(sp.SkeletonAnimation.create(skeletonFiles, 'spine/fixtures/hero.atlas.json'), 'a skeleton whose files are there');
assertEq(__test.takeLog(), [], 'nothing logged for names that are there');

// --- lines stay short and their names bounded, whatever the game asks
{
  // A cache of thousands of frames: the first names in order and how many more.
  const frame = frames.getSpriteFrame('coin.png');
  for (let i = 0; i < 30000; ++i) frames.addSpriteFrame(frame, 'tile_' + String(i).padStart(5, '0') + '.png');
  __test.takeLog();
  assertEq(cc.Sprite.createWithSpriteFrameName('tile_.png'), null);
  assertEq(__test.takeLog(), [noFrame('tile_.png', 'its frames: "coin.png", "hero_1.png", "hero_2.png", "tile_00000.png", ' +
    '"tile_00001.png", "tile_00002.png", "tile_00003.png", "tile_00004.png" and 29995 more')]);
  // Near names among them all, and after some are taken out.
  assertEq(cc.Sprite.createWithSpriteFrameName('tile_3000.png'), null);
  frames.removeSpriteFrameByName('tile_00000.png');
  assertEq(cc.Sprite.createWithSpriteFrameName('tile_0000.png'), null);
  assertEq(__test.takeLog(), [
    noFrame('tile_3000.png', 'did you mean "tile_03000.png"? its frames: "coin.png", "hero_1.png", "hero_2.png", ' +
      '"tile_00000.png", "tile_00001.png", "tile_00002.png", "tile_00003.png", "tile_00004.png" and 29995 more'),
    noFrame('tile_0000.png', 'did you mean "tile_00001.png"? its frames: "coin.png", "hero_1.png", "hero_2.png", ' +
      '"tile_00001.png", "tile_00002.png", "tile_00003.png", "tile_00004.png", "tile_00005.png" and 29994 more')]);
  // A long name is cut in the line.
  const long = 'x'.repeat(5000);
  assertEq(cc.Sprite.createWithSpriteFrameName(long), null);
  const [line] = __test.takeLog();
  assert(line.startsWith('sprite frame "' + 'x'.repeat(200) + '..." is not in'), line.slice(0, 240));
  assert(line.length < 600, 'a line of ' + line.length + ' bytes');
  // A game that makes up a new name every frame is told about the first few
  // thousand, then once that the rest are not named.
  frames.removeSpriteFrames();
  for (let i = 0; i < 5000; ++i) cc.Sprite.createWithSpriteFrameName('made_up_' + i);
  const log = __test.takeLog();
  assertEq(log[log.length - 1], '(too many names not found: the rest are not named)');
  assert(log.length < 4100, log.length + ' lines');
}
