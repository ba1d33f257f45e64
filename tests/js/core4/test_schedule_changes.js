// What a script changes between frames (and during one) reaches its
// schedules on the next frame: a replaced or removed `update`, an unschedule,
// a dropped node; and many targets scheduled on one function, unscheduled and
// dropped, leave the scheduler and the wrapper tables as they were.
// The runner steps the director with a fixed delta of 1/60 s.
const director = cc.Director.getInstance();
const scheduler = director.getScheduler();

(async function () {
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(2);
  const base = __core4.tables();

  // --- a replaced update is the one called next frame
  const node = new cc.Node();
  scene.addChild(node);
  const calls = [];
  node.update = function (dt) { calls.push('a'); };
  node.scheduleUpdate();
  await runFrames(2);
  assertEq(calls, ['a', 'a']);
  node.update = function (dt) {
    calls.push('b');
    // Replaced from inside itself: this frame keeps running b.
    this.update = function () { calls.push('c'); };
  };
  await runFrames(1);
  assertEq(calls.slice(2), ['b'], 'the replacement runs on the next frame');
  await runFrames(2);
  assertEq(calls.slice(3), ['c', 'c'], 'a replacement made during the frame runs on the one after');
  // No update at all: nothing is called and nothing is reported; one that is
  // not a function is reported each frame.
  node.update = undefined;
  await runFrames(2);
  assertEq(calls.length, 5);
  node.update = 42;
  await runFrames(1);
  const reported = __test.takeReportedErrors();
  assertEq(reported.length, 1, 'a non-function update is reported: ' + reported);
  // An update on the prototype, then an own one shadowing it.
  delete node.update;
  Object.setPrototypeOf(node, Object.assign(Object.create(Object.getPrototypeOf(node)), { update() { calls.push('proto'); } }));
  await runFrames(1);
  assertEq(calls.slice(5), ['proto'], 'an inherited update is found');
  node.update = function () { calls.push('own'); };
  await runFrames(1);
  assertEq(calls.slice(6), ['own']);
  // An update read through a getter: read once per frame.
  let reads = 0;
  Object.defineProperty(node, 'update', { configurable: true, get() { reads++; return function () { calls.push('got'); }; } });
  await runFrames(2);
  assertEq([reads, calls.slice(7)], [2, ['got', 'got']], 'one read of update per frame');
  node.unscheduleUpdate();
  await runFrames(1);
  assertEq(reads, 2, 'unscheduleUpdate stops the reads');

  // --- unscheduling between frames and during one
  const ticks = { a: 0, b: 0, c: 0 };
  const a = new cc.Node(), b = new cc.Node();
  scene.addChild(a);
  scene.addChild(b);
  const fa = function () { ticks.a++; };
  const fb = function () { ticks.b++; };
  a.schedule(fa, 0);
  b.schedule(fb, 0);
  await runFrames(2);
  assertEq(ticks, { a: 2, b: 2, c: 0 });
  a.unschedule(fa);
  await runFrames(1);
  assertEq(ticks, { a: 2, b: 3, c: 0 }, 'unschedule holds from the next frame');
  // An update (updates run before timers) that unschedules b's timer: b does
  // not run this frame.
  const killer = new cc.Node();
  scene.addChild(killer);
  killer.update = function () { b.unschedule(fb); ticks.c++; this.unscheduleUpdate(); };
  killer.scheduleUpdate();
  await runFrames(2);
  assertEq(ticks, { a: 2, b: 3, c: 1 }, 'an unschedule from another callback holds in the same frame');
  // A schedule made by a timer starts on the next frame; one made by an
  // update runs in the same frame's timers.
  let late = 0, early = 0;
  const maker = function () { b.schedule(function () { late++; }, 0); a.unschedule(maker); };
  a.schedule(maker, 0);
  await runFrames(1);
  assertEq(late, 0, 'not in the frame it was made');
  await runFrames(1);
  assertEq(late, 1);
  a.update = function () { a.schedule(function () { early++; }, 0); this.unscheduleUpdate(); };
  a.scheduleUpdate();
  await runFrames(1);
  assertEq(early, 1, 'made by an update: runs with the frame\'s timers');
  a.unscheduleAllCallbacks();
  b.unscheduleAllCallbacks();

  // --- a dropped node runs nothing more
  const dropped = { update: 0, tick: 0 };
  const gone = new cc.Node();
  scene.addChild(gone);
  gone.update = function () { dropped.update++; };
  gone.scheduleUpdate();
  gone.schedule(function () { dropped.tick++; }, 0);
  await runFrames(1);
  assertEq(dropped, { update: 1, tick: 1 });
  gone.removeFromParent(true);
  await runFrames(2);
  assertEq(dropped, { update: 1, tick: 1 }, 'a node removed with cleanup stops');
  assertEq(__core4.wrapperCount(gone), -1, 'and its wrappers are gone');
  // Dropped by another node's update in the middle of a frame.
  const victim = new cc.Node();
  scene.addChild(victim);
  let victimTicks = 0;
  victim.schedule(function () { victimTicks++; }, 0);
  const dropper = new cc.Node();
  scene.addChild(dropper);
  dropper.update = function () { victim.removeFromParent(true); this.unscheduleUpdate(); };
  dropper.scheduleUpdate();
  await runFrames(2);
  assertEq(victimTicks, 0, 'dropped before its timer ran');

  // --- many targets on one function: schedule, unschedule half, drop the rest
  const before = { timers: __core4.tables().timers, updates: __core4.tables().updates };
  const count = 3000;
  const holder = new cc.Node();
  scene.addChild(holder);
  const kids = [];
  const hits = new Map();
  const shared = function () { hits.set(this, (hits.get(this) || 0) + 1); };
  const sharedUpdate = function () { hits.set(this, (hits.get(this) || 0) + 1000); };
  for (let i = 0; i < count; ++i) {
    const k = new cc.Node();
    holder.addChild(k);
    k.update = sharedUpdate;
    k.scheduleUpdate();
    k.schedule(shared, 0);
    kids.push(k);
  }
  assertEq(__core4.tables().timers, before.timers + count);
  assertEq(__core4.tables().updates, before.updates + count);
  await runFrames(1);
  assert(kids.every((k) => hits.get(k) === 1001), 'every target ran once');
  // Unschedule every other target, in reverse order of scheduling.
  for (let i = count - 1; i >= 0; i -= 2) {
    kids[i].unschedule(shared);
    kids[i].unscheduleUpdate();
  }
  assertEq(__core4.tables().timers, before.timers + count / 2);
  assertEq(__core4.tables().updates, before.updates + count / 2);
  hits.clear();
  await runFrames(1);
  for (let i = 0; i < count; ++i) {
    const want = i % 2 === 1 ? undefined : 1001;
    if (hits.get(kids[i]) !== want) throw new Error('target ' + i + ' ran ' + hits.get(kids[i]));
  }
  // Drop them all.
  holder.removeFromParent(true);
  assertEq(__core4.tables().timers, before.timers);
  assertEq(__core4.tables().updates, before.updates);
  hits.clear();
  await runFrames(2);
  assertEq(hits.size, 0, 'no dropped target runs');
  kids.length = 0;

  node.removeFromParent(true);
  a.removeFromParent(true);
  b.removeFromParent(true);
  killer.removeFromParent(true);
  dropper.removeFromParent(true);
  const after = __core4.tables();
  assertEq([after.targets, after.callbacks], [base.targets, base.callbacks], 'the wrapper tables are as before');
  assertEq(__test.takeReportedErrors(), []);
})().catch((e) => { __test.fail(String(e) + "\n" + (e && e.stack)); });
