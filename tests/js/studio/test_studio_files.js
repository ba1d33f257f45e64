// Armature files: a synchronous load builds the armature's bones and
// displays from the file; movements from the file fire their frame events on
// the right frames; an asynchronous load reports its progress on later
// frames and keeps its target until the last call; bad files add nothing.
const DIR = __test.env('LV_TEST_SOURCE_DIR') + '/js/studio/fixtures/';
(async () => {
  __test.openView(960, 640);
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  const dm = ccs.ArmatureDataManager.getInstance();

  // Asynchronous first: nothing is there until the last progress call.
  const progress = [];
  const target = { id: 'target' };
  dm.addArmatureFileInfoAsync(DIR + 'hero.png', DIR + 'hero.plist', DIR + 'hero.json', function (p) {
    assert(this === target);
    progress.push([p, dm.getAnimationData('hero') !== null]);
  }, target);
  assertEq(progress, [], 'nothing in the same frame');
  assertEq(dm.getAnimationData('hero'), null);
  __test.gc();
  await runFrames(5);
  assertEq(progress.map((p) => Math.round(p[0] * 3)), [1, 2, 3], 'one step per frame');
  assertEq(progress.map((p) => p[1]), [false, false, true], 'the data arrives with the last call');
  assertThrows(() => dm.addArmatureFileInfoAsync(DIR + 'hero.json', 5, {}), 'jsb_Animation_addArmatureFileInfoAsyncCallFunc : Error processing arguments');
  assertThrows(() => dm.addArmatureFileInfoAsync({ toString() { throw new Error('path'); } }, () => {}, {}), 'path');
  dm.removeAnimationData('hero');
  dm.removeArmatureData('hero');

  dm.addArmatureFileInfo(DIR + 'hero.json');
  const arm = ccs.Armature.create('hero');
  assertEq(Object.keys(arm.getBoneDic()).sort(), ['arm', 'body', 'leg']);
  assert(arm.getBone('arm').getParentBone() === arm.getBone('body'));
  assertEq(arm.getBone('arm').getPositionX(), 10);
  assertEq(arm.getBone('arm').getRotation(), 15);
  assertEq(arm.getBone('body').getDisplayManager().getDecorativeDisplayList().length, 2);
  assertEq(arm.getBone('body').getDisplayRenderNode().getName(), 'hero/body.png');
  arm.getBone('body').changeDisplayWithIndex(1, false);
  assertEq(arm.getBone('body').getDisplayRenderNode().getName(), 'hero/body_hit.png');
  assertEq(arm.getBone('leg').getDisplayRenderNode(), null);
  assertEq(arm.getAnimation().getMovementCount(), 2);
  assertEq(dm.getArmatureData('hero'), null, 'armature data has no script class');
  assertEq(Object.keys(dm.getArmatureDatas()), ['hero']);
  assertEq(dm.getArmatureDatas().hero, undefined);
  scene.addChild(arm);

  const frames = [];
  arm.getAnimation().setFrameEventCallFunc(function (bone, event, origin, current) {
    frames.push([bone.getName(), event, origin, current]);
  });
  // A call with too many arguments changes nothing: the callbacks set before
  // still get the events, the refused ones never do (a null first argument
  // clears, whatever follows it).
  const refusedCalls = [];
  const refusedFn = function () { refusedCalls.push([...arguments]); };
  const anim = arm.getAnimation();
  for (const call of [() => anim.setFrameEventCallFunc(refusedFn, {}, 3), () => anim.setFrameEventCallFunc(refusedFn, {}, 3, 4),
                      () => anim.setMovementEventCallFunc(refusedFn, {}, 3)])
    assertEq(assertThrows(call).message, 'Invalid number of arguments', String(call));
  anim.setMovementEventCallFunc(null, {}, 3);
  arm.getAnimation().play('walk');
  await runFrames(13);
  assertEq(frames.map((f) => f.slice(0, 3)), [['leg', 'step', 2], ['leg', 'step', 2]], 'once per pass of frame 2');
  frames.length = 0;
  const moves = [];
  arm.getAnimation().setMovementEventCallFunc((a, type, id) => moves.push(type + id));
  assertThrows(() => anim.setMovementEventCallFunc(refusedFn, {}, 3), 'Invalid number of arguments');
  arm.getAnimation().play('attack');
  await runFrames(3);
  assertEq(frames.map((f) => f[1]), ['hit'], 'twice the speed: frame 3 within two frames');
  assertEq(moves, ['0attack', '1attack']);
  assertEq(refusedCalls, [], 'no refused callback was installed');

  // Bad files add nothing.
  dm.addArmatureFileInfo(DIR + 'missing.json');
  dm.addArmatureFileInfo(DIR + '../test_studio_files.js');
  assertEq(Object.keys(dm.getAnimationDatas()).filter((k) => k !== 'hero'), []);
  assertThrows(() => dm.addArmatureFileInfo(), 'js_cocos2dx_studio_ArmatureDataManager_addArmatureFileInfo : wrong number of arguments');
  assertEq(__test.takeReportedErrors(), []);
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
