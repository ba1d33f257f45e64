// Every native on `ccs` (prototype methods, hand-written callbacks and
// accessor properties, static functions), called with random argument
// counts and values on paired, unpaired and wrong-class receivers, must
// either succeed or throw a catchable error. A destructive second part
// passes arguments whose conversions free the receivers and arguments of
// the call in progress, and runs armatures and timelines whose movement and
// frame callbacks tear the scene down. Fixed seed, bounded number of calls.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/core/fixtures/hostile.js');

require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const random = fuzzRandom(0x5EED1701);
const pick = random.pick;

__test.openView(960, 640);
const classNames = Object.getOwnPropertyNames(ccs).filter((n) => typeof ccs[n] === 'function' && ccs[n].prototype);
assertEq(classNames.length, 40, 'the studio classes are registered');

function animationData(name) {
  const data = ccs.AnimationData.create();
  data.name = name;
  for (const [m, d, loop] of [['walk', 3, true], ['jump', 2, false]]) {
    const md = ccs.MovementData.create();
    md.name = m; md.duration = d; md.loop = loop;
    data.addMovement(md);
  }
  ccs.ArmatureDataManager.getInstance().addAnimationData(name, data);
  return data;
}
animationData('fuzz');

const instances = [];
for (const n of classNames) {
  try { instances.push(new ccs[n]()); } catch (e) { /* not constructible */ }
  if (typeof ccs[n].create === 'function') {
    try { const o = ccs[n].create(); if (o) instances.push(o); } catch (e) { /* needs arguments */ }
  }
}
const armature = ccs.Armature.create('fuzz');
armature.addBone(ccs.Bone.create('a'), '');
instances.push(armature, armature.getAnimation(), armature.getBone('a'), ccs.ActionManager.getInstance(),
               ccs.ArmatureDataManager.getInstance(), new ccs.ComRender(new cc.Sprite(), 'r'),
               armature.getBone('a').getDisplayManager(), armature.getBone('a').getWorldInfo(), ccs.ComController.create());

const values = [0, 1, -1, 2.5, 99, 1e10, NaN, Infinity, '', 'text', 'walk', 'jump', 'a', '12', null, undefined, true,
                false, {}, [], [1, 2], ['walk', 'jump'], { x: 1, y: 2 }, { r: 1, g: 2, b: 3, a: 4 },
                { name: 'n', startIndex: 1, endIndex: -1 }, '{"actionlist":[{"name":"x"}]}',
                function () { return true; }, function () { throw new Error('cb'); },
                { valueOf() { throw new Error('valueOf'); } }, Object.create(ccs.Bone.prototype),
                [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1], [1, 'a'], cc.CallFunc.create(() => {}),
                { src: 1, dst: 771 }];
function value() { return random() < 0.4 ? pick(instances) : pick(values); }
const receivers = () => [pick(instances), pick(instances), {}, undefined, 7, ccs[pick(classNames)].prototype];

const props = [];
// Tearing the singletons down mid-run is part of the destructive half.
const calls = classCalls(ccs, classNames, { props, skipStatic: (m) => m === 'destroyInstance' });
assert(calls.length > 250, 'the natives are installed: ' + calls.length);
assertEq(props.length, 23, 'the data accessors are installed');

let made = 0, failed = 0;
for (let round = 0; round < 16; ++round) {
  const [m, f] = callNatives(random, calls, receivers, 6, value);
  made += m; failed += f;
  for (const p of props) {
    for (const self of receivers()) {
      try { p.d.get.call(self); ++made; } catch (e) { ++failed; }
      try { p.d.set.call(self, value()); ++made; } catch (e) { ++failed; }
    }
  }
  if (round % 4 === 3) __test.gc();
}
expectMadeAndFailed(made, failed);

(async function () {
  const scene = await runningScene();
  let victims = [];
  const hostile = makeHostile(random, () => victims);
  let destroyed = 0;
  for (let round = 0; round < 6; ++round) {
    const holder = new cc.Node();
    scene.addChild(holder);
    victims = [holder];
    for (let i = 0; i < 5; ++i) {
      const arm = ccs.Armature.create('fuzz');
      const bone = ccs.Bone.create('b' + i);
      arm.addBone(bone, '');
      bone.addDisplay(new cc.Sprite(), 0);
      bone.changeDisplayWithIndex(0, true);
      holder.addChild(arm);
      const anim = arm.getAnimation();
      const harm = function () {
        const v = pick(victims);
        try {
          pick([() => v.removeFromParent(), () => anim.setMovementEventCallFunc(null), () => anim.setMovementEventCallFunc(harm, {}),
                () => anim.play(pick(['walk', 'jump', 'none'])), () => anim.stop(), () => __test.gc(),
                () => arm.removeBone(bone, true), () => ccs.ArmatureDataManager.getInstance().removeAnimationData('fuzz')])();
        } catch (e) { /* gone */ }
      };
      anim.setMovementEventCallFunc(harm, pick([{}, arm, undefined]));
      anim.setFrameEventCallFunc(harm);
      anim.play(pick(['walk', 'jump']));
      victims.push(arm, bone);

      const tl = ccs.ActionTimeline.create();
      tl.setDuration(6);
      const t = ccs.Timeline.create();
      for (let k = 0; k < 4; ++k) {
        const f = pick([ccs.EventFrame, ccs.PositionFrame, ccs.VisibleFrame, ccs.AlphaFrame]).create();
        f.setFrameIndex(k * 2);
        t.addFrame(f);
      }
      tl.addTimeline(t);
      tl.setFrameEventCallFunc(harm);
      tl.setLastFrameCallFunc(function () { harm(); tl.clearLastFrameCallFunc(); });
      arm.runAction(tl);
      tl.gotoFrameAndPlay(0, pick([1, 3]), pick([0, 1]), true);

      // Components and actions whose callbacks tear things down mid-step.
      const ctl = ccs.ComController.create();
      ctl.update = harm;
      ctl.onExit = harm;
      arm.addComponent(ctl);
      const audio = ccs.ComAudio.create();
      audio.setFile('fuzz.ogg');
      arm.addComponent(audio);
      const am = ccs.ActionManager.getInstance();
      am.initWithDictionaryEx('fuzz.json', '{"actionlist":[{"name":"a' + i + '","totaltime":0.02}]}', holder);
      am.playActionByName('fuzz.json', 'a' + i, cc.CallFunc.create(function () {
        harm();
        if (random() < 0.5) am.releaseActions();
      }));
      victims.push(ctl, audio, bone.getDisplayManager(), ccs.ColliderDetector.create(bone));
    }
    await runFrames(4);
    animationData('fuzz');
    destroyed += callDestructive(random, calls, victims, instances, 4, hostile, value);
    const arg = () => { const r = random(); return r < 0.35 ? hostile() : r < 0.7 ? pick(victims) : value(); };
    for (const p of props) {
      try { p.d.set.call(pick(instances), arg()); } catch (e) { ++destroyed; }
    }
    await runFrames(4);
    __test.gc();
    try { holder.removeFromParent(); } catch (e) { /* freed by a hostile call */ }
  }
  assert(destroyed > 0, 'some destructive calls failed cleanly');
  __test.takeReportedErrors();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
