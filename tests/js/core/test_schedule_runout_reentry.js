// Schedules that end on their own (one-shot, or a repeat count used up),
// that are ended, or whose target goes: their wrappers and roots go with
// them, also when the callback schedules again or ends other schedules from
// inside. Then ten thousand of them over five hundred frames: the roots come
// back to the baseline, and the last frames walk no more entries than the
// first did.
const director = cc.Director.getInstance();
const scheduler = director.getScheduler();
const REPEAT_FOREVER = 0xfffffffe;

function counts() {
  const t = __core4.tables();
  return { roots: __test.rootCount(), targets: t.targets, callbacks: t.callbacks, timers: t.timers, updates: t.updates };
}

async function settle() {
  await runFrames(3);
  __test.gc();
  await runFrames(1);
}

// Each row starts schedules (on a node that lives throughout, or a plain
// object), runs `frames` frames, then `after` (if any) and settles: the
// tables and roots are back where they were, and the callbacks ran `calls`
// times in all.
function rows(node) {
  let calls = 0;
  const hit = () => { ++calls; };
  const table = [
    { name: 'one-shot on a long-lived node', frames: 2, calls: 5,
      start: () => { for (let i = 0; i < 5; ++i) node.scheduleOnce(function () { hit(); }, 0); } },
    { name: 'one-shot with a delay', frames: 20, calls: 3,
      start: () => { for (let i = 0; i < 3; ++i) node.scheduleOnce(function () { hit(); }, 0.05); } },
    { name: 'repeat count run out on a node', frames: 8, calls: 3 * 4,
      start: () => { for (let i = 0; i < 3; ++i) node.schedule(function () { hit(); }, 0, 3, 0); } },
    { name: 'one-shot on a plain target', frames: 2, calls: 4,
      start: () => { for (let i = 0; i < 4; ++i) scheduler.scheduleCallbackForTarget({}, function () { hit(); }, 0, 0, 0, false); } },
    { name: 'repeat count run out on a plain target', frames: 6, calls: 2 * 3,
      start: () => { for (let i = 0; i < 2; ++i) scheduler.scheduleCallbackForTarget({ i }, function () { hit(); }, 0, 2, 0, false); } },
    { name: 'plain target repeating for ever, ended', frames: 3, calls: 3, after: (s) => scheduler.unscheduleCallbackForTarget(s.t, s.fn),
      start: (s) => { s.t = {}; s.fn = function () { hit(); }; scheduler.scheduleCallbackForTarget(s.t, s.fn, 0, REPEAT_FOREVER, 0, false); } },
    { name: 'one-shot ended before it ran', frames: 2, calls: 0,
      start: () => { const fn = function () { hit(); }; node.scheduleOnce(fn, 10); node.unschedule(fn); } },
    // Scheduling a function again while its timer is live only changes the
    // interval: the timer on its last run still ends.
    { name: 'one-shot that schedules itself again from inside', frames: 5, calls: 1,
      start: () => {
        const fn = function () { hit(); this.scheduleOnce(fn, 0); };
        node.scheduleOnce(fn, 0);
      } },
    { name: 'one-shot that ends itself and schedules a fresh one', frames: 5, calls: 2,
      start: () => {
        let again = true;
        const fn = function () { hit(); if (again) { again = false; this.unschedule(fn); this.scheduleOnce(fn, 0); } };
        node.scheduleOnce(fn, 0);
      } },
    { name: 'one-shot that ends the node\'s other schedules (one not yet run)', frames: 3, calls: 0,
      start: () => {
        node.schedule(function () { hit(); }, 5);
        node.scheduleOnce(function () { this.unscheduleAllCallbacks(); }, 0);
        node.scheduleOnce(function () { hit(); }, 0);
      } },
    { name: 'same function on a node and a plain target', frames: 2, calls: 2,
      start: () => {
        const fn = function () { hit(); };
        node.scheduleOnce(fn, 0);
        scheduler.scheduleCallbackForTarget({}, fn, 0, 0, 0, false);
      } },
    { name: 'one-shot beside the node\'s own update', frames: 2, calls: 1, after: () => node.unscheduleUpdate(),
      start: () => { node.update = function () {}; node.scheduleUpdate(); node.scheduleOnce(function () { hit(); }, 0); } },
    { name: 'one-shot on a node that goes before it runs', frames: 2, calls: 0,
      start: () => { const n = new cc.Node(); n.scheduleOnce(function () { hit(); }, 0); } },
    { name: 'one-shot whose node is removed by it', frames: 2, calls: 1,
      start: () => {
        const n = new cc.Node();
        node.addChild(n);
        n.scheduleOnce(function () { hit(); this.removeFromParent(true); }, 0);
      } },
  ];
  return { table, calls: () => calls, reset: () => { calls = 0; } };
}

async function runRows(scene) {
  const node = new cc.Node();
  scene.addChild(node);
  const { table, calls, reset } = rows(node);
  await settle();
  for (const row of table) {
    const base = counts();
    reset();
    const state = {};
    row.start(state);
    await runFrames(row.frames);
    if (row.after) row.after(state);
    await settle();
    assertEq(calls(), row.calls, row.name + ': callbacks');
    assertEq(counts(), base, row.name + ': back at the baseline');
  }
  node.removeFromParent(true);
}

// Ten thousand one-shot and repeat-count schedules, twenty a frame, on one
// long-lived node, one long-lived plain object and fresh plain objects. The
// work of a frame does not grow with the schedules that ended before it: the
// entries the scheduler walks in a tick, the live entries of the script's
// schedule tables and the wrappers kept for each long-lived target stay
// within what the schedules still running need, from the first frames to
// the last. (bench_frame_loop times such frames.)
async function runMany(scene) {
  const node = new cc.Node();
  scene.addChild(node);
  const keeper = { name: 'long-lived target' };
  await settle();
  const base = counts();
  const baseWalked = __core4.schedulerEntries();
  let ran = 0;
  const FRAMES = 500, PER_FRAME = 20;
  // What a frame's work is counted by, and the most each reached in the
  // first and the last hundred frames.
  const measures = {
    'entries the scheduler walks': () => __core4.schedulerEntries() - baseWalked,
    'script timers': () => counts().timers - base.timers,
    'schedule table callbacks': () => counts().callbacks - base.callbacks,
    'wrappers of the node': () => Math.max(0, __core4.wrapperCount(node)),
    'wrappers of the long-lived object': () => Math.max(0, __core4.wrapperCount(keeper)),
  };
  const first = {}, last = {};
  for (let f = 0; f < FRAMES; ++f) {
    for (let k = 0; k < PER_FRAME; ++k) {
      switch (k % 4) {
        case 0: node.scheduleOnce(function () { ++ran; }, 0); break;
        case 1: node.schedule(function () { ++ran; }, 0, 1, 0); break;
        case 2: scheduler.scheduleCallbackForTarget(keeper, function () { ++ran; }, 0, 0, 0, false); break;
        case 3: scheduler.scheduleCallbackForTarget({ f }, function () { ++ran; }, 0, 1, 0, false); break;
      }
    }
    await runFrames(1);
    const stretch = f < 100 ? first : f >= FRAMES - 100 ? last : null;
    if (!stretch) continue;
    for (const [what, read] of Object.entries(measures)) stretch[what] = Math.max(stretch[what] || 0, read());
  }
  await settle();
  assertEq(ran, FRAMES * PER_FRAME / 4 * (1 + 2 + 1 + 2), 'every schedule ran its course');
  assertEq(counts(), base, 'ten thousand ended schedules: back at the baseline');
  // At the end of a frame the schedules made in it wait for their first run
  // and half of those of the frame before for their second: a timer each,
  // and at most a target each, whatever ran out before.
  const live = PER_FRAME + PER_FRAME / 2;
  for (const what of Object.keys(measures)) {
    assert(last[what] <= first[what], what + ': ' + last[what] + ' in the last hundred frames, ' + first[what] +
           ' in the first');
    assert(last[what] <= 2 * live, what + ': ' + last[what] + ' at most in the last frames, for ' + live +
           ' schedules still running');
  }
  node.removeFromParent(true);
}

(async function () {
  const scene = new cc.Scene();
  director.runWithScene(scene);
  await runFrames(2);
  await runRows(scene);
  await runMany(scene);
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
