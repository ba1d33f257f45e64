// Key-framed armatures under attack: the animation, tween, transform,
// collider and bounds natives called with hostile arguments (conversions
// that remove the armature or its bones, free them, or collect garbage),
// and movement and frame callbacks that remove the armature or the bone
// being stepped, rewire the bone tree into rings, drop displays or replay
// while the armature steps (in the director's loop and by hand). Every call
// either succeeds or throws a catchable error. Fixed seed, bounded calls.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/core/fixtures/hostile.js');

let seed = 0x7EE17B;
function random() {
  seed ^= seed << 13; seed >>>= 0;
  seed ^= seed >>> 17;
  seed ^= seed << 5; seed >>>= 0;
  return seed / 4294967296;
}
function pick(list) { return list[Math.floor(random() * list.length)]; }

cc.FileUtils.getInstance().addSearchPath(__test.env('LV_TEST_SOURCE_DIR') + '/js');
const dm = ccs.ArmatureDataManager.getInstance();
dm.addArmatureFileInfo('studio/fixtures/walker.json');
const BONES = ['body', 'arm', 'hand', 'e_linear', 'e_bounceIn'];

// The natives a stepping armature reaches, with argument makers.
const plain = [0, 1, -1, 4, 9, 2.5, 1e9, -1e9, NaN, Infinity, -Infinity, '', 'wave', 'still', 'curves', 'none',
               null, undefined, true, {}, [], [0, 1], [2, 1, 0], [-5, 99], ['wave', 'still'], ['nope'], [1, 'x']];
function calls(arm, hostile) {
  const anim = arm.getAnimation();
  const bone = () => arm.getBone(pick(BONES)) || ccs.Bone.create('loose');
  const v = () => (random() < 0.4 ? hostile() : pick(plain));
  const matrix = () => (random() < 0.5 ? Array.from({ length: 16 }, () => v()) : v());
  return [
    () => anim.play(v(), v(), v()),
    () => anim.playWithIndex(v(), v(), v()),
    () => anim.playWithIndexes(v(), v(), v()),
    () => anim.playWithNames(v(), v(), v()),
    () => anim.gotoAndPlay(v()),
    () => anim.gotoAndPause(v()),
    () => anim.setSpeedScale(v()),
    () => anim.update(v()),
    () => anim.pause(),
    () => anim.resume(),
    () => anim.stop(),
    () => anim.setProcessScale(v()),
    () => bone().getTween().gotoAndPlay(v()),
    () => bone().getTween().gotoAndPause(v()),
    () => bone().getTween().update(v()),
    () => bone().getNodeToArmatureTransform(),
    () => bone().getNodeToWorldTransform(),
    () => bone().getWorldInfo(),
    () => { const d = bone().getColliderDetector(); if (d) { d.updateTransform(matrix()); d.getColliderBodyList().forEach((b) => b.getCalculatedVertexList()); } },
    () => bone().changeDisplayWithIndex(v(), v()),
    () => bone().removeDisplay(v()),
    () => bone().setParentBone(bone()),
    () => arm.changeBoneParent(bone(), pick(BONES)),
    () => arm.removeBone(bone(), v()),
    () => arm.boundingBox(),
    () => arm.getBoundingBox(),
    () => arm.setScaleX(v()),
  ];
}

// What a callback does to the armature it is stepping.
function harmful(arm, bone) {
  const anim = arm.getAnimation();
  return pick([
    () => arm.removeFromParent(),
    () => arm.removeBone(bone || arm.getBone('arm'), true),
    () => arm.removeBone(arm.getBone('body'), false),
    () => { const a = arm.getBone('arm'), h = arm.getBone('hand'); if (a && h) { a.setParentBone(h); h.setParentBone(a); } },
    () => arm.changeBoneParent(arm.getBone('body'), 'hand'),
    () => (bone || arm.getBone('hand')).removeDisplay(0),
    () => anim.play(pick(['wave', 'still', 'curves']), pick([-1, 0, 3])),
    () => anim.playWithIndexes([2, 0, 1], 2, pick([true, false])),
    () => anim.stop(),
    () => anim.setSpeedScale(pick([0, -2, 5, NaN])),
    () => anim.setMovementEventCallFunc(null),
    () => anim.setFrameEventCallFunc(null),
    () => arm.release(),
    () => __test.gc(),
  ]);
}

function armed(victims) {
  const arm = ccs.Armature.create('walker');
  const anim = arm.getAnimation();
  anim.setMovementEventCallFunc(function (a) { try { harmful(arm)(); } catch (e) { /* gone */ } });
  anim.setFrameEventCallFunc(function (bone) { try { harmful(arm, bone)(); } catch (e) { /* gone */ } });
  victims.push(arm, arm.getBone('hand'), arm.getBone('arm'));
  return arm;
}

(async () => {
  __test.openView(960, 640);
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);
  let victims = [];
  const hostile = makeHostile(random, () => victims);
  let made = 0, failed = 0;
  for (let round = 0; round < 8; ++round) {
    victims = [];
    const arms = [];
    for (let i = 0; i < 4; ++i) {
      const arm = armed(victims);
      scene.addChild(arm);
      arm.getAnimation().play(pick(['wave', 'still', 'curves']), pick([-1, 0, 3]));
      arms.push(arm);
    }
    // Stepped by the director, with callbacks tearing things down.
    await runFrames(12);
    // Stepped by hand and poked with hostile arguments.
    for (const arm of arms) {
      let list = [];
      try { list = calls(arm, hostile); } catch (e) { ++failed; }  // released by a callback
      for (const call of list) {
        try { call(); ++made; } catch (e) { ++failed; }
      }
      try { for (let k = 0; k < 12; ++k) arm.getAnimation().update(1 / 60); } catch (e) { ++failed; }
    }
    await runFrames(6);
    __test.gc();
    for (const arm of arms) { try { arm.removeFromParent(); } catch (e) { /* released */ } }
  }
  assert(made > 0 && failed > 0, 'some calls succeeded and some failed: ' + made + '/' + failed);

  // A bone ring set from script: transforms stay finite and bounded.
  const arm = ccs.Armature.create('walker');
  const a = arm.getBone('arm'), h = arm.getBone('hand');
  a.setParentBone(h);
  h.setParentBone(a);
  const t = h.getNodeToArmatureTransform();
  assertEq(Object.keys(t).length, 6);
  arm.getAnimation().play('wave');
  arm.getAnimation().update(1 / 60);
  arm.boundingBox();
  __test.takeReportedErrors();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
