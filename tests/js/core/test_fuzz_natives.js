// Every installed native of every core class, called with random argument
// counts and values on paired, unpaired and wrong-class receivers, must
// either succeed or throw a catchable error; the process never crashes.
// A destructive second part passes arguments whose conversions and callbacks
// free the receivers and arguments of the call in progress.
// Fixed seed, bounded number of calls. In the first rounds of both parts
// every call is also made from a call site the JIT has compiled (where a
// bound method takes its typed entry).
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/core/fixtures/core_class_table.js');
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/core/fixtures/hostile.js');

require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const random = fuzzRandom(0x2545F491);
const pick = random.pick;

// Objects of every class that can be made, some of them in a tree.
const instances = [];
for (const row of CORE_CLASS_TABLE) {
  const C = cc[row[0]];
  if (row[3] !== 'own') continue;
  try { instances.push(new C()); } catch (e) { /* waits for its constructor */ }
}
const scene = cc.Scene.create();
const tree = [scene, scene.getDefaultCamera()];
for (let i = 0; i < 6; ++i) {
  const n = new cc.Node();
  pick(tree).addChild(n, i, 'n' + i);
  tree.push(n);
}
instances.push(...tree, cc.Director.getInstance().getScheduler());
// The engine's services too (a view without a window stands for the game's).
__test.openView(960, 640);
const director = cc.Director.getInstance();
instances.push(director, director.getOpenGLView(), cc.FileUtils.getInstance(), cc.Configuration.getInstance(),
               cc.Application.getInstance(), cc.AnimationCache.getInstance());

const values = [0, 1, -1, 2.5, 1e10, -1e10, NaN, Infinity, '', 'text', '12', null, undefined, true, false,
                {}, [], [1, 2], new Array(16).fill(1), { x: 1, y: 2, z: 3 }, { width: 3, height: 4 },
                { r: 1, g: 2, b: 3 }, { a: 1, b: 0, c: 0, d: 1, tx: 0, ty: 0 },
                function () { return true; }, function () { throw new Error('cb'); },
                { valueOf() { throw new Error('valueOf'); } }, Object.create(cc.Node.prototype)];
function value() {
  return random() < 0.4 ? pick(instances) : pick(values);
}
const classes = Object.getOwnPropertyNames(cc).map((n) => cc[n]).filter((C) => typeof C === 'function' && C.prototype);
const receivers = () => [pick(instances), pick(instances), {}, undefined, 7, pick(classes).prototype];

// The natives: prototype methods and static functions of every class. Methods
// that would stop the frame loop or swap the engine's services are called
// with wrong receivers and counts only.
const calls = [];
const sparing = ['popScene', 'popToRootScene', 'popToSceneStackLevel', 'setScheduler', 'pause', 'replaceScene',
                 'runWithScene', 'pushScene', 'performFunctionInCocosThread', 'unscheduleAll',
                 'unscheduleAllWithMinPriority', 'unscheduleAllCallbacksWithMinPriority', 'end', 'restart', 'stopAnimation',
                 'mainLoop', 'drawScene', 'setOpenGLView', 'setActionManager', 'setEventDispatcher'];
// Never called on a real receiver here: they change files or leave the
// program (their own fuzz gives them paths inside a scratch directory).
const never = ['removeFile', 'removeDirectory', 'renameFile', 'writeToFile', 'createDirectory', 'setWritablePath',
               'setDefaultResourceRootPath', 'setSearchPaths', 'openURL'];
for (const name of Object.getOwnPropertyNames(cc)) {
  const C = cc[name];
  if (typeof C !== 'function' || !C.prototype) continue;
  for (const m of Object.getOwnPropertyNames(C.prototype)) {
    if (m === 'constructor' || m === '__nativeObj') continue;
    calls.push({ fn: C.prototype[m], where: name + '.' + m, spare: sparing.indexOf(m) >= 0 || m === 'ctor', cls: C,
                 never: never.indexOf(m) >= 0 });
  }
  for (const m of Object.getOwnPropertyNames(C)) {
    if (typeof C[m] === 'function') calls.push({ fn: C[m], where: name + '::' + m, isStatic: true });
  }
}
assert(calls.length > 150, 'the written natives are installed: ' + calls.length);

let made = 0, failed = 0;
const ROUNDS = 40;
const WARM_ROUNDS = 2;
watchCalls(calls);
for (let round = 0; round < ROUNDS; ++round) {
  for (const c of calls) {
    for (const self of receivers()) {
      const argc = Math.floor(random() * 6);
      const args = [];
      for (let i = 0; i < argc; ++i) args.push(value());
      if (c.spare && self instanceof c.cls && argc === c.fn.length) continue;
      if (c.never && self instanceof c.cls) continue;
      try {
        c.fn.apply(self, args);
        ++made;
      } catch (e) {
        ++failed;
        assert(e instanceof Error || typeof e === 'string' || e === undefined || typeof e === 'object',
               c.where + ' threw ' + typeof e);
      }
      if (round < WARM_ROUNDS) {
        try { callWarm(c.fn, self, args); } catch (e) { /* counted cold */ }
      }
    }
  }
  if (round % 4 === 3) __test.gc();
}
const typedBefore = typedCalls(calls);
assert(typedBefore > 0, 'some calls took their typed entry');
__test.takeReportedErrors();
assert(made > 0 && failed > 0, 'some calls succeeded and some failed: ' + made + '/' + failed);

// --- destructive mode: the objects a call works on live only through their
// parents or a script reference, and the arguments' valueOf, toString,
// getters and callbacks free them (and everything else in reach) while the
// call converts them or runs.
(async function () {
  const director = cc.Director.getInstance();
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(1);
  let victims = [];
  const hostile = makeHostile(random, () => victims);
  let destroyed = 0;
  for (let round = 0; round < 8; ++round) {
    // Fresh victims each round: a small tree under the scene and a few nodes
    // held only by a script reference.
    victims = [scene];
    for (let i = 0; i < 8; ++i) {
      const n = new cc.Node();
      pick(victims).addChild(n, i);
      victims.push(n);
    }
    for (let i = 0; i < 3; ++i) {
      const n = new cc.Node();
      n.retain();
      victims.push(n);
    }
    await runFrames(1);   // now only their parents and retains hold them
    const arg = () => { const r = random(); return r < 0.35 ? hostile() : r < 0.7 ? pick(victims) : value(); };
    for (const c of calls) {
      for (let k = 0; k < 2; ++k) {
        const self = random() < 0.8 ? pick(victims) : pick(instances);
        const argc = 1 + Math.floor(random() * 4);
        const args = [];
        for (let i = 0; i < argc; ++i) args.push(arg());
        if (c.spare && (self instanceof c.cls || c.isStatic)) continue;
        try { c.fn.apply(self, args); } catch (e) { ++destroyed; }
        if (k === 0 && round < 2) {
          try { callWarm(c.fn, self, args); } catch (e) { /* counted cold */ }
        }
      }
    }
    await runFrames(2);   // schedules, actions and callbacks made above run
    __test.gc();
    for (const v of victims) { try { v.release(); } catch (e) { /* not retained (any more) */ } }
  }
  assert(destroyed > 0, 'some destructive calls failed cleanly');
  assert(typedCalls(calls) > typedBefore, 'some destructive calls took their typed entry');
  __test.takeReportedErrors();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
