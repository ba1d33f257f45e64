// A VM reset with script schedules, update schedules, scheduler targets,
// touch delegates, listeners and script retains alive: the new VM starts with
// empty tables, and nothing scheduled in the old VM fires into the new one.
const director = cc.Director.getInstance();
const scheduler = director.getScheduler();

if (__test.phase === 0) {
  (async function () {
    const scene = cc.Scene.create();
    director.runWithScene(scene);
    await runFrames(2);
    const node = new cc.Node();
    scene.addChild(node);
    node.schedule(function () { this.ticks = (this.ticks || 0) + 1; });
    node.update = function () {};
    node.scheduleUpdate();
    const plain = { update() {} };
    scheduler.scheduleUpdateForTarget(plain, -3);
    scheduler.scheduleCallbackForTarget(plain, function () { this.n = (this.n || 0) + 1; }, 0);
    cc.registerTargetedDelegate(0, true, { onTouchBegan() { __test.stash('touched-after-reset', '1'); return true; } });
    cc.registerStandardDelegate(node);
    const listener = cc.EventListenerTouchOneByOne.create();
    listener.onTouchBegan = function () { __test.stash('listener-after-reset', '1'); return true; };
    __core4.addListener(listener, 2);
    node.retain();
    const callFunc = cc.CallFunc.create(function () {}, {}, {});
    callFunc.retain();
    await runFrames(2);
    const t = __core4.tables();
    assert(t.targets >= 2 && t.callbacks >= 2 && t.delegates === 2 && t.retained === 2, JSON.stringify(t));
    __test.stash('timers-before', String(t.timers));
    __test.stash('reset', 'yes');
    __restartVM();
  })().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
} else {
  (async function () {
    const t = __core4.tables();
    assertEq([t.targets, t.callbacks, t.delegates, t.retained], [0, 0, 0, 0], 'the tables start empty');
    __core4.touch(0, [[1, 5, 5]]);
    __core4.touch(2, [[1, 5, 5]]);
    await runFrames(5);
    assertEq(__test.stash('touched-after-reset'), undefined, 'no old delegate was called');
    assertEq(__test.stash('listener-after-reset'), undefined, 'no old listener was called');
    // The engine keeps only its own timers.
    assert(__core4.tables().timers < Number(__test.stash('timers-before')), 'the script timers are gone');
    // The new VM schedules as before.
    const scene = cc.Scene.create();
    director.runWithScene(scene);
    await runFrames(2);
    const node = new cc.Node();
    scene.addChild(node);
    let n = 0;
    node.schedule(function () { n++; });
    await runFrames(3);
    assertEq(n, 3);
    assertEq(__test.takeReportedErrors(), []);
  })().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
}
