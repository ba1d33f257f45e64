// Transitions under hostile scripts: random transitions run through the
// director while the scenes' life-cycle callbacks, argument conversions and
// the script between frames replace scenes, finish or re-initialise the
// running transition, clean up and stop the scenes, nest transitions in
// nodes and collect. Any call may fail with a catchable error; nothing
// crashes and the director always ends with a scene. Fixed seed.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
(async function () {
  const random = fuzzRandom(0x7F4A7C15);
  const pick = random.pick;
  const d = cc.Director.getInstance();
  const NAMES = Object.getOwnPropertyNames(cc).filter((n) => /^Transition/.test(n) && n !== 'TransitionEaseScene');
  assertEq(NAMES.length, 36);

  const scenes = [];
  let current = null;  // the last transition made
  const attempt = (fn) => { try { fn(); } catch (e) { /* a catchable failure is fine */ } };

  // Something destructive, chosen at random (never popScene: popping the
  // last scene ends the program).
  let calm = false;
  function havoc() {
    if (calm) return;
    const r = random();
    const s = scenes.length ? pick(scenes) : null;
    if (r < 0.15) attempt(() => d.replaceScene(pick([s, makeTransition(), cc.Scene.create()])));
    else if (r < 0.25) attempt(() => current && current.finish());
    else if (r < 0.32) attempt(() => current && current.initWithDuration(random(), pick(scenes)));
    else if (r < 0.4) attempt(() => s && s.cleanup());
    else if (r < 0.48) attempt(() => s && s.stopAllActions());
    else if (r < 0.55) attempt(() => s && current && s.addChild(current));
    else if (r < 0.6) attempt(() => current && current.removeFromParent());
    else if (r < 0.65) attempt(() => current && current.hideOutShowIn());
    else if (r < 0.7) attempt(() => d.pushScene(makeTransition()));
    else if (r < 0.78) __test.gc();
  }

  function makeScene() {
    const s = cc.Scene.create();
    const hook = () => { if (random() < 0.3) havoc(); };
    s.setOnEnterCallback(hook);
    s.setOnExitCallback(hook);
    s.setonEnterTransitionDidFinishCallback(hook);
    s.setonExitTransitionDidStartCallback(hook);
    s.retain();
    scenes.push(s);
    if (scenes.length > 12) scenes.shift().release();
    return s;
  }

  // A transition of a random class; its arguments may be hostile.
  function makeTransition() {
    const name = pick(NAMES);
    const C = cc[name];
    const hostile = { valueOf() { havoc(); return 0.2; } };
    const duration = pick([0.1, 0.3, 0, NaN, hostile, '0.2']);
    const scene = random() < 0.9 ? makeScene() : pick([null, {}, new cc.Node(), d.getRunningScene()]);
    const extra = pick([0, 1, true, { r: 1, g: 2, b: 3 }, { valueOf() { havoc(); return 1; } }]);
    let t = null;
    attempt(() => { t = C.length === 3 || random() < 0.3 ? C.create(duration, scene, extra) : C.create(duration, scene); });
    if (t) current = t;
    return t;
  }

  d.runWithScene(makeScene());
  await runFrames(1);
  for (let round = 0; round < 150; ++round) {
    const t = makeTransition();
    if (t) attempt(() => d.replaceScene(t));
    const frames = 1 + Math.floor(random() * 12);
    for (let f = 0; f < frames; ++f) {
      if (random() < 0.2) havoc();
      await runFrames(1);
    }
  }
  // Whatever happened, the loop settles on a scene once the script is calm.
  calm = true;
  d.replaceScene(makeScene());
  await runFrames(60);
  assert(d.getRunningScene() !== null && !(d.getRunningScene() instanceof cc.TransitionScene), 'a plain scene runs at the end');
  for (const s of scenes) s.release();
  scenes.length = 0;
  current = null;
  __test.gc();
  await runFrames(2);
  __test.takeReportedErrors();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
