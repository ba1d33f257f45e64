// The studio rows beyond playing movements: an armature file's sprite sheet
// and data forgotten with the file; armatures made with a parent bone, their
// bounds, hit test, offset, blend and batch node; bones' world info, colour,
// z order and transforms into the armature; display managers' lookup,
// measures and point test; decorative displays, skins from sprite frames
// following their bone, collider detectors; tween and index playback; action
// objects played over frames with an end function; the timeline's play forms
// and event frames told when a step passes them.
const DIR = __test.env('LV_TEST_SOURCE_DIR') + '/js/studio/fixtures/';
const SHEET = __test.env('LV_TEST_SOURCE_DIR') + '/js/sprites/fixtures/sheet.plist';
const RED = __test.env('LV_TEST_SOURCE_DIR') + '/js/sprites/fixtures/red4x3.png';  // 4 x 3 pixels
const rectOf = (r) => [r.x, r.y, r.width, r.height];
const affineKeys = (t) => Object.keys(t).sort();

function runErrors(rows) {
  for (const [call, message] of rows) assertThrows(call, message, String(call));
}

(async function () {
  const director = cc.Director.getInstance();
  const scene = new cc.Scene();
  director.runWithScene(scene);
  await runFrames(1);

  // --- an armature file with its sprite sheet, then forgotten
  const dm = ccs.ArmatureDataManager.getInstance();
  const frames = cc.SpriteFrameCache.getInstance();
  assertEq(dm.init(), true);
  dm.addArmatureFileInfo('', SHEET, DIR + 'hero.json');
  assert(frames.getSpriteFrame('hero_1.png') !== null, 'the sheet came with the file');
  assertEq(Object.keys(dm.getArmatureDatas()), ['hero']);
  const kept = ccs.Armature.create('hero');
  const skin = ccs.Skin.createWithSpriteFrameName('hero_1.png');
  assert(skin instanceof ccs.Skin && skin instanceof cc.Sprite);
  assertEq(skin.getDisplayName(), 'hero_1.png');
  dm.removeArmatureFileInfo(DIR + 'hero.json');
  assertEq([Object.keys(dm.getArmatureDatas()), Object.keys(dm.getAnimationDatas())], [[], []], 'the data went with the file');
  assertEq(frames.getSpriteFrame('hero_1.png'), null, 'so did the sheet');
  assertEq(ccs.Skin.createWithSpriteFrameName('hero_1.png'), null);
  assertEq(Object.keys(kept.getBoneDic()).sort(), ['arm', 'body', 'leg'], 'an armature built before keeps its bones');
  dm.removeArmatureFileInfo(DIR + 'hero.json');
  dm.addSpriteFrameFromFile(SHEET, '', DIR + 'other.json');
  assert(frames.getSpriteFrame('coin.png') !== null);
  dm.removeArmatureFileInfo(DIR + 'other.json');
  assertEq(frames.getSpriteFrame('coin.png'), null, 'a sheet added for a file goes with it');
  assertEq(dm.getTextureData('hero'), null);
  dm.removeTextureData('hero');
  runErrors([
    [() => dm.addSpriteFrameFromFile(SHEET), 'js_cocos2dx_studio_ArmatureDataManager_addSpriteFrameFromFile : wrong number of arguments: 1, was expecting 2'],
    [() => dm.addTextureData('t', {}), 'Invalid Native Object'],
    [() => dm.addTextureData('t', 5), 'js_cocos2dx_studio_ArmatureDataManager_addTextureData : Error processing arguments'],
    [() => dm.addArmatureData('a'), 'js_cocos2dx_studio_ArmatureDataManager_addArmatureData : wrong number of arguments: 1, was expecting 2'],
    [() => dm.addArmatureData('a', ccs.AnimationData.create()), 'js_cocos2dx_studio_ArmatureDataManager_addArmatureData : Error processing arguments'],
    [() => dm.removeArmatureFileInfo('a\0b'), 'js_cocos2dx_studio_ArmatureDataManager_removeArmatureFileInfo : Error processing arguments'],
    [() => ccs.Skin.createWithSpriteFrameName(), 'js_cocos2dx_studio_Skin_createWithSpriteFrameName : wrong number of arguments'],
  ]);
  dm.addArmatureFileInfo(DIR + 'hero.json');

  // --- armatures: creation forms, bounds, hit test
  const parent = ccs.Bone.create('holder');
  const made = [
    // [armature, bones, parent bone]
    [ccs.Armature.create(), [], null],
    [ccs.Armature.create('hero'), ['arm', 'body', 'leg'], null],
    [ccs.Armature.create('hero', parent), ['arm', 'body', 'leg'], parent],
  ];
  for (const [a, bones, p] of made) {
    assertEq(Object.keys(a.getBoneDic()).sort(), bones);
    assertEq(a.getParentBone(), p);
    assertEq(a.getArmatureData(), null, 'armature data has no script form');
  }
  const re = ccs.Armature.create();
  assertEq(re.init('hero', parent), true);
  assert(re.getParentBone() === parent && re.getBone('arm') instanceof ccs.Bone);
  runErrors([
    [() => ccs.Armature.create('hero', 5), 'js_cocos2dx_studio_Armature_create : wrong number of arguments'],
    [() => ccs.Armature.create('hero', {}), 'Invalid Native Object'],
    [() => ccs.Armature.create(1, 2, 3), 'js_cocos2dx_studio_Armature_create : wrong number of arguments'],
    [() => re.init(), 'js_cocos2dx_studio_Armature_init : wrong number of arguments'],
    [() => re.init('hero', 7), 'js_cocos2dx_studio_Armature_init : wrong number of arguments'],
    [() => re.getBoneAtPoint(1), 'js_cocos2dx_studio_Armature_getBoneAtPoint : wrong number of arguments: 1, was expecting 2'],
    [() => re.boundingBox(1), 'js_cocos2dx_studio_Armature_getBoundingBox : wrong number of arguments: 1, was expecting 0'],
    [() => re.setBatchNode(5), 'js_cocos2dx_studio_Armature_setBatchNode : Error processing arguments'],
  ]);

  const arm = ccs.Armature.create();
  arm.setPosition(100, 100);
  const low = ccs.Bone.create('low');
  const high = ccs.Bone.create('high');
  for (const [bone, x, y] of [[low, 10, 20], [high, 12, 20]]) {
    bone.addDisplay(cc.Sprite.create(RED), 0);
    bone.changeDisplayWithIndex(0, true);
    bone.setPosition(x, y);
    arm.addBone(bone, '');
  }
  scene.addChild(arm);
  assertEq(rectOf(arm.boundingBox()), [108, 118.5, 6, 3], 'both displays, in the parent\'s space');
  assert(arm.boundingBox() !== arm.boundingBox(), 'a new object every call');
  const hits = [
    // [x, y, bone]
    [109, 120, low], [111, 120, high], [113.5, 120, high], [50, 50, null], [114.5, 120, null],
  ];
  for (const [x, y, bone] of hits) assertEq(arm.getBoneAtPoint(x, y), bone, 'bone at ' + [x, y]);
  arm.updateOffsetPoint();
  assertEq(arm.getOffsetPoints(), { x: -108, y: -118.5 });
  assertEq(typeof arm.getArmatureTransformDirty(), 'boolean');
  assertEq(arm.getBlendFunc(), { src: 1, dst: 771 });
  arm.setBlendFunc({ src: 770, dst: 1 });
  assertEq(arm.getBlendFunc(), { src: 770, dst: 1 });
  assertEq(arm.getBatchNode(), null);
  const batch = ccs.BatchNode.create();
  arm.setBatchNode(batch);
  __test.gc();
  assert(arm.getBatchNode() === batch, 'the armature holds its batch node');

  // --- bones: world info, colour, z order, transforms, displays
  assert(low.getWorldInfo() instanceof ccs.BaseData && low.getWorldInfo() === low.getWorldInfo());
  low.getWorldInfo().setColor({ r: 10, g: 20, b: 30, a: 40 });
  low.updateColor();
  assertEq([low.getDisplayRenderNode().getColor(), low.getDisplayRenderNode().getOpacity()], [{ r: 10, g: 20, b: 30 }, 40]);
  low.getWorldInfo().zOrder = 7;
  low.updateZOrder();
  assertEq(low.getLocalZOrder(), 7);
  assertEq(low.isTransformDirty(), true);
  low.setTransformDirty(0);
  assertEq(low.isTransformDirty(), false);
  low.setBlendFunc({ src: 1, dst: 0 });
  assertEq([low.getBlendFunc(), low.isBlendDirty()], [{ src: 1, dst: 0 }, true]);
  const toArmature = low.getNodeToArmatureTransform();
  assertEq(affineKeys(toArmature), ['a', 'b', 'c', 'd', 'tx', 'ty']);
  assertEq([toArmature.a, toArmature.d, toArmature.tx, toArmature.ty], [1, 1, 10, 20]);
  const kinds = [
    // [display, kind]
    [null, 3], [cc.Sprite.create(RED), 0], [ccs.Armature.create(), 1], [new cc.ParticleSystem(), 2],
  ];
  for (const [display, kind] of kinds) {
    const b = ccs.Bone.create('k');
    if (display) { b.addDisplay(display, 0); b.changeDisplayWithIndex(0, true); }
    assertEq([b.getDisplayRenderNodeType(), b.getDisplayManager().getDisplayRenderNodeType()], [kind, kind], 'kind of ' + display);
  }
  assertEq(low.getColliderDetector(), null);
  const detector = ccs.ColliderDetector.create(low);
  low.getDisplayManager().getCurrentDecorativeDisplay().setColliderDetector(detector);
  assert(low.getColliderDetector() === detector, 'the shown display\'s detector');
  runErrors([
    [() => low.addDisplay(cc.Sprite.create(RED)), 'js_cocos2dx_studio_Bone_addDisplay : wrong number of arguments'],
    [() => low.addDisplay(cc.Sprite.create(RED), 'x'), 'js_cocos2dx_studio_Bone_addDisplay : wrong number of arguments'],
    [() => low.addDisplay({}, 0), 'Invalid Native Object'],
    [() => low.setBoneData(5), 'js_cocos2dx_studio_Bone_setBoneData : Error processing arguments'],
    [() => low.setBlendFunc(5), 'js_cocos2dx_studio_Bone_setBlendFunc : Error processing arguments'],
    [() => low.removeFromParent(), 'js_cocos2dx_studio_Bone_removeFromParent : wrong number of arguments: 0, was expecting 1'],
  ]);

  // --- display managers and decorative displays
  const manager = high.getDisplayManager();
  const second = cc.Sprite.create(RED);
  second.setName('second');
  manager.addDisplay(second, 1);
  const list = manager.getDecorativeDisplayList();
  assertEq(list.length, 2);
  assert(manager.getCurrentDecorativeDisplay() === list[0] && manager.getDecorativeDisplayByIndex(1) === list[1]);
  assertEq(manager.getDecorativeDisplayByIndex(5), null);
  assertEq([manager.getContentSize(), rectOf(manager.getBoundingBox())], [{ width: 4, height: 3 }, [-2, -1.5, 4, 3]]);
  assertEq([manager.getAnchorPoint(), manager.getAnchorPointInPoints()], [{ x: 0.5, y: 0.5 }, { x: 2, y: 1.5 }]);
  const points = [
    // [arguments, inside]
    [[111, 120], true], [[{ x: 111, y: 120 }], true], [[0, 0], false], [[{ x: 115, y: 120 }], false],
  ];
  for (const [args, inside] of points) assertEq(manager.containPoint(...args), inside, 'containPoint ' + JSON.stringify(args));
  manager.changeDisplayWithName('second', false);
  assertEq(manager.getCurrentDisplayIndex(), 1);
  assert(manager.getDisplayRenderNode() === second);
  manager.setCurrentDecorativeDisplay(list[0]);
  assertEq(manager.getCurrentDisplayIndex(), 0);
  assertEq(new ccs.DisplayManager().getContentSize(), { width: 0, height: 0 }, 'nothing shown measures nothing');
  runErrors([
    [() => manager.containPoint(1, 2, 3), 'js_cocos2dx_studio_DisplayManager_containPoint : wrong number of arguments'],
    [() => manager.containPoint(5), 'js_cocos2dx_studio_DisplayManager_containPoint : wrong number of arguments'],
    [() => manager.addDisplay(second), 'js_cocos2dx_studio_DisplayManager_addDisplay : wrong number of arguments'],
    [() => manager.initDisplayList(null), 'js_cocos2dx_studio_DisplayManager_initDisplayList : Error processing arguments'],
    [() => manager.getDecorativeDisplayByIndex('x'), 'js_cocos2dx_studio_DisplayManager_getDecorativeDisplayByIndex : Error processing arguments'],
  ]);
  const deco = ccs.DecorativeDisplay.create();
  assertEq([deco.init(), deco.getDisplayData(), deco.getColliderDetector()], [true, null, null]);
  deco.setDisplay(skin);
  assert(deco.getDisplay() === skin && deco.getDisplay() instanceof ccs.Skin);
  runErrors([[() => deco.setDisplayData({}), 'Invalid Native Object'], [() => deco.setColliderDetector(5), 'js_cocos2dx_studio_DecorativeDisplay_setColliderDetector : Error processing arguments']]);

  // --- collider detectors
  const other = ccs.Bone.create('other');
  const det = ccs.ColliderDetector.create();
  assertEq([det.init(), det.getBone()], [true, null]);
  assertEq(det.init(other), true);
  assert(det.getBone() === other);
  assertEq(det.getColliderBodyList(), []);
  det.setActive(true);
  det.updateTransform([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1]);
  runErrors([
    [() => det.init(5), 'js_cocos2dx_studio_ColliderDetector_init : wrong number of arguments'],
    [() => det.init(other, 1), 'js_cocos2dx_studio_ColliderDetector_init : wrong number of arguments'],
    [() => det.updateTransform({}), 'js_cocos2dx_studio_ColliderDetector_updateTransform : Error processing arguments'],
    [() => det.updateTransform([1, 2]), 'array length error: 2, was expecting 16'],
  ]);

  // --- skins follow their bone into the world
  const wear = ccs.Skin.create(RED);
  wear.setBone(low);
  low.addDisplay(wear, 1);
  low.changeDisplayWithIndex(1, true);
  wear.updateArmatureTransform();
  const ar = wear.getNodeToWorldTransformAR();
  assertEq(affineKeys(ar), ['a', 'b', 'c', 'd', 'tx', 'ty']);
  assertEq([ar.a, ar.b, ar.c, ar.d, ar.tx, ar.ty], [1, 0, 0, 1, 110, 120], 'the skin\'s anchor at the bone, in the world');

  // --- tweens and playing by indexes
  const tween = low.getTween();
  tween.gotoAndPlay(3);
  assertEq([tween.getCurrentFrameIndex(), tween.isPlaying(), tween.isPause()], [3, true, false]);
  tween.gotoAndPause(2);
  assertEq([tween.getCurrentFrameIndex(), tween.isPause()], [2, true]);
  runErrors([
    [() => tween.play(null, 1, 2, 3, 4), 'js_cocos2dx_studio_Tween_play : Error processing arguments'],
    [() => tween.play({}, 1, 2, 3, 4), 'Invalid Native Object'],
    [() => tween.play(1, 2, 3, 4), 'js_cocos2dx_studio_Tween_play : wrong number of arguments: 4, was expecting 5'],
  ]);
  const hero = ccs.Armature.create('hero');
  const anim = hero.getAnimation();
  anim.playWithIndexes([1, 0]);
  assertEq(anim.getCurrentMovementID(), 'attack');
  anim.playWithIndexes([0], 2, false);
  assertEq(anim.getCurrentMovementID(), 'walk');
  runErrors([
    [() => anim.playWithIndexes('x'), 'js_cocos2dx_studio_ArmatureAnimation_playWithIndexes : Error processing arguments'],
    [() => anim.playWithIndexes([1, 'a']), /not supported type in array|Error processing arguments/],
    [() => anim.playWithIndexes([0], 1, true, 4), 'js_cocos2dx_studio_ArmatureAnimation_playWithIndexes : wrong number of arguments: 4, was expecting 1'],
  ]);
  const movement = ccs.MovementData.create();
  assertEq(movement.getMovementBoneData('body'), null);
  runErrors([[() => movement.addMovementBoneData({}), 'Invalid Native Object'], [() => movement.addMovementBoneData(5), 'js_cocos2dx_studio_MovementData_addMovementBoneData : Error processing arguments']]);

  // --- action objects over frames, with an end function
  const root = new cc.Node();
  const am = ccs.ActionManager.getInstance();
  am.initWithDictionaryEx('ui.json', '{"actionlist":[{"name":"blink","loop":false,"unittime":0.1,"totaltime":0.05}]}', root);
  let ended = 0;
  const blink = am.playActionByName('ui.json', 'blink', cc.CallFunc.create(() => { ++ended; }));
  assert(blink instanceof ccs.ActionObject && blink.isPlaying());
  await waitUntil(() => !blink.isPlaying(), 30);
  assertClose(blink.getCurrentTime(), 0.05, 1e-6);
  await runFrames(2);
  assertEq(ended, 1, 'the end function ran once');
  const free = new ccs.ActionObject();
  free.setName('free');
  free.play();
  assertEq(free.isPlaying(), true);
  free.stop();
  assertEq([free.isPlaying(), free.getCurrentTime()], [false, 0]);
  assertEq(am.playActionByName('ui.json', 'none', cc.CallFunc.create(() => {})), null);
  runErrors([
    [() => am.playActionByName('ui.json', 'blink', 5), 'js_cocos2dx_studio_ActionManagerEx_playActionByName : wrong number of arguments'],
    [() => am.playActionByName('ui.json'), 'js_cocos2dx_studio_ActionManagerEx_playActionByName : wrong number of arguments'],
    [() => am.playActionByName('ui.json', 'blink', {}), 'Invalid Native Object'],
    [() => am.initWithBinary('f', scene, 1, 2), 'js_cocos2dx_studio_ActionManagerEx_initWithBinary : Error processing arguments'],
    [() => am.initWithBinary('f', {}, 1, 2), 'Invalid Native Object'],
    [() => am.initWithBinary('f', scene, 1), 'js_cocos2dx_studio_ActionManagerEx_initWithBinary : wrong number of arguments: 3, was expecting 4'],
    [() => free.play(5), 'js_cocos2dx_studio_ActionObject_play : wrong number of arguments'],
    [() => free.play({}), 'Invalid Native Object'],
    [() => free.play(1, 2), 'js_cocos2dx_studio_ActionObject_play : wrong number of arguments'],
    [() => free.initWithBinary(1, 2, 3), 'js_cocos2dx_studio_ActionObject_initWithBinary : Error processing arguments'],
    [() => free.initWithBinary({}, 2, scene), 'Invalid Native Object'],
    [() => free.initWithBinary(), 'js_cocos2dx_studio_ActionObject_initWithBinary : wrong number of arguments: 0, was expecting 3'],
    [() => free.addActionNode(5), 'js_cocos2dx_studio_ActionObject_addActionNode : Error processing arguments'],
    [() => free.removeActionNode({}), 'Invalid Native Object'],
  ]);

  // --- timelines: play forms and passed events
  const action = ccs.ActionTimeline.create();
  action.setDuration(10);
  const forms = [
    // [arguments, start, end, current]
    [[3], 3, 10, 3], [[2, false], 2, 10, 2], [[1, 5, true], 1, 5, 1], [[1, 5, 3, 'yes'], 1, 5, 3],
  ];
  for (const [args, start, end, current] of forms) {
    action.gotoFrameAndPlay(...args);
    assertEq([action.getStartFrame(), action.getEndFrame(), action.getCurrentFrame(), action.isPlaying()],
             [start, end, current, true], 'gotoFrameAndPlay(' + args + ')');
  }
  runErrors([
    [() => action.gotoFrameAndPlay(1, 2, 3, 4, 5), 'js_cocos2dx_studio_ActionTimeline_gotoFrameAndPlay : wrong number of arguments'],
    [() => action.gotoFrameAndPlay('x'), 'js_cocos2dx_studio_ActionTimeline_gotoFrameAndPlay : wrong number of arguments'],
  ]);

  const target = new cc.Sprite();
  scene.addChild(target);
  const tl = ccs.Timeline.create();
  const events = [];
  const frame = (Kind, index, setup) => { const f = Kind.create(); f.setFrameIndex(index); if (setup) setup(f); tl.addFrame(f); return f; };
  frame(ccs.PositionFrame, 0);
  const passed = frame(ccs.EventFrame, 1, (f) => f.setEvent('a'));
  frame(ccs.EventFrame, 2, (f) => f.setEvent('b'));
  frame(ccs.ColorFrame, 3, (f) => { f.setColor({ r: 1, g: 2, b: 3 }); f.setAlpha(300); });
  frame(ccs.PositionFrame, 9);
  assertEq([passed.isEnterWhenPassed(), passed.clone().isEnterWhenPassed(), ccs.PositionFrame.create().isEnterWhenPassed()], [true, true, false]);
  const timed = ccs.ActionTimeline.create();
  timed.setDuration(10);
  timed.addTimeline(tl);
  timed.setFrameEventCallFunc((f) => events.push(f.getEvent()));
  target.runAction(timed);
  timed.gotoFrameAndPlay(0, false);
  timed.setTimeSpeed(4);
  await runFrames(2);
  assertEq(events, ['a', 'b'], 'the event stepped over is told before the one stepped onto');
  assertEq([target.getColor(), target.getOpacity()], [{ r: 1, g: 2, b: 3 }, 44], 'a colour frame sets colour and alpha');

  const texture = ccs.TextureFrame.create();
  texture.setNode(target);
  assert(texture.getNode() === target);
  const event = new ccs.EventFrame();
  event.init();
  event.setNode(target);
  assert(event.getNode() === target && event.isEnterWhenPassed());
  const inner = ccs.InnerActionFrame.create();
  inner.setEnterWithName(true);
  inner.setAnimationName('run');
  assert(inner.clone() instanceof ccs.InnerActionFrame);
  const color = ccs.ColorFrame.create();
  assertEq(color.getAlpha(), 255);
  color.setAlpha(-1);
  assertEq(color.getAlpha(), 255);
  runErrors([
    [() => color.setAlpha('x'), 'js_cocos2dx_studio_ColorFrame_setAlpha : Error processing arguments'],
    [() => texture.setNode(5), 'js_cocos2dx_studio_TextureFrame_setNode : Error processing arguments'],
    [() => inner.setAnimationName(), 'js_cocos2dx_studio_InnerActionFrame_setAnimationName : wrong number of arguments: 0, was expecting 1'],
  ]);
})();
