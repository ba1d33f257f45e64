// Many targets with running actions: dropping most of them (enough that the
// manager closes the gaps in its stepping order) leaves the others running in
// the order they started; targets dropped, stopped or added by a step of the
// same frame; a repeated CallFunc whose node is taken out in its own call,
// whose function is replaced in its own call, or which throws.
const director = cc.Director.getInstance();

(async function () {
  const scene = new cc.Scene();
  director.runWithScene(scene);
  await runFrames(2);
  const am = director.getActionManager();

  // A repeated CallFunc per node that records the node's index, once a frame.
  let calls = [];
  const every = (node, i) => {
    node.runAction(cc.RepeatForever.create(cc.Sequence.create(cc.DelayTime.create(1 / 60),
      cc.CallFunc.create(function (target) { calls.push(i); assert(target === node, 'its own node'); }))));
  };
  const count = 3000;
  const nodes = [];
  for (let i = 0; i < count; ++i) {
    const n = new cc.Node();
    scene.addChild(n);
    every(n, i);
    nodes.push(n);
  }
  await runFrames(2);
  calls = [];
  await runFrames(1);
  assertEq(calls.length, count, 'every node is called once a frame');
  assert(calls.every((v, k) => v === k), 'in the order the actions started');

  // Drop three in four, in several ways: taken out with clean-up, stopped,
  // stopped by tag. The rest go on in their order; the dropped never run.
  const kept = [];
  for (let i = 0; i < count; ++i) {
    const n = nodes[i];
    if (i % 4 === 3) { kept.push(i); continue; }
    if (i % 4 === 0) {
      n.removeFromParent(true);  // (its native goes with it)
      continue;
    }
    if (i % 4 === 1) n.stopAllActions();
    else am.removeAllActionsFromTarget(n);
    assertEq(n.getNumberOfRunningActions(), 0, 'node ' + i + ' has no actions');
  }
  calls = [];
  await runFrames(2);
  assertEq(calls.length, kept.length * 2, 'only the kept nodes are called');
  assertEq(calls.slice(0, kept.length), kept, 'in their old order');
  // New targets go after the kept ones; a stopped node that runs again too.
  every(nodes[1], 'again');
  const late = new cc.Node();
  scene.addChild(late);
  every(late, 'late');
  await runFrames(1);  // (their sequences start)
  calls = [];
  await runFrames(1);
  assertEq(calls.slice(-2), ['again', 'late'], 'new targets step after the old ones');
  assertEq(calls.length, kept.length + 2);
  nodes[1].stopAllActions();
  late.removeFromParent(true);

  // Pausing and resuming a target survives the compaction.
  const paused = nodes[kept[1]];
  paused.pause();
  calls = [];
  await runFrames(1);
  assert(!calls.includes(kept[1]), 'a paused target is not stepped');
  paused.resume();
  calls = [];
  await runFrames(1);
  assert(calls.includes(kept[1]), 'and steps again once resumed');

  // One step drops targets before and after it, stops its own other
  // actions, and starts actions on a new node: those after it are not
  // stepped this frame, the new node waits for the next one.
  for (const i of kept) nodes[i].removeFromParent(true);
  calls = [];
  const row = [];
  for (let i = 0; i < 8; ++i) {
    const n = new cc.Node();
    scene.addChild(n);
    every(n, i);
    row.push(n);
  }
  const fresh = new cc.Node();
  scene.addChild(fresh);
  const spare = cc.RepeatForever.create(cc.RotateBy.create(1, 90));
  row[4].runAction(spare);
  let stepped = false;
  row[4].runAction(cc.Sequence.create(cc.DelayTime.create(1 / 60), cc.CallFunc.create(function () {
    stepped = true;
    row[1].removeFromParent(true);
    row[6].removeFromParent(true);
    row[7].stopAllActions();
    row[4].stopAction(spare);
    every(fresh, 'fresh');
  })));
  await runFrames(1);
  calls = [];
  await runFrames(1);
  assert(stepped, 'the dropping step ran');
  assertEq(calls, [0, 1, 2, 3, 4, 5], 'targets dropped by a later one still ran; none after it ran');
  assertEq(row[4].getNumberOfRunningActions(), 1, 'the stopped action and the done sequence are gone');
  calls = [];
  await runFrames(1);
  assertEq(calls, [0, 2, 3, 4, 5], 'next frame: the rest; the new node starts its sequence');
  calls = [];
  await runFrames(1);
  assertEq(calls, [0, 2, 3, 4, 5, 'fresh'], 'then it is called after them');
  row.forEach((n, i) => { if (i !== 1 && i !== 6) n.removeFromParent(true); });
  fresh.removeFromParent(true);

  // A repeated CallFunc whose node leaves (and is cleaned up) in its own call.
  let ownCalls = 0;
  const leaver = new cc.Node();
  scene.addChild(leaver);
  leaver.runAction(cc.RepeatForever.create(cc.Sequence.create(cc.DelayTime.create(0),
    cc.CallFunc.create(function (target) { ++ownCalls; target.removeFromParent(true); }))));
  await runFrames(3);
  assertEq(ownCalls, 1, 'called once, then gone with its node');

  // A CallFunc that replaces its own function while it runs: the next run
  // calls the new one with the same node and data.
  const log = [];
  const swapper = new cc.Node();
  scene.addChild(swapper);
  const first = cc.CallFunc.create(function (target, d) {
    log.push(['first', target === swapper, d]);
    first.initWithFunction(function (t, d2) { log.push(['second', t === swapper, d2]); }, null, 'two');
  }, null, 'one');
  swapper.runAction(cc.RepeatForever.create(cc.Sequence.create(cc.DelayTime.create(1 / 60), first)));
  await runFrames(4);
  __test.gc();
  await runFrames(2);
  assertEq(log[0], ['first', true, 'one'], 'the first function ran');
  assert(log.length >= 3 && log.slice(1).every((e) => e[0] === 'second' && e[1] && e[2] === 'two'),
    'then the replacement, every frame: ' + JSON.stringify(log));
  swapper.removeFromParent(true);

  // A CallFunc that throws is reported once per call; the others of the
  // frame and its own later runs go on.
  calls = [];
  const pair = [new cc.Node(), new cc.Node(), new cc.Node()];
  pair.forEach((n) => scene.addChild(n));
  every(pair[0], 'before');
  let throws = 0;
  pair[1].runAction(cc.RepeatForever.create(cc.Sequence.create(cc.DelayTime.create(1 / 60),
    cc.CallFunc.create(function () { ++throws; throw new Error('callfunc failed'); }))));
  every(pair[2], 'after');
  await runFrames(1);
  __test.takeReportedErrors();
  calls = [];
  throws = 0;
  await runFrames(2);
  const reported = __test.takeReportedErrors();
  assertEq(throws, 2, 'called every frame');
  assertEq(reported.length, 2, 'each failure reported: ' + reported);
  assert(reported.every((e) => /callfunc failed/.test(e)), 'with its message');
  assertEq(calls, ['before', 'after', 'before', 'after'], 'the other nodes ran around it');
  pair.forEach((n) => n.removeFromParent(true));

  // Stopping an action that never ran changes nothing; one started on a
  // target and stopped through another node is found.
  const a = new cc.Node(), b = new cc.Node();
  scene.addChild(a);
  scene.addChild(b);
  const done = cc.DelayTime.create(0);
  a.runAction(done);
  const other = cc.RepeatForever.create(cc.RotateBy.create(1, 90));
  a.runAction(other);
  await runFrames(2);
  assertEq(a.getNumberOfRunningActions(), 1, 'the done one is gone');
  b.stopAction(cc.DelayTime.create(1));
  assertEq(a.getNumberOfRunningActions(), 1, 'stopping actions not running changes nothing');
  b.stopAction(other);
  assertEq(a.getNumberOfRunningActions(), 0, 'stopped through another node');
  a.removeFromParent(true);
  b.removeFromParent(true);

  assertEq(__test.takeReportedErrors(), []);
})().catch((e) => { __test.fail(String(e) + "\n" + (e && e.stack)); });
