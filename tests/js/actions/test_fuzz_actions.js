// The action natives under fire while actions run: every method and static
// function of the action, ease, grid and grid-action classes is called with
// random arguments on random receivers, between frames in which the actions
// step. Some arguments call back into the API from their conversions and
// stop, remove and step actions destructively. Every call either succeeds or
// throws a catchable error; the process never crashes. Fixed seed.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const NAMES = ['Action', 'FiniteTimeAction', 'ActionInterval', 'ActionEase', 'ActionCamera', 'ActionManager',
  'ActionTween', 'Animate', 'BezierBy', 'BezierTo', 'Blink', '_CallFunc', 'CallFunc', 'CardinalSplineBy',
  'CardinalSplineTo', 'DelayTime', 'EaseBackIn', 'EaseBackInOut', 'EaseBackOut', 'EaseBounceIn', 'EaseBounceInOut',
  'EaseBounceOut', 'EaseCircleActionIn', 'EaseCircleActionInOut', 'EaseCircleActionOut', 'EaseCubicActionIn',
  'EaseCubicActionInOut', 'EaseCubicActionOut', 'EaseExponentialIn', 'EaseExponentialInOut', 'EaseExponentialOut',
  'EaseQuadraticActionIn', 'EaseQuadraticActionInOut', 'EaseQuadraticActionOut', 'EaseQuarticActionIn',
  'EaseQuarticActionInOut', 'EaseQuarticActionOut', 'EaseQuinticActionIn', 'EaseQuinticActionInOut',
  'EaseQuinticActionOut', 'EaseSineIn', 'EaseSineInOut', 'EaseSineOut', 'EaseBezierAction', 'EaseElastic',
  'EaseElasticIn', 'EaseElasticInOut', 'EaseElasticOut', 'EaseIn', 'EaseInOut', 'EaseOut', 'EaseRateAction',
  'FadeIn', 'FadeOut', 'FadeTo', 'FlipX', 'FlipY', 'Follow', 'Hide', 'JumpBy', 'JumpTo', 'GridBase', 'Grid3D',
  'GridAction', 'Grid3DAction', 'FlipX3D', 'FlipY3D', 'Lens3D', 'Liquid', 'JumpTiles3D', 'FadeOutTRTiles',
  'FadeOutBLTiles', 'FadeOutUpTiles', 'FadeOutDownTiles'];

const random = fuzzRandom(0x1F2E3D4C);
const pick = random.pick;

(async function () {
  const director = cc.Director.getInstance();
  let host = director.getRunningScene();
  if (!host) {
    host = cc.Scene.create();
    director.runWithScene(host);
  }
  await runFrames(1);
  const am = director.getActionManager();
  const SZ = (w, h) => ({ width: w, height: h });

  const nodes = [];
  const freshNode = () => {
    const n = new (pick([cc.Node, cc.NodeGrid, cc.Sprite]))();
    host.addChild(n);
    nodes.push(n);
    if (nodes.length > 12) {
      try { nodes.shift().removeFromParent(); } catch (e) { /* gone already */ }
    }
    return n;
  };
  for (let i = 0; i < 6; ++i) freshNode();

  // Actions of every kind, remade as they finish.
  const makers = [
    () => cc.DelayTime.create(random()), () => cc.Blink.create(random(), 3), () => cc.FadeTo.create(random(), 90),
    () => cc.FadeIn.create(0.2), () => cc.FadeOut.create(0.2), () => cc.JumpBy.create(0.3, { x: 5, y: 5 }, 9, 2),
    () => cc.JumpTo.create(0.3, { x: 5, y: 5 }, 9, 2), () => cc.Hide.create(), () => cc.FlipX.create(true),
    () => cc.Follow.create(pick(nodes)), () => cc.EaseBounceOut.create(cc.FadeTo.create(0.3, 10)),
    () => cc.EaseElasticIn.create(cc.DelayTime.create(0.2), 0.4), () => cc.EaseIn.create(cc.Blink.create(0.2, 2), 2),
    () => cc.Lens3D.create(0.3, SZ(4, 4), { x: 20, y: 20 }, 40), () => cc.Liquid.create(0.3, SZ(3, 3), 2, 5),
    () => cc.FlipX3D.create(0.2), () => cc.FlipY3D.create(0.2), () => cc.JumpTiles3D.create(0.3, SZ(3, 3), 2, 9),
    () => cc.FadeOutTRTiles.create(0.3, SZ(3, 3)), () => cc.FadeOutBLTiles.create(0.3, SZ(3, 3)),
    () => cc.FadeOutUpTiles.create(0.3, SZ(3, 3)), () => cc.FadeOutDownTiles.create(0.3, SZ(3, 3)),
    () => cc.ActionTween.create(0.2, 'k', 0, 1), () => new cc.ActionCamera(),
    () => cc.CallFunc.create(function () { if (random() < 0.3) am.removeAllActionsFromTarget(pick(nodes)); }),
    // Eased sequences whose time swings back and forth over their parts (a
    // reversed one among them) and over a callback that removes actions.
    () => cc.EaseBounceIn.create(cc.Sequence.create(cc.MoveBy.create(0.1, { x: 9, y: 0 }),
      cc.CallFunc.create(function () { if (random() < 0.3) am.removeAllActionsFromTarget(pick(nodes)); }),
      cc.ReverseTime.create(cc.Sequence.create(cc.MoveBy.create(0.1, { x: 0, y: 9 }), cc.DelayTime.create(0.05))),
      cc.MoveBy.create(0.3, { x: -9, y: 0 }))),
    () => cc.EaseElasticOut.create(cc.Sequence.create(cc.FadeTo.create(random(), 90), cc.MoveBy.create(0.001, { x: 1, y: 1 }))),
  ];
  const actions = [];
  const freshAction = () => {
    let a = null;
    try { a = pick(makers)(); } catch (e) { /* made from a node that is gone */ }
    if (a) actions.push(a);
    if (actions.length > 30) actions.shift();
    return a;
  };

  // Arguments: plain values, objects of the pool, and hostile ones whose
  // conversion calls back into the engine.
  const hostile = [
    { valueOf() { am.removeAllActions(); return 1; } },
    { valueOf() { const n = pick(nodes); n.stopAllActions(); n.removeFromParent(); return 0.5; } },
    { valueOf() { am.update(0.05); return 2; } },
    { get width() { am.pauseAllRunningActions(); return 3; }, height: 2 },
    { get x() { const a = pick(actions); if (a && a.getTarget && a.getTarget()) a.stop(); return 1; }, y: 1, z: 1 },
    { valueOf() { __test.gc(); return 0; } },
  ];
  const plain = [0, 1, -1, 0.5, 1e10, -1e10, NaN, Infinity, '', 'x', '3', null, undefined, true, false, {}, [],
                 SZ(2, 2), SZ(1e9, 1e9), SZ(-3, 2), { x: 1, y: 2 }, { x: NaN, y: 1e30 }, { x: 1, y: 2, z: 3 },
                 { x: 0, y: 0, width: 100, height: 100 }, function () { return true; }];
  const value = () => {
    const r = random();
    if (r < 0.25) return pick(actions);
    if (r < 0.4) return pick(nodes);
    if (r < 0.5) return pick(hostile);
    return pick(plain);
  };

  const calls = [];
  for (const name of NAMES) {
    const C = cc[name];
    assert(typeof C === 'function', name);
    for (const m of Object.getOwnPropertyNames(C.prototype)) {
      if (m === 'constructor' || m === '__nativeObj' || m === 'ctor' || typeof C.prototype[m] !== 'function') continue;
      calls.push({ fn: C.prototype[m], where: name + '.' + m, cls: C });
    }
    for (const m of Object.getOwnPropertyNames(C)) {
      if (typeof C[m] === 'function') calls.push({ fn: C[m], where: name + '::' + m });
    }
  }
  assert(calls.length > 150, 'natives found: ' + calls.length);

  let ok = 0, failed = 0;
  for (let round = 0; round < 30; ++round) {
    for (let i = 0; i < 8; ++i) {
      const a = freshAction();
      try { pick(nodes).runAction(a); } catch (e) { /* a node gone with its native */ }
    }
    if (random() < 0.3) freshNode();
    const grids = [cc.Grid3D.create(SZ(2, 2)), cc.GridBase.create(SZ(3, 1)), cc.FadeOutTRTiles.create(1, SZ(2, 2)).getGrid()];
    for (const a of actions) {
      try { if (a instanceof cc.GridAction) grids.push(a.getGrid()); } catch (e) { /* gone */ }
    }
    const pool = actions.concat(grids, [am, new cc.ActionManager()]);
    for (const c of calls) {
      const own = c.cls ? pool.filter((o) => o instanceof c.cls) : [];
      const selves = [pick(own.length ? own : actions), pick(own.length ? own : actions), pick(actions), pick(nodes), {},
                      undefined];
      for (const self of selves) {
        const args = [];
        // Mostly the declared count, so that calls get past the count check.
        const argc = random() < 0.7 ? c.fn.length : Math.floor(random() * 6);
        for (let i = 0; i < argc; ++i) args.push(value());
        try {
          c.fn.apply(self, args);
          ++ok;
        } catch (e) {
          ++failed;
          assert(e instanceof Error, c.where + ' threw ' + String(e));
        }
      }
    }
    am.resumeTargets(nodes);
    await runFrames(3);
  }
  __test.takeReportedErrors();
  assert(ok > 0 && failed > 0, 'some calls succeeded and some failed: ' + ok + '/' + failed);
  am.removeAllActions();
  __test.gc();
  await runFrames(2);
})();
