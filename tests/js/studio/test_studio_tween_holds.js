// A bone's tween keeps what a script gives it: the animation set on it
// outlives the script's last reference and the armature that made it.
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
})();
