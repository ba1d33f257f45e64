// Script schedules on nodes and through cc.Scheduler: the frames they fire
// on, repeats, delays, pausing with the node, update schedules and their
// priorities, the wrapper tables, and the errors of the natives.
// The runner steps the director with a fixed delta of 1/60 s.
const director = cc.Director.getInstance();
const scheduler = director.getScheduler();
const DT = 1 / 60;

(async function () {
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(2);
  assert(director.getRunningScene() === scene, 'the scene runs');

  // --- every frame, a limited number of times, once, after a delay
  const node = new cc.Node();
  scene.addChild(node);
  assertEq(node.isRunning(), true);
  const calls = { every: 0, three: 0, once: 0, later: 0, thisOk: true, deltas: [] };
  const every = function (dt) { calls.every++; calls.thisOk = calls.thisOk && this === node; calls.deltas.push(dt); };
  const three = function () { calls.three++; };
  const once = function () { calls.once++; };
  const later = function () { calls.later++; };
  assertEq(node.schedule(every), undefined);
  node.schedule(three, 0, 2);          // repeat 2: three runs in all
  node.scheduleOnce(once);
  node.scheduleOnce(later, 10 * DT);   // about ten frames from now
  await runFrames(5);
  assertEq(calls.every, 5, 'a schedule without interval runs every frame');
  assert(calls.thisOk, 'the node is `this`');
  assert(calls.deltas.every((d) => typeof d === 'number' && Math.abs(d - DT) < 1e-6), 'the delta is a number');
  assertEq(calls.three, 3, 'repeat 2 runs three times');
  assertEq(calls.once, 1, 'scheduleOnce runs once');
  assertEq(calls.later, 0, 'the delayed one waits');
  await runFrames(8);
  assertEq(calls.later, 1, 'the delayed one ran once');
  assertEq(calls.three, 3);

  // Scheduling the same function again reuses its wrapper (and only updates
  // the engine's interval); unschedule stops it.
  // The schedules that ran their course (three, once, later) let go of
  // their wrappers.
  assertEq(__core4.wrapperCount(node), 1, 'finished schedules keep no wrapper');
  node.schedule(every, 0);
  assertEq(__core4.wrapperCount(node), 1, 'one wrapper per (node, function)');
  node.unschedule(every);
  const stopped = calls.every;
  await runFrames(3);
  assertEq(calls.every, stopped, 'unschedule stops the function');
  assertEq(__core4.wrapperCount(node), -1, 'and its wrapper goes: the node has none left');
  assertEq(node.unschedule(every), undefined, 'a second unschedule does nothing');
  assertEq(node.unschedule(), undefined, 'unschedule without its argument does nothing');

  // An interval: 4 frames between runs.
  let ticks = 0;
  const interval = function () { ticks++; };
  node.schedule(interval, 4 * DT - 1e-4);
  await runFrames(12);
  assert(ticks >= 2 && ticks <= 4, 'about three runs in twelve frames: ' + ticks);

  // The same function on two nodes: two wrappers; unschedule on one leaves
  // the other running.
  const other = new cc.Node();
  scene.addChild(other);
  let shared = { a: 0, b: 0 };
  const both = function () { if (this === node) shared.a++; else if (this === other) shared.b++; };
  node.schedule(both);
  other.schedule(both);
  await runFrames(2);
  assertEq(shared, { a: 2, b: 2 });
  node.unschedule(both);
  await runFrames(2);
  assertEq(shared, { a: 2, b: 4 }, 'only the node unscheduled stops');

  // --- pause / resume with the node
  const before = ticks;
  node.pause();
  await runFrames(10);
  assertEq(ticks, before, 'a paused node runs no schedule');
  node.resume();
  await runFrames(10);
  assert(ticks > before, 'resume starts it again');
  node.unscheduleAllCallbacks();
  assertEq(__core4.wrapperCount(node), -1, 'unscheduleAllCallbacks drops every wrapper of the node');
  const after = ticks;
  await runFrames(6);
  assertEq(ticks, after);

  // A schedule made on a node that is not running starts paused and runs once
  // the node enters; leaving pauses it, a cleanup drops it.
  const idle = new cc.Node();
  idle.retain();  // kept while it is out of the tree
  let idleRuns = 0;
  idle.schedule(function () { idleRuns++; });
  await runFrames(3);
  assertEq(idleRuns, 0, 'created paused');
  scene.addChild(idle);
  await runFrames(3);
  assertEq(idleRuns, 3, 'resumed when the node entered');
  const keep = new cc.Node();
  scene.addChild(keep);
  keep.setUserObject(idle);
  idle.removeFromParent(false);
  await runFrames(3);
  assertEq(idleRuns, 3, 'paused when the node left');
  scene.addChild(idle);
  await runFrames(1);
  assertEq(idleRuns, 4);
  idle.removeFromParent(true);
  assertEq(__core4.wrapperCount(idle), -1, 'cleanup drops the wrappers');
  idle.release();
  await runFrames(2);
  assertEq(idleRuns, 4);

  // --- update schedules
  const updates = [];
  node.update = function (dt) { updates.push([this === node, typeof dt]); };
  node.scheduleUpdate();
  await runFrames(2);
  assertEq(updates, [[true, 'number'], [true, 'number']]);
  node.unscheduleUpdate();
  await runFrames(2);
  assertEq(updates.length, 2, 'unscheduleUpdate stops the update');
  node.scheduleUpdateWithPriority(3);
  await runFrames(1);
  assertEq(updates.length, 3);
  node.unscheduleUpdate();
  // A node without an update function gets a wrapper that finds nothing to call.
  const bare = new cc.Node();
  scene.addChild(bare);
  bare.scheduleUpdate();
  await runFrames(1);
  bare.unscheduleUpdate();

  // --- cc.Scheduler forms
  const plain = { runs: 0 };
  const plainFn = function () { this.runs++; };
  const pureRoots = () => __test.rootNames()['Pure JS target'] || 0;
  const rootsBefore = pureRoots();
  scheduler.scheduleCallbackForTarget(plain, plainFn, 0, 1, 0, false);  // two runs
  assertEq(pureRoots(), rootsBefore + 1, 'a plain target is rooted by its wrapper');
  scheduler.scheduleCallbackForTarget(node, plainFn, 0, 0, 0, false);
  assertEq(pureRoots(), rootsBefore + 1, 'a paired target is not');
  scheduler.unscheduleAllCallbacksForTarget(node);
  await runFrames(4);
  assertEq(plain.runs, 2, 'repeat 1 runs twice, with the target as `this`');
  scheduler.unscheduleCallbackForTarget(plain, plainFn);
  assertEq(__core4.wrapperCount(plain), -1);
  assertEq(pureRoots(), rootsBefore, 'the root goes with the wrapper');

  const ticker = { n: 0 };
  scheduler.scheduleCallbackForTarget(ticker, function () { ticker.n++; });
  await runFrames(2);
  assertEq(ticker.n, 2, 'defaults: every frame, forever, not paused');
  assertEq(scheduler.isTargetPaused(ticker), false);
  scheduler.pauseTarget(ticker);
  assertEq(scheduler.isTargetPaused(ticker), true);
  await runFrames(2);
  assertEq(ticker.n, 2);
  scheduler.resumeTarget(ticker);
  await runFrames(1);
  assertEq(ticker.n, 3);
  assertEq(scheduler.isTargetPaused({}), undefined, 'a target never scheduled has no answer');
  assertEq(scheduler.pauseTarget({}), undefined);
  scheduler.unscheduleAllCallbacksForTarget(ticker);
  await runFrames(1);
  assertEq(ticker.n, 3);

  // Paused from the start.
  const sleeper = { n: 0 };
  scheduler.scheduleCallbackForTarget(sleeper, function () { sleeper.n++; }, 0, 4294967294, 0, true);
  await runFrames(2);
  assertEq(sleeper.n, 0);
  scheduler.resumeTarget(sleeper);
  await runFrames(1);
  assertEq(sleeper.n, 1);
  scheduler.unscheduleAllCallbacksForTarget(sleeper);

  // Update schedules by priority; unscheduleAllCallbacksWithMinPriority keeps
  // only the updates below the minimum.
  const order = [];
  const low = { update() { order.push('low'); } };
  const high = { update() { order.push('high'); } };
  const timer = { n: 0 };
  scheduler.scheduleUpdateForTarget(high, 5);
  scheduler.scheduleUpdateForTarget(low, -5);
  scheduler.scheduleCallbackForTarget(timer, function () { timer.n++; });
  await runFrames(1);
  assertEq(order, ['low', 'high'], 'lower priorities first');
  scheduler.unscheduleAllCallbacksWithMinPriority(0);
  assertEq([__core4.wrapperCount(low), __core4.wrapperCount(high), __core4.wrapperCount(timer)], [1, -1, -1]);
  order.length = 0;
  const timerRuns = timer.n;
  await runFrames(2);
  assertEq(order, ['low', 'low'], 'only the update below the minimum stays');
  assertEq(timer.n, timerRuns);
  scheduler.unscheduleUpdateForTarget(low);
  await runFrames(1);
  assertEq(order.length, 2);

  // unscheduleAllCallbacks empties both tables.
  const lastOne = { n: 0 };
  scheduler.scheduleCallbackForTarget(lastOne, function () { lastOne.n++; });
  node.schedule(function () { lastOne.n++; });
  scheduler.unscheduleAllCallbacks();
  assertEq([__core4.tables().targets, __core4.tables().callbacks], [0, 0]);
  await runFrames(2);
  assertEq(lastOne.n, 0);

  // A throwing schedule is reported and keeps running.
  let throws = 0;
  const thrower = function () { throws++; throw new Error('tick failed'); };
  node.schedule(thrower);
  await runFrames(2);
  assertEq(throws, 2);
  const reported = __test.takeReportedErrors();
  assert(reported.length === 2 && reported[0].indexOf('tick failed') >= 0, 'reported: ' + reported);
  node.unschedule(thrower);

  // --- errors
  const f = function () {};
  assertThrows(() => node.schedule(), 'wrong number of arguments');
  assertThrows(() => node.scheduleOnce(), 'wrong number of arguments');
  // Five arguments schedule nothing and leave no wrapper behind.
  assertThrows(() => node.schedule(f, 1, 2, 3, 4), 'wrong number of arguments');
  assertEq(__core4.wrapperCount(node), -1);
  assertThrows(() => node.schedule('f'), 'Error processing arguments');
  assertThrows(() => node.schedule(f, { valueOf() { throw new Error('bad interval'); } }), 'bad interval');
  assertThrows(() => cc.Node.prototype.schedule.call({}, f), 'Invalid Native Object');
  assertThrows(() => cc.Node.prototype.scheduleOnce.call(scheduler, f), 'Invalid Native Object');
  assertThrows(() => node.scheduleUpdate(1), 'wrong number of arguments: 1, was expecting 0');
  assertThrows(() => node.scheduleUpdateWithPriority(), 'wrong number of arguments: 0, was expecting 1');
  assertThrows(() => node.scheduleUpdateWithPriority(NaN), 'Error processing arguments');
  assertThrows(() => cc.Node.prototype.unscheduleUpdate.call({}), 'Invalid Native Object');
  assertThrows(() => node.unscheduleUpdate(1), 'wrong number of arguments: 1, was expecting 0');
  assertThrows(() => node.unscheduleAllCallbacks(1), 'wrong number of arguments: 1, was expecting 0');
  assertThrows(() => node.pause(1), 'js_cocos2dx_Node_pause : wrong number of arguments: 1, was expecting 0');
  assertThrows(() => cc.Node.prototype.resume.call({}), 'js_cocos2dx_Node_resume : Invalid Native Object');
  assertThrows(() => scheduler.scheduleCallbackForTarget({}), 'wrong number of arguments');
  assertThrows(() => scheduler.scheduleCallbackForTarget(5, f), 'Error processing arguments');
  assertThrows(() => scheduler.scheduleUpdateForTarget(), 'wrong number of arguments');
  assertThrows(() => scheduler.scheduleUpdateForTarget({}, 'x'), 'Error processing arguments');
  assertThrows(() => scheduler.unscheduleCallbackForTarget({}), 'wrong number of arguments: 1, was expecting 2');
  assertThrows(() => scheduler.unscheduleUpdateForTarget(), 'wrong number of arguments: 0, was expecting 1');
  assertThrows(() => scheduler.unscheduleAllCallbacks(1), 'wrong number of arguments: 1, was expecting 0');
  assertThrows(() => scheduler.unscheduleAllCallbacksWithMinPriority(), 'wrong number of arguments: 0, was expecting 1');
  assertThrows(() => scheduler.unscheduleAllCallbacksWithMinPriority('x'), 'Error processing arguments');
  assertThrows(() => scheduler.isTargetPaused(), 'wrong number of arguments: 0, was expecting 1');
  assertThrows(() => cc.Scheduler.prototype.pauseTarget.call({}, {}), 'Invalid Native Object');
  assertThrows(() => cc.Scheduler.prototype.unscheduleAllCallbacksForTarget.call(node, {}), 'Invalid Native Object');
  __test.takeLog();

  node.removeFromParent(true);
  other.removeFromParent(true);
  bare.removeFromParent(true);
  assertEq([__core4.tables().targets, __core4.tables().callbacks], [0, 0], 'every wrapper is gone');
  assertEq(__test.takeReportedErrors(), []);
})().catch((e) => { __test.fail(String(e) + "\n" + (e && e.stack)); });
