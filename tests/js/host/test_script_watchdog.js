// The script watchdog: a call into script that runs past the time limit is
// stopped wherever the engine made it (a schedule, an update, an action's
// callback, a node event, a promise job), reported once at the line it was
// running, and the game goes on: the next frames come, other callbacks run.
// A stop asked by native code while script runs ends that script.
const LIMIT = 1;
const reportLine = /:(\d+): script stopped: the script ran longer than 1 s$/;
const SPIN_LINE = new Error().lineNumber + 1;
const spin = () => { for (;;) {} };  // the line every report names

(async function () {
  const d = cc.Director.getInstance();
  const scene = new cc.Scene();
  d.runWithScene(scene);
  await runFrames(2);
  __watchdog.setCallTimeLimit(LIMIT);

  // [where the runaway call is made, a function that sets it up to call
  //  `runaway` once and returns a teardown]
  const rows = [
    ['a schedule', (runaway) => {
      const target = {};
      let n = 0;
      d.getScheduler().scheduleCallbackForTarget(target, () => { if (++n === 1) runaway(); });
      return () => d.getScheduler().unscheduleAllCallbacksForTarget(target);
    }],
    ['an update function', (runaway) => {
      const node = new cc.Node();
      let n = 0;
      node.update = () => { if (++n === 1) runaway(); };
      scene.addChild(node);
      node.scheduleUpdate();
      return () => node.removeFromParent();
    }],
    ['an action callback', (runaway) => {
      const node = new cc.Node();
      scene.addChild(node);
      node.runAction(cc.Sequence.create([cc.DelayTime.create(0.02), cc.CallFunc.create(runaway)]));
      return () => node.removeFromParent();
    }],
    ['a node entering the stage', (runaway) => {
      const node = new cc.Node();
      node.onEnter = function () { cc.Node.prototype.onEnter.call(this); runaway(); };
      scene.addChild(node);
      return () => node.removeFromParent();
    }],
    ['a promise job', (runaway) => {
      Promise.resolve().then(runaway);
      return () => {};
    }],
  ];

  for (const [where, setUp] of rows) {
    __test.takeReportedErrors();
    const before = __watchdog.stoppedCount();
    // A schedule of its own keeps ticking around the stopped call.
    const ticker = {};
    let ticks = 0;
    d.getScheduler().scheduleCallbackForTarget(ticker, () => { ++ticks; });
    let after = false;
    const tearDown = setUp(() => { spin(); after = true; });
    await waitUntil(() => __watchdog.stoppedCount() > before, 600);
    const ticksThen = ticks;
    await runFrames(5);
    assertEq(__watchdog.stoppedCount(), before + 1, where + ': stopped once');
    assert(!after, where + ': the stopped script did not go on');
    assert(ticks > ticksThen, where + ': the frames and other callbacks go on');
    const m = __watchdog.lastReport().match(reportLine);
    assert(m, where + ': the report ' + JSON.stringify(__watchdog.lastReport()));
    assertEq(Number(m[1]), SPIN_LINE, where + ': the report names the looping line');
    const reported = __test.takeReportedErrors();
    assertEq(reported.length, 1, where + ': one report through the host reporter');
    assert(/script stopped/.test(reported[0]) && /spin@/.test(reported[0]), where + ': with the script stack');
    d.getScheduler().unscheduleAllCallbacksForTarget(ticker);
    tearDown();
  }

  // A slow call under the limit runs to its end.
  let finished = false;
  const slow = {};
  d.getScheduler().scheduleCallbackForTarget(slow, () => {
    const end = Date.now() + 100;
    while (Date.now() < end) {}
    finished = true;
  }, 0, 0, 0, false);
  await waitUntil(() => finished, 60);
  d.getScheduler().unscheduleAllCallbacksForTarget(slow);
  assertEq(__test.takeReportedErrors(), [], 'nothing stopped under the limit');

  // A stop asked from native code while the script runs ends that script at
  // once (the statement after the request never runs).
  __watchdog.setCallTimeLimit(0);
  const stopped = __watchdog.stoppedCount();
  let reached = false;
  const asker = {};
  d.getScheduler().scheduleCallbackForTarget(asker, () => {
    __watchdog.requestInterrupt('asked by the test');
    for (let i = 0; i < 1e6; ++i) {}
    reached = true;
  }, 0, 0, 0, false);
  await runFrames(3);
  d.getScheduler().unscheduleAllCallbacksForTarget(asker);
  assertEq([__watchdog.stoppedCount() - stopped, reached], [1, false], 'a requested stop ends the running script');
  assert(/script stopped: asked by the test$/.test(__watchdog.lastReport()), __watchdog.lastReport());
  __test.takeReportedErrors();
})();
