// Components through their owner's life: enter and exit with the owner (or on
// adding and removing while it runs), update every frame from the owner's
// schedule while enabled, script overrides found per event on the object or
// its prototype, and the natives' own rows and errors.
(async function () {
  const director = cc.Director.getInstance();
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(1);

  const log = [];
  const c = new cc.Component();
  c.setName('brain');
  c.onEnter = function () { log.push('enter'); cc.Component.prototype.onEnter.call(this); };
  c.onExit = function () { log.push('exit'); cc.Component.prototype.onExit.call(this); };
  c.update = function (dt) {
    log.push('update:' + dt);
    cc.Component.prototype.update.call(this, 0.25);  // the engine's own step, once
  };

  const owner = new cc.Node();
  owner.retain();  // it leaves the scene and comes back
  assertEq(owner.addComponent(c), true);
  assert(c.getOwner() === owner);
  assertEq(log, [], 'nothing before the owner runs');

  scene.addChild(owner);
  assertEq(log, ['enter'], 'the owner entering brings the component in');
  log.length = 0;
  await runFrames(3);
  assertEq(log, ['update:1', 'update:1', 'update:1'], 'one update per frame, with the integer 1');

  // Disabled components get no update.
  c.setEnabled(false);
  assertEq(c.isEnabled(), false);
  log.length = 0;
  await runFrames(2);
  assertEq(log, []);
  c.setEnabled('on');
  await runFrames(1);
  assertEq(log, ['update:1']);

  // Without an own "update" the script is not called; defining it on the
  // prototype of a script class takes effect at the next event.
  delete c.update;
  log.length = 0;
  await runFrames(2);
  assertEq(log, [], 'the default native is not an override');
  const Sub = function () {};
  Sub.prototype = Object.create(cc.Component.prototype);
  Sub.prototype.update = function () { log.push('sub update'); };
  Object.setPrototypeOf(c, Sub.prototype);
  await runFrames(1);
  assertEq(log, ['sub update']);
  c.update = null;
  await runFrames(1);
  assertEq(log, ['sub update'], 'null is no override');
  delete c.update;
  Object.setPrototypeOf(c, cc.Component.prototype);

  // Leaving and coming back with the owner.
  log.length = 0;
  owner.removeFromParent(false);
  assertEq(log, ['exit']);
  await runFrames(1);
  scene.addChild(owner);
  assertEq(log, ['exit', 'enter']);

  // Added to and removed from a running owner: enter and exit at once.
  const late = new cc.Component();
  late.setName('late');
  const lateLog = [];
  late.onEnter = function () { lateLog.push('enter'); };
  late.onExit = function () { lateLog.push('exit'); };
  late.update = function () { lateLog.push('update'); };
  owner.addComponent(late);
  assertEq(lateLog, ['enter']);
  await runFrames(1);
  assertEq(lateLog, ['enter', 'update']);
  assertEq(owner.removeComponent('late'), true);
  assertEq(lateLog, ['enter', 'update', 'exit']);
  assertThrows(() => late.getName(), 'js_cocos2dx_Component_getName : Invalid Native Object',
               'its owner held it last');
  await runFrames(1);
  assertEq(lateLog.length, 3, 'a removed component gets nothing more');

  // A component kept only by its owner lives as long as the owner holds it.
  (function () {
    const kept = cc.Component.create();
    kept.setName('kept');
    kept.ticks = 0;
    kept.update = function () { this.ticks++; };
    owner.addComponent(kept);
  })();
  __test.gc();
  await runFrames(2);
  assertEq(owner.getComponent('kept').ticks, 2);
  assertEq(owner.getComponent('kept').getName(), 'kept');

  // An update that removes its own component is safe.
  const selfRemoving = new cc.Component();
  selfRemoving.setName('once');
  let onceRuns = 0;
  selfRemoving.update = function () { ++onceRuns; owner.removeComponent(this); };
  owner.addComponent(selfRemoving);
  await runFrames(3);
  assertEq(onceRuns, 1);

  // setOwner: a node that does not hold the component stays alive for it.
  const holder = new cc.Node();
  scene.addChild(holder);
  const loose = new cc.Component();
  loose.setName('loose');
  holder.addComponent(loose);
  (function () { loose.setOwner(new cc.Node()); })();
  await runFrames(1);
  __test.gc();
  assert(loose.getOwner() instanceof cc.Node && loose.getOwner() !== holder, 'the owner set from script is kept');
  assertEq(loose.getOwner().getChildrenCount(), 0);
  assertEq(owner.addComponent(loose), false, 'a component with an owner is not added elsewhere');
  assertEq(holder.removeComponent(loose), true);

  // Direct calls of the natives.
  const plain = new cc.Component();
  assertEq(plain.init(), true);
  assertEq(plain.getName(), '');
  plain.setName(12);
  assertEq(plain.getName(), '12');
  assertEq(plain.update(0.5), undefined);
  assertEq(plain.isEnabled(), true);
  assert(cc.Component.create() instanceof cc.Component);
  [
    [() => plain.update(), 'js_cocos2dx_Component_update : wrong number of arguments: 0, was expecting 1'],
    [() => plain.setOwner(null), 'js_cocos2dx_Component_setOwner : Error processing arguments'],
    [() => plain.setOwner(plain), 'js_cocos2dx_Component_setOwner : Error processing arguments'],
    [() => plain.setOwner({}), 'Invalid Native Object'],
    [() => cc.Component.create(1), 'js_cocos2dx_Component_create : wrong number of arguments'],
    [() => cc.Component.prototype.getName.call(owner), 'js_cocos2dx_Component_getName : Invalid Native Object'],
    [() => cc.ComponentContainer.prototype.isEmpty.call(owner), 'js_cocos2dx_ComponentContainer_isEmpty : Invalid Native Object'],
    [() => cc.ComponentContainer.prototype.remove.call({}), 'js_cocos2dx_ComponentContainer_remove : Invalid Native Object'],
  ].forEach(([fn, message]) => assertThrows(fn, message));
  assertEq(plain.getOwner(), null);

  // The whole cycle ends with the scene.
  log.length = 0;
  owner.removeFromParent(true);
  assertEq(log, ['exit']);
  owner.release();
})();
