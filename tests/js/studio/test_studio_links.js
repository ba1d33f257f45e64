// A bone's tween keeps what a script gives it: the animation set on it
// outlives the script's last reference and the armature that made it; an
// animation whose armature went plays nothing and tells no one; a bone and
// an armature that name each other (parent bone, owning armature) forget
// each other when either goes.
const DIR = __test.env('LV_TEST_SOURCE_DIR') + '/js/studio/fixtures/';

(async function () {
  const scene = new cc.Scene();
  cc.Director.getInstance().runWithScene(scene);
  const bone = ccs.Bone.create('b');
  scene.addChild(bone);
  const tween = bone.getTween();
  (function () {
    const armature = ccs.Armature.create();
    tween.setAnimation(armature.getAnimation());
  })();
  __test.gc();
  await runFrames(2);
  __test.gc();
  const animation = tween.getAnimation();
  assert(animation instanceof ccs.ArmatureAnimation, 'the tween still holds its animation');
  animation.setSpeedScale(2);
  assertEq(animation.getSpeedScale(), 2);
  animation.update(0.1);  // its armature is gone: nothing to move
  // Replacing it lets the old one go without harm.
  const next = ccs.ArmatureAnimation.create(ccs.Armature.create());
  tween.setAnimation(next);
  tween.setAnimation(next);
  __test.gc();
  await runFrames(2);
  assert(tween.getAnimation() === next, 'the tween holds the new one');

  // A free-standing animation made for an armature from a file, kept by the
  // tween after that armature went.
  const dm = ccs.ArmatureDataManager.getInstance();
  dm.addArmatureFileInfo(DIR + 'walker.json');
  const name = Object.keys(dm.getArmatureDatas())[0];
  let told = 0;
  (function () {
    const orphan = ccs.ArmatureAnimation.create(ccs.Armature.create(name));
    orphan.setMovementEventCallFunc(() => { told++; });
    orphan.setFrameEventCallFunc(() => { told++; });
    tween.setAnimation(orphan);
  })();
  __test.gc();
  await runFrames(2);
  __test.gc();
  const orphan = tween.getAnimation();
  for (const step of [() => orphan.playWithIndex(0), () => orphan.update(0.5), () => orphan.pause(),
    () => orphan.resume(), () => orphan.gotoAndPlay(2), () => orphan.gotoAndPause(1),
    () => orphan.playWithIndexes([0, 0], 2, true), () => orphan.setSpeedScale(3), () => orphan.update(1), () => orphan.stop()])
    step();
  assertEq(told, 0, 'no armature, no movement to tell of');

  // Links a script makes between bones and armatures that then go.
  const arm = ccs.Armature.create();
  scene.addChild(arm);
  const kept = ccs.Bone.create('kept');
  scene.addChild(kept);
  (function () {
    arm.setParentBone(ccs.Bone.create('gone'));
    kept.setArmature(ccs.Armature.create());
  })();
  __test.gc();
  await runFrames(2);
  __test.gc();
  assertEq([arm.getParentBone(), kept.getArmature()], [null, null], 'the links to what went are cleared');
  arm.setParentBone(kept);
  kept.setArmature(arm);
  assert(arm.getParentBone() === kept && kept.getArmature() === arm);
})();
