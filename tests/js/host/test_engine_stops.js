// A stop reaches the engine's own loops: an action that repeats two billion
// runs in one frame (instant actions, callbacks, repeats of repeats, inside
// a sequence, a spawn, a repeat forever, a speed) is ended by a time limit or
// by a stop asked from another thread (as a quit signal asks) within the
// limit, though no script may be running when it comes: one report, naming
// the action that ran long ("script stopped: ... (in the action cc.Repeat of
// cc.Place)"), not the script that happens to run next; the action ends (it
// is no longer running on its node), nothing after it in its sequence runs,
// and the frames go on with the other callbacks. A table view asking its
// data source for a million cells on show is ended the same way.
const BIG = 2147483647;
const pt = (x, y) => ({ x, y });
const place = () => cc.Place.create(pt(1, 2));

(async function () {
  const d = cc.Director.getInstance();
  const scene = new cc.Scene();
  d.runWithScene(scene);
  await runFrames(2);

  // [what, makes the action (h counts the callbacks), the action the report
  //  names, callbacks that must not run (h.after)]
  const rows = [
    ['a repeat of an instant action', () => cc.Repeat.create(place(), BIG), /cc\.Repeat of cc\.Place/],
    ['a repeat of a callback', (h) => cc.Repeat.create(cc.CallFunc.create(() => { ++h.calls; }), BIG),
     /cc\.Repeat of cc\.CallFunc/],
    ['a repeat of repeats', () => cc.Repeat.create(cc.Repeat.create(place(), 65536), 65536),
     /cc\.Repeat of cc\.Repeat of cc\.Place/],
    ['a sequence around a repeat',
     (h) => cc.Sequence.create([cc.Repeat.create(place(), BIG), cc.CallFunc.create(() => { ++h.after; })]),
     /cc\.Repeat of cc\.Place/],
    ['a spawn of repeats',
     (h) => cc.Spawn.create([cc.Repeat.create(place(), BIG), cc.Repeat.create(cc.CallFunc.create(() => { ++h.calls; }), BIG)]),
     /cc\.Repeat of cc\.(Place|CallFunc)/],
    ['a repeat forever of a repeat', () => cc.RepeatForever.create(cc.Repeat.create(place(), BIG)),
     /cc\.Repeat of cc\.Place/],
    ['a speed around a repeat of a callback',
     (h) => cc.Speed.create(cc.Repeat.create(cc.CallFunc.create(() => { ++h.calls; }), BIG), 2),
     /cc\.Repeat of cc\.CallFunc/],
  ];

  // [mode, sets the stop up, the reason the report gives]
  const modes = [
    ['limit', () => __watchdog.setCallTimeLimit(0.3), 'the script ran longer than 0.3 s'],
    ['asked', () => { __watchdog.setCallTimeLimit(0); __watchdog.requestInterruptAfter(0.3, 'asked by the test'); },
     'asked by the test'],
  ];

  for (const [mode, arm, reason] of modes) {
    for (const [what, make, names] of rows) {
      const where = mode + ': ' + what;
      __test.takeReportedErrors();
      const before = __watchdog.stoppedCount();
      // A schedule of its own and an innocent update show the frames going on.
      let ticks = 0, updates = 0;
      const ticker = {};
      d.getScheduler().scheduleCallbackForTarget(ticker, () => { ++ticks; });
      const bystander = new cc.Node();
      bystander.update = () => { ++updates; };
      scene.addChild(bystander);
      bystander.scheduleUpdate();
      const node = new cc.Node();
      scene.addChild(node);
      const h = { calls: 0, after: 0 };
      arm();
      node.runAction(make(h));
      await waitUntil(() => __watchdog.stoppedCount() > before, 600, where);
      const ticksThen = ticks, updatesThen = updates;
      await runFrames(4);
      __watchdog.setCallTimeLimit(0);
      assertEq(__watchdog.stoppedCount() - before, 1, where + ': stopped once');
      assertEq(node.getNumberOfRunningActions(), 0, where + ': the action ended');
      assertEq(h.after, 0, where + ': nothing after it in its sequence ran');
      assert(ticks > ticksThen && updates > updatesThen, where + ': the frames and the other callbacks go on');
      const m = /script stopped: (.*) \(in the action (.*)\)$/.exec(__watchdog.lastReport());
      assert(m, where + ': the report names the action: ' + __watchdog.lastReport());
      assertEq(m[1], reason, where + ': the reason');
      assert(names.test(m[2]) && !/update/.test(__watchdog.lastReport()), where + ': what ran long: ' + m[2]);
      const reported = __test.takeReportedErrors();
      assertEq(reported.length, 1, where + ': one report ' + JSON.stringify(reported));
      d.getScheduler().unscheduleAllCallbacksForTarget(ticker);
      bystander.removeFromParent();
      node.removeFromParent();
    }
  }

  // A table view whose data source is asked for a million cells at once
  // (cells a ten-thousandth of a point high in a view of 100): the stop ends
  // the asking, and the report names the table view.
  for (const [mode, arm, reason] of modes) {
    const where = mode + ': a table view of a million cells on show';
    __test.takeReportedErrors();
    const before = __watchdog.stoppedCount();
    let asked = 0, made = null;
    const source = {
      numberOfCellsInTableView() { return 1000000; },
      cellSizeForTable() { return { width: 100, height: 0.0001 }; },
      tableCellAtIndex() { ++asked; return new cc.TableViewCell(); },
    };
    const maker = {};
    arm();
    d.getScheduler().scheduleCallbackForTarget(maker, () => {
      d.getScheduler().unscheduleAllCallbacksForTarget(maker);
      made = cc.TableView.create(source, { width: 100, height: 100 });
    });
    await waitUntil(() => __watchdog.stoppedCount() > before, 600, where);
    await runFrames(2);
    __watchdog.setCallTimeLimit(0);
    assertEq(__watchdog.stoppedCount() - before, 1, where + ': stopped once');
    assert(made === null && asked < 1000000, where + ': the asking ended (' + asked + ' cells made)');
    const m = /script stopped: (.*) \(in a cc\.TableView\)$/.exec(__watchdog.lastReport());
    assert(m && m[1] === reason, where + ': the report: ' + __watchdog.lastReport());
    assertEq(__test.takeReportedErrors().length, 1, where + ': one report');
  }

  // A repeat that is not stopped makes all its runs in its first step, as
  // the engine does for actions of no duration.
  {
    const node = new cc.Node();
    scene.addChild(node);
    let calls = 0;
    node.runAction(cc.Repeat.create(cc.CallFunc.create(() => { ++calls; }), 100000));
    await runFrames(2);
    assertEq([calls, node.getNumberOfRunningActions()], [100000, 0], 'an unstopped repeat runs to its end at once');
    node.removeFromParent();
  }
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
