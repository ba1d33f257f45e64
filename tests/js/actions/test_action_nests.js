// Actions nested in actions, by hand in steps of several sizes and in the
// frame loop. Under an ease that swings the time back and forth, a part the
// time comes back to goes on from the start it took: a spawn's move, turn or
// scale applies once, a callback nested in a spawn is called once, and a turn
// of no time that an earlier turn's return undid is made again. Without an
// ease, a reversed spawn runs back to where it started, an instant action
// that a targeted or reversed action holds is made once a run, and a callback
// in a reversed sequence is called once whatever the steps. (The property
// over random nests is test_eased_trees_fuzz.js.)
const P = (x, y) => ({ x: x, y: y });
// The callbacks made count into the tally of the run being made.
let tally = { calls: 0 };
const count = () => { const t = tally; return cc.CallFunc.create(() => ++t.calls); };
const other = new cc.Node();
other.retain();

const stateOf = (n) => [Math.round(n.getPositionX() * 1000) / 1000, Math.round(n.getPositionY() * 1000) / 1000,
  Math.round(n.getRotation() * 1000) / 1000, Math.round(n.getScaleX() * 1000) / 1000];

// Makes an action with a tally of its own.
function made(make) {
  tally = { calls: 0 };
  return [make(), tally];
}

// Steps of `dt` until the action is done, as the action manager does.
function runBySteps(action, dt) {
  const n = new cc.Node();
  n.retain();
  action.startWithTarget(n);
  for (let i = 0; i < 1000 && !action.isDone(); ++i) action.step(dt);
  action.stop();
  const end = stateOf(n);
  n.release();
  return end;
}

// name | the tree | where it ends: [x, y, rotation, scale] | calls
const NESTS = [
  ['a spawn of a move and a turn after a move',
   () => cc.Sequence.create(cc.MoveBy.create(0.9, P(50, 0)), cc.Spawn.create(cc.MoveBy.create(0.1, P(0, 50)), cc.RotateBy.create(0.1, 90))),
   [50, 50, 90, 1], 0],
  ['a spawn of a jump and a scale after a move',
   () => cc.Sequence.create(cc.MoveBy.create(0.9, P(50, 0)), cc.Spawn.create(cc.JumpBy.create(0.1, P(0, 50), 20, 1), cc.ScaleBy.create(0.1, 2))),
   [50, 50, 0, 2], 0],
  ['a spawn of a callback and a move after a move',
   () => cc.Sequence.create(cc.MoveBy.create(0.9, P(50, 0)), cc.Spawn.create(count(), cc.MoveBy.create(0.1, P(0, 50)))),
   [50, 50, 0, 1], 1],
  ['a spawn of a scale and a callback after a wait',
   () => cc.Sequence.create(cc.DelayTime.create(0.05), cc.Spawn.create(cc.ScaleTo.create(0.95, 2), count())), [0, 0, 0, 2], 1],
  ['a turn of no time between a turn and a short move',
   () => cc.Sequence.create(cc.RotateBy.create(0.95, 36), cc.RotateBy.create(0, 27), cc.MoveBy.create(0.05, P(10, 0))),
   [10, 0, 63, 1], 0],
];
const EASES = [['elastic out', (a) => cc.EaseElasticOut.create(a)], ['back out', (a) => cc.EaseBackOut.create(a)],
  ['bounce out', (a) => cc.EaseBounceOut.create(a)], ['elastic in-out', (a) => cc.EaseElasticInOut.create(a)],
  ['bounce in', (a) => cc.EaseBounceIn.create(a)], ['elastic in', (a) => cc.EaseElasticIn.create(a)]];

for (const [what, make, end, calls] of NESTS) {
  for (const [ease, wrap] of [['plain', (a) => a]].concat(EASES)) {
    for (const steps of [30, 60, 120]) {
      const [tree, t] = made(make);
      const action = wrap(tree);
      const got = runBySteps(action, action.getDuration() / steps);
      assertEq(got, end, what + ', ' + ease + ', ' + steps + ' steps: where it ends');
      assertEq(t.calls, calls, what + ', ' + ease + ', ' + steps + ' steps: calls');
    }
  }
}

// name | the action | where it ends | calls
const PLAIN = [
  ['a reversed spawn of two moves',
   () => cc.ReverseTime.create(cc.Spawn.create(cc.MoveBy.create(0.3, P(30, 0)), cc.MoveBy.create(0.2, P(0, 20)))), [0, 0, 0, 1], 0],
  ['a reversed spawn of a callback and a move', () => cc.ReverseTime.create(cc.Spawn.create(count(), cc.MoveBy.create(0.4, P(30, 0)))),
   [0, 0, 0, 1], 1],
  ['a targeted callback', () => cc.TargetedAction.create(other, count()), [0, 0, 0, 1], 1],
  ['a reversed callback', () => cc.ReverseTime.create(count()), [0, 0, 0, 1], 1],
  ['a spawn of a reversed callback and a move', () => cc.Spawn.create(cc.ReverseTime.create(count()), cc.MoveBy.create(0.1, P(5, 0))),
   [5, 0, 0, 1], 1],
  ['a spawn of a targeted callback and a move',
   () => cc.Spawn.create(cc.TargetedAction.create(other, count()), cc.MoveBy.create(0.1, P(5, 0))), [5, 0, 0, 1], 1],
  ['a reversed sequence ending in a callback, after a move',
   () => cc.Sequence.create(cc.MoveBy.create(0.5, P(5, 0)), cc.ReverseTime.create(cc.Sequence.create(cc.MoveBy.create(0.5, P(0, 5)), count()))),
   [5, 0, 0, 1], 1],
];
for (const [what, make, end, calls] of PLAIN) {
  for (const dt of [1 / 60, 1 / 7, 0.3]) {
    const [action, t] = made(make);
    assertEq(runBySteps(action, dt), end, what + ', steps of ' + dt + ': where it ends');
    assertEq(t.calls, calls, what + ', steps of ' + dt + ': calls');
  }
}

// The same in the frame loop, each on a node of its own, all at once.
(async function () {
  const director = cc.Director.getInstance();
  const host = cc.Scene.create();
  director.runWithScene(host);
  await runFrames(1);
  const runs = [];
  const add = (what, make, end, calls) => {
    const [action, t] = made(make);
    const node = new cc.Node();
    host.addChild(node);
    node.runAction(action);
    runs.push({ what, node, end, calls, t });
  };
  for (const [what, make, end, calls] of NESTS) {
    for (const [ease, wrap] of [['plain', (a) => a]].concat(EASES)) add(what + ', ' + ease, () => wrap(make()), end, calls);
  }
  for (const [what, make, end, calls] of PLAIN) add(what, make, end, calls);
  await waitUntil(() => runs.every((r) => r.node.getNumberOfRunningActions() === 0), 300, 'the frame loop runs end');
  for (const r of runs) {
    assertEq(stateOf(r.node), r.end, r.what + ', frame loop: where it ends');
    assertEq(r.t.calls, r.calls, r.what + ', frame loop: calls');
  }
  other.release();
})();
