// What one launch does before it restarts, and what the next one finds:
// a restart asked for and a frame run by the script at once (the script goes
// on, the restart comes after it), and the engine's own updates unscheduled
// by the old game (the actions of the next one still run).
const director = cc.Director.getInstance();

// Each launch: what it does before its restart (the launch after it checks
// the stash).
const LAUNCHES = [
  ['__restartVM() and director.mainLoop() at the top level', () => {
    __restartVM();
    director.mainLoop();
  }],
  ['director.restart() and director.mainLoop() at the top level', () => {
    director.restart();
    director.mainLoop();
  }],
  ['director.mainLoop() as a promise job after one that asks for a restart', () =>
    // Natives all the way (the job calls Reflect.apply, which calls the
    // native): no script frame is on the stack.
    Promise.resolve().then(() => __restartVM()).then(Reflect.apply.bind(null, director.mainLoop, director, []))],
  ['the engine\'s updates unscheduled, then a restart', () => {
    new cc.Node().runAction(cc.MoveBy.create(1, { x: 1, y: 0 }));  // the engine's actions are on the frames
    director.getScheduler().unscheduleAllCallbacksWithMinPriority(-2147483648);
    __restartVM();
  }],
];

const phase = __test.phase;
if (phase > 0) assertEq(__test.stash('went on ' + (phase - 1)), 'yes', LAUNCHES[phase - 1][0] + ': the script went on');
if (phase < LAUNCHES.length) {
  const [what, run] = LAUNCHES[phase];
  Promise.resolve(run()).then(() => { __test.stash('went on ' + phase, 'yes'); },
                              (e) => { __test.fail(what + ': ' + e); });
} else {
  (async function () {
    // A first start's actions run, whatever the old game unscheduled.
    const scene = new cc.Scene();
    director.runWithScene(scene);
    const mover = new cc.Node();
    scene.addChild(mover);
    mover.runAction(cc.MoveBy.create(0.1, { x: 100, y: 0 }));
    await runFrames(12);
    assertEq(mover.getPositionX(), 100, 'a MoveBy of 100 ran to its end');
    assertEq(__test.takeReportedErrors(), []);
  })().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
}
