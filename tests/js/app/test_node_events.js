// Node life-cycle events through the real engine and bindings: an overriding
// onEnter runs once with 1 and, calling the default, lets the engine enter
// the node; a node that does not override gets no call but its script
// schedules start when it enters, stop when it leaves and go on cleanup.
(async () => {
  const director = cc.director || cc.Director.getInstance();
  const calls = [];
  const scene = new cc.Scene();

  const overriding = new cc.Node();
  overriding.onEnter = function () {
    calls.push(['onEnter', arguments.length, arguments[0]]);
    cc.Node.prototype.onEnter.call(this);
  };
  overriding.onExit = function (x) { calls.push(['onExit', x]); cc.Node.prototype.onExit.call(this); };

  const plain = new cc.Node();
  let updates = 0;
  plain.update = function () { updates++; };
  plain.scheduleUpdate();  // made paused: the node is not running yet

  scene.addChild(overriding);
  scene.addChild(plain);
  // Objects the engine does not hold end with the frame: the director holds
  // the scene, the scene its children.
  director.runWithScene(scene);
  assertEq(updates, 0);
  await runFrames(3);
  assertEq(calls, [['onEnter', 1, 1]], 'the override ran once with the argument 1');
  assert(overriding.isRunning(), 'the default handler entered the node');
  assert(plain.isRunning(), 'the plain node entered without a script call');
  assert(updates > 0, 'its schedule was resumed on enter');

  plain.retain();  // kept while out of the scene
  plain.removeFromParent(false);  // exit without cleanup: paused
  const paused = updates;
  await runFrames(3);
  assertEq(updates, paused, 'paused on exit');
  scene.addChild(plain);
  await runFrames(3);
  assert(updates > paused, 'resumed on enter again');

  plain.removeFromParent(true);  // exit and cleanup: the schedule goes
  const gone = updates;
  await runFrames(3);
  scene.addChild(plain);
  await runFrames(3);
  assertEq(updates, gone, 'cleanup dropped the schedule');
  plain.release();

  scene.removeChild(overriding, true);
  assertEq(calls[1], ['onExit', 1]);
  assertEq(calls.length, 2);
  assertEq(__test.takeReportedErrors(), []);
})();
