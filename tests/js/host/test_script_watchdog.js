// The script watchdog: a call into script that runs past the time limit is
// stopped wherever the engine made it (a schedule, an update, an action's
// callback, a node event, a promise job), reported once at the line it was
// running, and the game goes on: the next frames come, other callbacks run.
// A stop asked by native code while script runs ends that script.
// A stop holds: a loop around a native that calls script (enumerations,
// physics iterators and handlers, node events during a removal, listeners,
// actions, require/executeScript) ends with the stopped callback: the native
// makes no further call, no catch or finally runs, the clock is not started
// again (one report), and the frames go on.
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
      // Added by a schedule: the stop ends the whole call it was made in.
      const adder = {};
      d.getScheduler().scheduleCallbackForTarget(adder, () => {
        d.getScheduler().unscheduleAllCallbacksForTarget(adder);
        scene.addChild(node);
      });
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

  // [row, set up: returns the body a scheduled callback loops over (null:
  //  the engine calls the spinning function itself), whether the native
  //  itself ends the caller's frame (the statement after it never runs)]
  const FIXTURE = __test.env('LV_TEST_SOURCE_DIR') + '/js/host/fixtures/spin_required.js';
  const disp = d.getEventDispatcher();
  const holdRows = (spinner) => [
    ['enumerateChildren', () => {
      const p = new cc.Node();
      for (let i = 0; i < 3; i++) { const c = new cc.Node(); c.setName('x'); p.addChild(c); }
      return () => p.enumerateChildren('x', spinner);
    }, false],
    ['space.eachBody', () => {
      const s = new cp.Space();
      for (let i = 0; i < 3; i++) s.addBody(new cp.Body(1, 1));
      return () => s.eachBody(spinner);
    }, true],
    ['a pre-solve handler in space.step', () => {
      const s = new cp.Space();
      for (let i = 0; i < 3; i++) {
        const b = s.addBody(new cp.Body(1, 1));
        b.setPos({ x: i * 5, y: 0 });
        s.addShape(new cp.CircleShape(b, 10, { x: 0, y: 0 }));
      }
      s.addCollisionHandler(0, 0, null, spinner, null, null);
      return () => s.step(1 / 60);
    }, true],
    ['onExit during removeAllChildren', () => () => {
      const p = new cc.Node();
      scene.addChild(p);
      for (let i = 0; i < 3; i++) {
        const c = new cc.Node();
        c.onExit = function () { cc.Node.prototype.onExit.call(this); spinner(); };
        p.addChild(c);
      }
      p.removeAllChildren();
    }, false],
    ['listeners of a dispatched event', () => {
      for (let i = 0; i < 3; i++) disp.addEventListenerWithFixedPriority(cc.EventListenerCustom.create('holds', spinner), i + 1);
      return () => disp.dispatchEvent(new cc.EventCustom('holds'));
    }, false],
    ['actions of one frame', () => {
      for (let i = 0; i < 3; i++) {
        const n = new cc.Node();
        scene.addChild(n);
        n.runAction(cc.CallFunc.create(spinner));
      }
      return null;
    }, false],
    ['require', () => () => require(FIXTURE), true],
    ['executeScript', () => () => executeScript(FIXTURE), true],
  ];

  for (const mode of ['asked', 'limit']) {
    let calls = 0;
    // One line each: the report names the looping line.
    const SPINNER_LINE = new Error().lineNumber + (mode === 'asked' ? 2 : 3);
    const spinner = mode === 'asked'
      ? () => { ++calls; __watchdog.requestInterrupt('asked by the test'); for (;;) {} }
      : () => { ++calls; for (;;) {} };
    globalThis.spinInRequire = spinner;
    __watchdog.setCallTimeLimit(mode === 'limit' ? 0.3 : 0);
    for (const [row, setUp, atOnce] of holdRows(spinner)) {
      const where = mode + ': ' + row;
      calls = 0;
      __test.takeReportedErrors();
      const before = __watchdog.stoppedCount();
      const st = { rounds: 0, after: false, caught: false, finallyRan: false };
      const body = setUp();
      if (body) {
        let ran = false;
        const target = {};
        d.getScheduler().scheduleCallbackForTarget(target, () => {
          if (ran) return;
          ran = true;
          try {
            for (;;) {
              ++st.rounds;
              body();
              st.after = true;
            }
          } catch (e) {
            st.caught = true;
          } finally {
            st.finallyRan = true;
          }
        });
        await waitUntil(() => __watchdog.stoppedCount() > before, 600, where);
        d.getScheduler().unscheduleAllCallbacksForTarget(target);
      } else {
        await waitUntil(() => __watchdog.stoppedCount() > before, 600, where);
      }
      // A schedule of its own shows that the frames go on.
      let ticks = 0;
      const ticker = {};
      d.getScheduler().scheduleCallbackForTarget(ticker, () => { ++ticks; });
      await runFrames(4);
      d.getScheduler().unscheduleAllCallbacksForTarget(ticker);
      assertEq([calls, st.rounds, st.caught, st.finallyRan, __watchdog.stoppedCount() - before],
               [1, body ? 1 : 0, false, false, 1], where + ': [callbacks, rounds, caught, finally, stops]');
      if (atOnce) assert(!st.after, where + ': the native ended its caller at once');
      assert(ticks >= 3, where + ': the frames go on');
      const reported = __test.takeReportedErrors();
      assertEq(reported.length, 1, where + ': one report ' + JSON.stringify(reported));
      const m = /:(\d+): script stopped: (.*)$/.exec(__watchdog.lastReport());
      assert(m && Number(m[1]) === SPINNER_LINE, where + ': the report names the looping line: ' + __watchdog.lastReport());
      assertEq(m[2], mode === 'asked' ? 'asked by the test' : 'the script ran longer than 0.3 s', where);
    }
    scene.removeAllChildren();
    disp.removeCustomListeners('holds');
  }

  // A stopped promise job ends its round; the jobs after it run in the next
  // frame's round, not inside the stopped call.
  {
    __watchdog.setCallTimeLimit(0);
    __test.takeReportedErrors();
    const before = __watchdog.stoppedCount();
    let spun = 0;
    let laterAt = -1;
    let frame = 0;
    const counter = {};
    d.getScheduler().scheduleCallbackForTarget(counter, () => { ++frame; });
    const queuer = {};
    d.getScheduler().scheduleCallbackForTarget(queuer, () => {
      d.getScheduler().unscheduleAllCallbacksForTarget(queuer);
      Promise.resolve().then(() => { ++spun; __watchdog.requestInterrupt('asked by the test'); for (;;) {} });
      Promise.resolve().then(() => { laterAt = frame; });
    });
    await waitUntil(() => laterAt >= 0, 600, 'the job after the stopped one');
    const stoppedAt = frame;
    await runFrames(2);
    d.getScheduler().unscheduleAllCallbacksForTarget(counter);
    assertEq([spun, __watchdog.stoppedCount() - before, __test.takeReportedErrors().length], [1, 1, 1],
             'promise jobs: [spun, stops, reports]');
    assert(laterAt >= 1 && laterAt <= stoppedAt, 'the later job ran in a later round: ' + laterAt);
  }
  __watchdog.setCallTimeLimit(LIMIT);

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
