// Eases that give the action they wrap a time past 0 or 1 (back, elastic, a
// rate that is no number): every action that turns its time into a count of
// runs, an action of a list, a frame or a tile stays within what it has,
// moves its node only as far as the ease's curve takes it while it plays,
// and ends where the action without the ease ends. Each row runs on a node of its own; all run
// together.
const P = (x, y) => ({ x: x, y: y });
const SZ = (w, h) => ({ width: w, height: h });
const right = () => cc.MoveBy.create(0.1, P(10, 0));
const up = () => cc.MoveBy.create(0.3, P(0, 10));
const thrice = (a) => cc.Repeat.create(a, 3);

(async function () {
  const director = cc.Director.getInstance();
  let host = director.getRunningScene();
  if (!host) {
    host = cc.Scene.create();
    director.runWithScene(host);
  }
  await runFrames(1);

  const frames = [new cc.SpriteFrame(), new cc.SpriteFrame(), new cc.SpriteFrame()];
  frames.forEach((f) => f.retain());
  const animation = () => __actions.animation([[frames[0], 1], [frames[1], 1], [frames[2], 1]], 0.05, 3, false);
  const spline = () => cc.CardinalSplineTo.create(0.4, [P(100, 100), P(120, 100), P(120, 120), P(140, 130)], 0);

  // name | the node it runs on | the action | what the node shows at the end
  // | how far from its start the node may go (100 points when not given)
  const pos = (n) => [Math.round(n.getPosition().x * 1000) / 1000, Math.round(n.getPosition().y * 1000) / 1000];
  const rows = [
    ['back in over a sequence that starts with a repeat', 'node',
     () => cc.EaseBackIn.create(cc.Sequence.create(thrice(right()), up())), pos, [130, 110]],
    ['elastic in over a repeat and a delay', 'node',
     () => cc.EaseElasticIn.create(cc.Sequence.create(thrice(right()), cc.DelayTime.create(0.3))), pos, [130, 100]],
    ['back in-out over a repeat of turns and a move', 'node',
     () => cc.EaseBackInOut.create(cc.Sequence.create(thrice(cc.RotateBy.create(0.1, 30)), up())),
     (n) => [pos(n), Math.round(n.getRotation() * 1000) / 1000], [[100, 110], 90]],
    ['back in over a repeat alone', 'node', () => cc.EaseBackIn.create(thrice(right())), pos, [130, 100]],
    ['back out over a repeat alone (past its last run)', 'node', () => cc.EaseBackOut.create(thrice(right())), pos, [130, 100]],
    ['elastic in-out over a repeat of a repeat', 'node',
     () => cc.EaseElasticInOut.create(cc.Repeat.create(cc.Repeat.create(right(), 2), 2), 0.3), pos, [140, 100]],
    ['back in over a spawn of a repeat and a move', 'node',
     () => cc.EaseBackIn.create(cc.Spawn.create(thrice(right()), up())), pos, [130, 110]],
    ['back in over a sequence whose first move takes no time', 'node',
     () => cc.EaseBackIn.create(cc.Sequence.create(cc.MoveBy.create(0, P(10, 0)), up())), pos, [110, 110]],
    // The curve swings the time past the end by up to 0.4 of the whole,
    // some 120 times the short move's length: its 10 points go on to over
    // 1000.
    ['elastic out over a sequence whose last move is short', 'node',
     () => cc.EaseElasticOut.create(cc.Sequence.create(up(), cc.MoveBy.create(0.001, P(10, 0))), 0.3), pos, [110, 110],
     10 * (1 + 0.4 * 0.301 / 0.001)],
    ['back in over a sequence of an instant action first', 'node',
     () => cc.EaseBackIn.create(cc.Sequence.create(cc.Place.create(P(50, 50)), thrice(right()))), pos, [80, 50]],
    ['bounce in over a repeat', 'node', () => cc.EaseBounceIn.create(thrice(right())), pos, [130, 100]],
    ['a rate that is no number over a repeat', 'node', () => cc.EaseIn.create(thrice(right()), NaN), pos, [130, 100]],
    ['back out over circle in over a repeat (no number between)', 'node',
     () => cc.EaseBackOut.create(cc.EaseCircleActionIn.create(thrice(right()))), pos, [130, 100]],
    ['back in over an animation of three loops', 'sprite',
     () => cc.EaseBackIn.create(cc.Animate.create(animation())), (n) => frames.indexOf(__actions.frameOf(n)), 2],
    ['elastic in over a spline', 'node', () => cc.EaseElasticIn.create(spline()), pos, [140, 130]],
    ['back in-out over a spline', 'node', () => cc.EaseBackInOut.create(spline()), pos, [140, 130]],
  ];

  const runs = rows.map(([name, kind, make]) => {
    const n = kind === 'sprite' ? new cc.Sprite() : new cc.Node();
    host.addChild(n);
    n.setPosition(100, 100);
    n.runAction(make());
    return { name: name, node: n, far: 0 };
  });
  // Every frame: the nodes stay near where they play (the largest swing of
  // these eases is well under a hundred points, but for a short move swung
  // along with the whole sequence's time).
  let frameCount = 0;
  while (runs.some((r) => r.node.getNumberOfRunningActions() > 0) && frameCount < 240) {
    await runFrames(1);
    ++frameCount;
    for (const r of runs) {
      const p = r.node.getPosition();
      const d = Math.max(Math.abs(p.x - 100), Math.abs(p.y - 100));
      r.far = Number.isNaN(d) ? Infinity : Math.max(r.far, d);
    }
  }
  assert(frameCount < 60, 'every row ended within its 0.6 s (' + frameCount + ' frames)');
  rows.forEach(([name, , , read, expected, within = 100], i) => {
    assertEq(runs[i].node.getNumberOfRunningActions(), 0, name + ': ended');
    assertEq(read(runs[i].node), expected, name + ': where it ends');
    assert(runs[i].far < within, name + ': stayed within ' + within + ' points of its start (' + runs[i].far + ')');
  });

  // The grid actions that count tiles: a back ease takes the time below 0
  // at first; no tile is off then, and every one is at the end.
  {
    const n = new cc.NodeGrid();
    host.addChild(n);
    const off = cc.TurnOffTiles.create(0.3, SZ(3, 3), 7);
    n.runAction(cc.EaseBackIn.create(off));
    const grid = off.getGrid();
    await runFrames(2);
    const isOff = (x, y) => JSON.stringify(__actions.tile(grid, x, y)) === JSON.stringify([[0, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0]]);
    const offNow = () => {
      let k = 0;
      for (let x = 0; x < 3; x++) for (let y = 0; y < 3; y++) if (isOff(x, y)) ++k;
      return k;
    };
    assertEq(offNow(), 0, 'before its start no tile is off');
    // Update by hand far outside 0..1 as an ease of a script's choosing can.
    for (const [t, want] of [[-1e9, 0], [-0.5, 0], [NaN, 0], [1, 9], [2.5, 9], [1e9, 9], [Infinity, 9]]) {
      off.update(t);
      assertEq(offNow(), want, 'tiles off at time ' + t);
    }
    await waitUntil(() => n.getNumberOfRunningActions() === 0, 60);
    n.removeFromParent();
  }

  // A repeat given times far outside 0..1 by hand (a script's own ease)
  // makes only the runs it has, once each.
  {
    let calls = 0;
    const n = new cc.Node();
    host.addChild(n);
    const rep = cc.Repeat.create(cc.Sequence.create(cc.DelayTime.create(0.1), cc.CallFunc.create(() => ++calls)), 4);
    rep.startWithTarget(n);
    for (const t of [-1e30, -3, -0.01, NaN, 0.3, -5, 0.6, 1e30, Infinity, 1]) rep.update(t);
    assertEq(calls, 4, 'each of the four runs called back once');
    const rm = cc.Repeat.create(right(), 5);
    n.setPosition(0, 0);
    rm.startWithTarget(n);
    for (const [t, x] of [[-2, -100], [0, 0], [0.5, 25], [0.3, 15], [1, 50], [1.2, 60], [1, 50]]) {
      rm.update(t);
      assertClose(n.getPosition().x, x, 1e-3);
    }
    n.removeFromParent();
  }
  frames.forEach((f) => f.release());
})();
