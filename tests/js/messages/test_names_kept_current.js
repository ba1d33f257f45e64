// The lines about a name that is not there stay right while the names come
// and go: each container keeps the names it holds as they are added, taken
// out, purged or renamed, so the nearest name and the list are those held at
// the moment of the line (never a name taken out, always one added), and a
// restart starts from none of the old game's names. A lookup whose null the
// game tests logs nothing, whatever is held.
const frames = cc.SpriteFrameCache.getInstance();
const armatures = ccs.ArmatureDataManager.getInstance();
const noFrame = (name, hint) => 'sprite frame "' + name + '" is not in the sprite frame cache (' + hint + ')';
const missFrame = (name) => (cc.Sprite.createWithSpriteFrameName(name), __test.takeLog());
const mapFile = 'tilemaps/fixtures/map_csv.tmx';  // layers ground, top; objects spawns
const noLayer = (name, hint) => 'tile map "' + mapFile + '" has no layer "' + name + '" (' + hint + ')';

if (__test.phase === 0) {
  __test.takeLog();
  const frame = cc.SpriteFrame.create('sprites/fixtures/red4x3.png', { x: 0, y: 0, width: 4, height: 3 });

  // --- sprite frames: [what the game does, the name then asked for, the line]
  const frameRows = [
    ['frames added one by one', () => ['run_1.png', 'run_2.png'].forEach((n) => frames.addSpriteFrame(frame, n)),
     'run_3.png', noFrame('run_3.png', 'did you mean "run_1.png"? its frames: "run_1.png" and "run_2.png"')],
    ['the first taken out', () => frames.removeSpriteFrameByName('run_1.png'),
     'run_4.png', noFrame('run_4.png', 'did you mean "run_2.png"? its frames: "run_2.png"')],
    ['one added again over itself (one name, counted once)', () => frames.addSpriteFrame(frame, 'run_2.png'),
     'Run_2.png', noFrame('Run_2.png', 'did you mean "run_2.png"? its frames: "run_2.png"')],
    ['a sheet loaded', () => frames.addSpriteFrames('sprites/fixtures/sheet.plist'),
     'hero_3.png', noFrame('hero_3.png', 'did you mean "hero_1.png"? its frames: "coin.png", "hero_1.png", "hero_2.png" and "run_2.png"')],
    ['the sheet taken out', () => frames.removeSpriteFramesFromFile('sprites/fixtures/sheet.plist'),
     'hero_1', noFrame('hero_1', 'its frames: "run_2.png"')],
    ['frames added after the sheet left', () => frames.addSpriteFrame(frame, 'jump_1.png'),
     'jump_2.png', noFrame('jump_2.png', 'did you mean "jump_1.png"? its frames: "jump_1.png" and "run_2.png"')],
    ['the whole cache purged', () => frames.removeSpriteFrames(),
     'jump_1.png', noFrame('jump_1.png', 'it is empty')],
  ];
  for (const [what, change, asked, line] of frameRows) {
    change();
    __test.takeLog();
    assertEq(missFrame(asked), [line], what);
    // The lookups whose null the game tests say nothing, near names or not.
    assertEq(frames.getSpriteFrame(asked + 'x'), null, what);
    assertEq(__test.takeLog(), [], what + ': the silent lookups');
  }

  // Many frames added and taken out in turns: the line names the nearest
  // of those held at its moment.
  for (let i = 0; i < 2000; ++i) frames.addSpriteFrame(frame, 'walk_' + String(i).padStart(4, '0') + '.png');
  for (let i = 0; i < 2000; i += 2) frames.removeSpriteFrameByName('walk_' + String(i).padStart(4, '0') + '.png');
  __test.takeLog();
  assertEq(missFrame('walk_0000.png'), [noFrame('walk_0000.png', 'did you mean "walk_0001.png"? its frames: ' +
    '"walk_0001.png", "walk_0003.png", "walk_0005.png", "walk_0007.png", "walk_0009.png", "walk_0011.png", ' +
    '"walk_0013.png", "walk_0015.png" and 992 more')]);
  frames.removeSpriteFrames();

  // --- armatures loaded, then taken out with their file
  armatures.addArmatureFileInfo('studio/fixtures/walker.json');  // walker, mini, holder
  __test.takeLog();
  ccs.Armature.create('walkr');
  assertEq(__test.takeLog(), ['armature "walkr" is not loaded (did you mean "walker"? armatures loaded: "holder", "mini" and "walker")']);
  armatures.removeArmatureFileInfo('studio/fixtures/walker.json');
  ccs.Armature.create('minni');
  assertEq(__test.takeLog(), ['armature "minni" is not loaded (no armature is loaded: addArmatureFileInfo loads an armature file)']);
  armatures.addArmatureFileInfo('studio/fixtures/walker.json');

  // --- movements: those a script sets, and those added
  const walker = ccs.Armature.create('walker');  // its movements: wave, still, curves
  const data = walker.getAnimation().getAnimationData();
  __test.takeLog();
  data.movementNames = ['jump', 'wave'];
  walker.getAnimation().play('jummp');
  walker.getAnimation().play('stil');
  assertEq(__test.takeLog(), [
    'armature "walker" has no movement "jummp" (did you mean "jump"? its movements: "jump" and "wave")',
    'armature "walker" has no movement "stil" (its movements: "jump" and "wave")']);
  const dance = new ccs.MovementData();
  dance.name = 'dance';
  data.addMovement(dance);
  walker.getAnimation().play('dnace');
  assertEq(__test.takeLog(), [
    'armature "walker" has no movement "dnace" (did you mean "dance"? its movements: "jump", "wave" and "dance")']);

  // --- map layers: renamed, added, taken out, moved to another map
  const map = cc.TMXTiledMap.create(mapFile);
  const other = cc.TMXTiledMap.create(mapFile);
  const layerRows = [
    ['a layer renamed: found by its new name, hinted by it', () => map.getLayer('top').setLayerName('roof'),
     'rof', noLayer('rof', 'did you mean "roof"? its layers: "ground" and "roof"')],
    ['its old name is no longer hinted', () => {},
     'Top', noLayer('Top', 'its layers: "ground" and "roof"')],
    ['a layer taken out', () => map.removeChild(map.getLayer('ground')),
     'groun', noLayer('groun', 'its layers: "roof"')],
    ['a layer of another map added', () => { const l = other.getLayer('ground'); l.retain(); l.removeFromParent(); map.addChild(l); l.release(); },
     'grond', noLayer('grond', 'did you mean "ground"? its layers: "roof" and "ground"')],
    ['a layer renamed in the other map leaves this one as it is', () => other.getLayer('top').setLayerName('sky'),
     'skyy', noLayer('skyy', 'its layers: "roof" and "ground"')],
    ['a layer whose parent a script set by hand', () => other.getLayer('sky').setParent(map),
     'sky2', noLayer('sky2', 'its layers: "roof" and "ground"')],
    ['every child taken out', () => map.removeAllChildren(),
     'roof', noLayer('roof', 'it has no layers')],
  ];
  for (const [what, change, asked, line] of layerRows) {
    change();
    __test.takeLog();
    assertEq(map.getLayer(asked), null, what);
    assertEq(__test.takeLog(), [line], what);
  }
  __test.takeLog();
  const renamed = cc.TMXTiledMap.create(mapFile);
  renamed.getLayer('ground').setLayerName('floor');
  assert(renamed.getLayer('floor'), 'a renamed layer is found by its new name');
  assertEq(__test.takeLog(), []);
  // A layer still among a map's children whose parent a script set to
  // another node, or to another map, then renamed: the map it is a child of
  // finds it by its new name and hints only the names its children have.
  for (const [i, elsewhere] of [new cc.Node(), cc.TMXTiledMap.create(mapFile)].entries()) {
    elsewhere.retain();
    const holder = cc.TMXTiledMap.create(mapFile);
    const ground = holder.getLayer('ground');
    ground.setParent(elsewhere);
    holder.getLayer('zzz');
    ground.setLayerName('renamed');
    assertEq(holder.getLayer('renamed'), ground, 'a child layer whose parent was set by hand, renamed');
    __test.takeLog();
    const slip = 'gro' + i + 'nd';  // one letter off the old name
    assertEq(holder.getLayer(slip), null);
    assertEq(__test.takeLog(), [noLayer(slip, 'its layers: "renamed" and "top"')], 'hinted by its children\'s names');
    ground.setParent(holder);
    elsewhere.release();
  }

  // Names the old game loaded, before a restart.
  frames.addSpriteFrames('sprites/fixtures/sheet.plist');
  assert(frames.getSpriteFrame('coin.png'), 'loaded before the restart');
  __restartVM();
} else {
  // A restart forgets the old game's names: none is hinted, none is listed.
  __test.takeLog();
  assertEq(frames.getSpriteFrame('coin.png'), null, 'the old game\'s frames are gone');
  assertEq(__test.takeLog(), []);
  assertEq(missFrame('coin'), [noFrame('coin', 'it is empty')]);
  ccs.Armature.create('walkr');
  assertEq(__test.takeLog(), ['armature "walkr" is not loaded (no armature is loaded: addArmatureFileInfo loads an armature file)']);
  const frame = cc.SpriteFrame.create('sprites/fixtures/red4x3.png', { x: 0, y: 0, width: 4, height: 3 });
  frames.addSpriteFrame(frame, 'coin_new.png');
  assertEq(missFrame('coin.png'), [noFrame('coin.png', 'its frames: "coin_new.png"')]);
}
