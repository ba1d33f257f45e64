// A function that is both a target's `update` and one of its schedules
// shares one wrapper: ending one of the two leaves the other running and
// still findable, so ending it too stops it and empties the tables; in both
// orders, on the node and the scheduler forms, ended between frames or from
// inside the callback itself, with a collection in between.
// The runner steps the director with a fixed delta of 1/60 s.
const director = cc.Director.getInstance();
const scheduler = director.getScheduler();

const forms = {
  node: {
    update: (t) => t.scheduleUpdate(),
    schedule: (t, f) => t.schedule(f, 0),
    endUpdate: (t) => t.unscheduleUpdate(),
    endSchedule: (t, f) => t.unschedule(f),
  },
  scheduler: {
    update: (t) => scheduler.scheduleUpdateForTarget(t, 0, false),
    schedule: (t, f) => scheduler.scheduleCallbackForTarget(t, f, 0, 0xfffffffe, 0, false),
    endUpdate: (t) => scheduler.unscheduleUpdateForTarget(t),
    endSchedule: (t, f) => scheduler.unscheduleCallbackForTarget(t, f),
  },
};

(async function () {
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(2);
  const base = __core4.tables();

  const cases = [];
  for (const form of Object.keys(forms))
    for (const first of ['update', 'schedule'])
      for (const from of ['between frames', 'inside the call']) cases.push({ form, first, from });

  for (const c of cases) {
    const name = `${c.form}: ${c.first} ended first, ${c.from}`;
    const f = forms[c.form];
    // The scheduler form on a plain object (rooted by its wrapper).
    const target = c.form === 'node' ? new cc.Node() : {};
    if (c.form === 'node') scene.addChild(target);
    let calls = 0, endNow = false;
    const fn = function () {
      ++calls;
      if (endNow) {
        endNow = false;
        end(c.first);
      }
    };
    const end = (what) => (what === 'update' ? f.endUpdate(target) : f.endSchedule(target, fn));
    target.update = fn;
    f.update(target);
    f.schedule(target, fn);
    assertEq(__core4.wrapperCount(target), 1, name + ': one wrapper for both');
    await runFrames(1);
    assertEq(calls, 2, name + ': both run');

    if (c.from === 'between frames') end(c.first);
    else endNow = true;
    await runFrames(1);
    const during = calls;
    __test.gc();
    await runFrames(2);
    assertEq(calls - during, 2, name + ': the other one keeps running, one call a frame');
    assertEq(__core4.wrapperCount(target), 1, name + ': its wrapper stays in the tables');

    end(c.first === 'update' ? 'schedule' : 'update');
    await runFrames(2);
    const after = calls;
    await runFrames(2);
    assertEq(calls, after, name + ': ending the other stops it');
    assertEq(__core4.wrapperCount(target), -1, name + ': and the wrapper leaves the tables');
    assertEq(__core4.tables(), base, name + ': the tables are as they were');
    if (c.form === 'node') target.removeFromParent();
  }

  // Hostile: the shared function drops its own target (node cleanup) from
  // inside the call, and the other schedule of the same wrapper never runs
  // on a dead wrapper.
  {
    const target = new cc.Node();
    scene.addChild(target);
    let calls = 0;
    const fn = function () {
      ++calls;
      target.removeFromParent(true);
      __test.gc();
    };
    target.update = fn;
    target.scheduleUpdate();
    target.schedule(fn, 0);
    target.unscheduleUpdate();
    await runFrames(3);
    assertEq(calls, 1, 'dropped from inside its schedule, the node runs nothing more');
    assertEq(__core4.tables(), base, 'and leaves nothing behind');
  }
  assertEq(__test.takeReportedErrors(), []);
})().catch((e) => { __test.fail(String(e) + "\n" + (e && e.stack)); });
