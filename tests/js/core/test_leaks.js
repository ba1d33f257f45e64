// Objects made and dropped by the thousands, one kind at a time: nodes with
// schedules (run or never run), update schedules, scheduler targets, actions
// and callback actions, event listeners. Once the frames have let go of them
// and the collector has run, the root and pair counts and the schedule tables
// are back at their baseline, and a second and third round leave the
// resident memory where the first left it.
const director = cc.Director.getInstance();
const scheduler = director.getScheduler();
const P = (x, y) => ({ x: x, y: y });
const line = [P(0, 0), P(1, 1), P(2, 2)];
const nop = function () {};

// make(scene, i) builds one object and returns what to do when it is dropped
// (nothing when the frames alone let go of it). `attached` objects enter the
// running scene so their schedules and actions really run for a few frames.
const kinds = [
  ['node with a schedule that never ran', () => { new cc.Node().schedule(nop); }],
  ['node with a schedule that never ran, retained and released', () => {
    const n = new cc.Node();
    n.retain();
    n.schedule(function () {}, 0.5);
    n.scheduleOnce(nop, 2);
    return () => n.release();
  }],
  ['node with an update schedule that never ran', () => {
    const n = new cc.Node();
    n.update = nop;
    n.scheduleUpdate();
  }],
  ['node as a scheduler target', () => {
    const n = new cc.Node();
    scheduler.scheduleCallbackForTarget(n, nop, 0, 0, 0, false);
    scheduler.scheduleUpdateForTarget(n, 1, false);
  }],
  ['attached node with schedules that ran, removed with cleanup', (scene) => {
    const n = new cc.Node();
    scene.addChild(n);
    n.schedule(function () { this.ran = true; });
    n.update = nop;
    n.scheduleUpdateWithPriority(2);
    return () => n.removeFromParent(true);
  }],
  ['attached node with schedules that ran, removed without cleanup', (scene) => {
    const n = new cc.Node();
    scene.addChild(n);
    n.schedule(function () { this.ran = true; });
    return () => n.removeFromParent(false);
  }],
  // The action manager holds a node while it has actions: a node that never
  // runs them is let go of by stopping them.
  ['node with actions it never ran, stopped', () => {
    const n = new cc.Node();
    n.runAction(cc.BezierBy.create(1, line));
    n.runAction(cc.CallFunc.create(function () {}, n, { data: 1 }));
    return () => n.stopAllActions();
  }],
  ['attached node running a sequence with a callback', (scene) => {
    const n = new cc.Node();
    scene.addChild(n);
    n.runAction(cc.Sequence.create([cc.CatmullRomTo.create(0.01, line), cc.CallFunc.create(function () {}, n)]));
    n.runAction(cc.BezierTo.create(10, line).repeatForever());
    return () => n.removeFromParent(true);
  }],
  ['touch listener made and dropped', () => {
    const l = cc.EventListenerTouchOneByOne.create();
    l.onTouchBegan = function () { return true; };
  }],
  ['listener added and removed', () => {
    const l = cc.EventListenerMouse.create();
    l.onMouseDown = nop;
    __core4.addListener(l, 1);
    return () => __core4.removeListener(l);
  }],
];
// A listener bound to a node's life, where the dispatcher's natives are installed.
const dispatcher = director.getEventDispatcher && director.getEventDispatcher();
if (dispatcher && typeof dispatcher.addEventListenerWithSceneGraphPriority === 'function') {
  kinds.push(['node with a scene-graph listener', (scene) => {
    const n = new cc.Node();
    scene.addChild(n);
    const l = cc.EventListenerTouchOneByOne.create();
    l.onTouchBegan = function () { return true; };
    dispatcher.addEventListenerWithSceneGraphPriority(l, n);
    return () => n.removeFromParent(true);
  }]);
}

function counts() {
  const t = __core4.tables();
  return { roots: __test.rootCount(), pairs: __test.pairCount(), targets: t.targets, callbacks: t.callbacks,
           timers: t.timers, updates: t.updates };
}

async function settle() {
  await runFrames(3);
  __test.gc();
  await runFrames(1);
  __test.gc();
}

(async function () {
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(2);
  const N = 2000;
  for (const [name, make] of kinds) {
    // One small round first, so lazily made tables and caches exist.
    for (let i = 0; i < 50; ++i) { const drop = make(scene, i); if (drop) drop(); }
    await settle();
    const base = counts();
    const rss = [];
    for (let round = 0; round < 3; ++round) {
      const drops = [];
      for (let i = 0; i < N; ++i) {
        const drop = make(scene, i);
        if (drop) drops.push(drop);
      }
      await runFrames(2);   // schedules and actions of attached objects run
      for (const drop of drops) drop();
      await settle();
      const now = counts();
      assertEq(now, base, name + ', round ' + round + ': back at the baseline: ' + JSON.stringify(now) + ' vs ' + JSON.stringify(base));
      rss.push(__test.rssKB());
    }
    assert(rss[2] - rss[0] < 16 * 1024, name + ': memory settles (' + rss.join(', ') + ' kB)');
  }
  __test.takeReportedErrors();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
