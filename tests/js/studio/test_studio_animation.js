// Armature animation from script-built data: movements played by name, index
// and names fire start, loop-complete and complete on the right frames; the
// movement and frame callbacks are held by the binding (null clears, a
// non-function is refused, clearing or replacing from inside a call is safe);
// a bad `this` gets the message of its kind.
function movement(name, duration, loop) {
  const m = ccs.MovementData.create();
  m.name = name; m.duration = duration; m.loop = loop; m.scale = 1;
  return m;
}
const data = ccs.AnimationData.create();
data.name = 'hero';
data.addMovement(movement('walk', 4, true));
data.addMovement(movement('jump', 3, false));
assertEq(data.getMovementCount(), 2);
assertEq(data.movementNames, ['walk', 'jump']);
ccs.ArmatureDataManager.getInstance().addAnimationData('hero', data);
assert(ccs.ArmatureDataManager.getInstance().getAnimationData('hero') === data);
assert(ccs.ArmatureDataManager.getInstance().getAnimationDatas().hero === data);

const arm = ccs.Armature.create('hero');
const anim = arm.getAnimation();
assert(anim.getAnimationData() === data);
const bone = ccs.Bone.create('body');
arm.addBone(bone, '');
const arm2 = ccs.Bone.create('arm');
arm.addBone(arm2, 'body');
assert(arm2.getParentBone() === bone);
assertEq(Object.keys(arm.getBoneDic()).sort(), ['arm', 'body']);
assert(arm.getBoneDic() !== arm.getBoneDic() && arm.getBoneDic().arm === arm.getBoneDic().arm);
arm.changeBoneParent(arm2, '');
assertEq(arm2.getParentBone(), null);
arm.removeBone(arm2, true);
assertEq(arm.getBone('arm'), null);

(async () => {
  __test.openView(960, 640);
  const scene = cc.Scene.create();
  scene.addChild(arm);
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(2);
  const events = [];
  const target = { tag: 'T' };
  anim.setMovementEventCallFunc(function (armature, type, id) {
    assert(this === target, 'the target is this');
    assert(armature === arm);
    events.push([type, id]);
  }, target);
  anim.play('jump');
  assertEq(events, [[0, 'jump']]);
  assertEq(anim.getCurrentMovementID(), 'jump');
  await runFrames(5);
  assertEq(events.map((e) => e[0]), [0, 1], 'jump starts and completes once');
  assert(anim.isComplete());

  events.length = 0;
  anim.play('walk');
  await runFrames(9);
  assertEq(events.map((e) => e[0]), [0, 2, 2], 'walk loops every four frames');

  // Clearing from inside the callback: the call in progress stays safe.
  events.length = 0;
  anim.setMovementEventCallFunc(function (armature, type) {
    events.push(type);
    anim.setMovementEventCallFunc(null);
    __test.gc();
  });
  await runFrames(6);
  assertEq(events, [2], 'one call, then the callback is gone');

  // Replacing from inside, and playing by index and by names.
  const seen = [];
  function second(a, type, id) { seen.push('2:' + type + id); }
  anim.setMovementEventCallFunc(function (a, type, id) {
    seen.push('1:' + type + id);
    anim.setMovementEventCallFunc(second);
  });
  anim.playWithIndex(1);
  await runFrames(5);
  assertEq(seen, ['1:0jump', '2:1jump']);
  seen.length = 0;
  anim.playWithNames(['jump', 'walk'], -1, false);
  await runFrames(5);
  assertEq(seen.slice(0, 3), ['2:0jump', '2:1jump', '2:0walk']);

  assertThrows(() => anim.setMovementEventCallFunc(5), 'js_cocos2dx_ArmatureAnimation_setMovementEventCallFunc : Error processing arguments');
  assertThrows(() => anim.setFrameEventCallFunc({}), 'js_cocos2dx_ArmatureAnimation_setFrameEventCallFunc : Error processing arguments');
  // A `this` without a native gets the bare message, before the count is
  // looked at; one whose native is of another class names the native.
  const A = ccs.ArmatureAnimation.prototype, M = ccs.ArmatureDataManager.prototype;
  const vertices = ccs.ColliderBody.prototype.getCalculatedVertexList;
  const noop = function () {};
  const refused = [
    [() => anim.setMovementEventCallFunc(), 'Invalid number of arguments'],
    [() => anim.setFrameEventCallFunc(), 'Invalid number of arguments'],
    [() => A.setMovementEventCallFunc.call({}, null), 'Invalid Native Object'],
    [() => A.setFrameEventCallFunc.call({}, noop), 'Invalid Native Object'],
    [() => A.setFrameEventCallFunc.call({}, noop, {}, 3), 'Invalid Native Object'],
    [() => A.setMovementEventCallFunc.call({}), 'Invalid Native Object'],
    [() => M.addArmatureFileInfoAsync.call({}, 'hero.json', noop, {}), 'Invalid Native Object'],
    [() => M.addArmatureFileInfoAsync.call({}, 'hero.json'), 'Invalid Native Object'],
    [() => vertices.call({}), 'Invalid Native Object'],
    [() => vertices.call({}, 1), 'Invalid Native Object'],
    [() => A.setMovementEventCallFunc.call(arm, noop), 'js_cocos2dx_ArmatureAnimation_setMovementEventCallFunc : Invalid Native Object'],
    [() => A.setFrameEventCallFunc.call(new cc.Node(), noop), 'js_cocos2dx_ArmatureAnimation_setFrameEventCallFunc : Invalid Native Object'],
    [() => M.addArmatureFileInfoAsync.call(anim, 'hero.json', noop, {}), 'jsb_Animation_addArmatureFileInfoAsyncCallFunc : Invalid Native Object'],
    [() => vertices.call(bone), 'js_cocos2dx_studio_ColliderBody_getCalculatedVertexList : Invalid Native Object'],
  ];
  for (const [call, message] of refused) assertEq(assertThrows(call).message, message, String(call));
  anim.setFrameEventCallFunc(null);
  anim.stop();
  assertEq(__test.takeReportedErrors(), []);
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
