// Life cycle: scenes enter and leave through the director, nodes pass the
// calls to their children, the four engine callbacks call their script
// functions (with the node as `this`), enumerateChildren and
// performFunctionInCocosThread call back, and a throwing callback is
// reported without stopping the engine.
//
// Each step runs in a frame of its own (queued on the director's scheduler),
// so the scene changes one step asks for have happened when the next runs.
const director = cc.Director.getInstance();
const steps = [];
let stepsDone = false;
function runSteps() {
  const step = steps.shift();
  if (!step) { stepsDone = true; return; }
  director.getScheduler().performFunctionInCocosThread(function () {
    try { step(); } catch (e) { __test.fail(String(e && e.stack || e)); steps.length = 0; }
    runSteps();
  });
}

assert(director === cc.Director.getInstance(), 'one script object for the director');
assertThrows(() => cc.Director.getInstance(1), 'js_cocos2dx_Director_getInstance : wrong number of arguments');

const events = [];
const scene = cc.Scene.create();
const node = new cc.Node();
const kid = new cc.Node();
let next = null;
node.addChild(kid);
scene.addChild(node);
// The scene keeps a keeper, which keeps the node while it is out of the tree
// (objects that nothing holds go at the end of the frame).
const keeper = new cc.Node();
scene.addChild(keeper);
keeper.setUserObject(node);
node.setOnEnterCallback(function () { assert(this === node); events.push('enter:' + arguments.length); });
node.setonEnterTransitionDidFinishCallback(function () { events.push('enterDone'); });
node.setonExitTransitionDidStartCallback(function () { events.push('exitStart'); });
node.setOnExitCallback(function () { events.push('exit'); });
assertEq(node.isRunning(), false);

steps.push(function () {
  director.runWithScene(scene);
});

steps.push(function () {
  assert(director.getRunningScene() === scene);
  assertEq(events, ['enter:0', 'enterDone']);
  assertEq([scene.isRunning(), node.isRunning(), kid.isRunning()], [true, true, true]);
  assert(node.getScene() === scene && kid.getScene() === scene);

  // A child added to a running node enters at once, and leaves when removed.
  const late = new cc.Node();
  late.setOnEnterCallback(function () { events.push('late'); });
  node.addChild(late);
  assertEq(late.isRunning(), true);
  assertEq(events.pop(), 'late');
  node.removeChild(late);
  assertEq(late.isRunning(), false);

  // A cleared callback is not called any more.
  node.setOnExitCallback(null);
  node.removeFromParent(false);
  assertEq(events, ['enter:0', 'enterDone', 'exitStart']);
  assertEq([node.isRunning(), kid.isRunning()], [false, false]);
  scene.addChild(node);
  assertEq(events.slice(-2), ['enter:0', 'enterDone']);
  assertEq(node.isRunning(), true);

  // Pushing a scene: the old one leaves (and stays on the director's stack).
  node.setOnExitCallback(function () { events.push('exit'); });
  next = cc.Scene.create();
  director.pushScene(next);
});

steps.push(function () {
  assert(director.getRunningScene() === next);
  assertEq(events.slice(-2), ['exitStart', 'exit']);
  assertEq([scene.isRunning(), node.isRunning()], [false, false]);

  // A callback that throws is reported; the engine goes on.
  __test.takeReportedErrors();
  const thrower = new cc.Node();
  thrower.setOnEnterCallback(function () { throw new Error('from onEnter'); });
  next.addChild(thrower);
  assertEq(thrower.isRunning(), true);
  const reported = __test.takeReportedErrors();
  assertEq(reported.length, 1);
  assert(/from onEnter/.test(reported[0]), reported[0]);
});

// enumerateChildren: exact names, in order, until the function says true.
{
  const parent = new cc.Node();
  const named = [];
  for (let i = 0; i < 4; ++i) {
    const c = new cc.Node();
    parent.addChild(c, 0, i === 2 ? 'other' : 'x');
    named.push(c);
  }
  const seen = [];
  parent.enumerateChildren('x', function (child) { assert(this === parent); seen.push(child); return false; });
  assertEq(seen, [named[0], named[1], named[3]]);
  for (const [ret, count] of [[1, 1], ['s', 1], [{}, 1], [undefined, 3], [0, 3], [NaN, 3], ['', 3]]) {
    let calls = 0;
    parent.enumerateChildren('x', function () { ++calls; return ret; });
    assertEq(calls, count, 'returning ' + String(ret));
  }
  let calls = 0;
  __test.takeReportedErrors();
  parent.enumerateChildren('x', function () { ++calls; throw new Error('in enumerate'); });
  assertEq(calls, 3, 'a throwing function counts as false');
  assertEq(__test.takeReportedErrors().length, 3);
  parent.enumerateChildren('x', null);
  assertThrows(() => parent.enumerateChildren({ toString() { throw new Error('name'); } }, function () {}), 'name');
  assertThrows(() => parent.enumerateChildren('x'), 'js_cocos2dx_Node_enumerateChildren : wrong number of arguments: 1, was expecting 2');
}

// performFunctionInCocosThread: later, on the engine's loop, with the scheduler as `this`.
const scheduler = director.getScheduler();
let ran = null;
assertEq(scheduler.performFunctionInCocosThread(function () { ran = [this, arguments.length]; }), undefined);
assertEq(ran, null, 'nothing runs during the call');
// Anything but a function hands the engine an empty callback (on a scheduler
// nobody ticks: what an engine does with an empty callback is its own affair).
const idle = new cc.Scheduler();
assertEq(idle.performFunctionInCocosThread(5), undefined);
assertEq(idle.performFunctionInCocosThread(null), undefined);
steps.push(function () {
  assert(ran && ran[0] === scheduler && ran[1] === 0, 'the queued function ran');
});

// The time scale.
{
  const s = new cc.Scheduler();
  s.setTimeScale('2');
  assertEq(s.getTimeScale(), 2);
  s.setTimeScale('x');
  assert(Number.isNaN(s.getTimeScale()));
  assertThrows(() => s.setTimeScale({ valueOf() { throw new Error('scale'); } }), 'scale');
  assertThrows(() => s.setTimeScale(), 'js_cocos2dx_Scheduler_setTimeScale : wrong number of arguments: 0, was expecting 1');
}

// A callback's wrapper (two roots) lives while the engine keeps the callback.
{
  const roots = __test.rootNames()['JSFunctionWrapper'] || 0;
  const holder = new cc.Node();
  holder.setOnEnterCallback(function () {});
  assertEq(__test.rootNames()['JSFunctionWrapper'], roots + 2);
  holder.setOnEnterCallback(null);
  assertEq(__test.rootNames()['JSFunctionWrapper'] || 0, roots);
}

runSteps();
(async function () {
  await runFrames(30);
  assert(stepsDone, 'every step ran');
})().catch((e) => { __test.fail(String(e && e.stack || e)); });
