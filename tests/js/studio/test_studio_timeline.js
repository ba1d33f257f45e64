// Timeline actions run by a node: every frame kind applied on its frame,
// tweens between key frames, frame events and the last-frame callback (also
// when they drop the timeline from inside), clones keeping the frame kinds,
// the nodes each timeline drives in a tree, and the end frame of a play that
// steps past it.
(async () => {
  __test.openView(960, 640);
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  const node = new cc.Sprite();
  scene.addChild(node);

  function frame(Kind, index, set) { const f = Kind.create(); f.setFrameIndex(index); set(f); return f; }
  const action = ccs.ActionTimeline.create();
  action.setDuration(30);
  const kinds = [
    [ccs.PositionFrame, (f) => f.setPosition({ x: 10, y: 20 }), (f) => f.setPosition({ x: 50, y: 20 }), () => assertEq(node.getPositionX(), 10)],
    [ccs.ScaleFrame, (f) => f.setScale(2), (f) => f.setScale(2), () => assertEq(node.getScaleX(), 2)],
    [ccs.RotationFrame, (f) => f.setRotation(45), (f) => f.setRotation(45), () => assertEq(node.getRotation(), 45)],
    [ccs.SkewFrame, (f) => f.setSkewX(5), (f) => f.setSkewX(5), () => assertEq(node.getSkewX(), 5)],
    [ccs.AnchorPointFrame, (f) => f.setAnchorPoint({ x: 0, y: 1 }), (f) => f.setAnchorPoint({ x: 0, y: 1 }), () => assertEq(node.getAnchorPoint().y, 1)],
    [ccs.ColorFrame, (f) => f.setColor({ r: 10, g: 20, b: 30 }), (f) => f.setColor({ r: 10, g: 20, b: 30 }), () => assertEq(node.getColor().g, 20)],
    [ccs.AlphaFrame, (f) => f.setAlpha(100), (f) => f.setAlpha(100), () => assertEq(node.getOpacity(), 100)],
    [ccs.VisibleFrame, (f) => f.setVisible(false), (f) => f.setVisible(false), () => assertEq(node.isVisible(), false)],
    [ccs.ZOrderFrame, (f) => f.setZOrder(9), (f) => f.setZOrder(9), () => assertEq(node.getLocalZOrder(), 9)],
  ];
  for (const [Kind, first, second] of kinds) {
    const t = ccs.Timeline.create();
    t.addFrame(frame(Kind, 5, first));
    t.addFrame(frame(Kind, 15, second));
    action.addTimeline(t);
  }
  const events = [];
  const ev = ccs.Timeline.create();
  ev.addFrame(frame(ccs.EventFrame, 8, (f) => f.setEvent('hit')));
  action.addTimeline(ev);
  assertEq(action.getTimelines().length, kinds.length + 1);
  action.setFrameEventCallFunc((f) => { events.push([f.getEvent(), action.getCurrentFrame()]); });
  let last = 0;
  action.setLastFrameCallFunc(() => { last++; });

  node.runAction(action);
  action.gotoFrameAndPlay(0);
  assert(action.isPlaying());
  await runFrames(6);
  for (const k of kinds) k[3]();
  await runFrames(4);
  assertEq(node.getPositionX(), 10 + 40 * (action.getCurrentFrame() - 5) / 10, 'position between key frames');
  assertEq(events, [['hit', 8]]);
  await runFrames(25);
  assertEq(last, 1, 'the last frame tells once per pass');

  // Clone keeps each frame's kind and values.
  const copy = action.clone();
  const kindsOf = (a) => a.getTimelines().map((t) => t.getFrames()[0].constructor);
  assertEq(kindsOf(copy).length, kinds.length + 1);
  kindsOf(copy).slice(0, kinds.length).forEach((K, i) => assert(K === kinds[i][0], 'clone keeps ' + i));
  assertEq(copy.getTimelines()[0].getFrames()[1].getX(), 50);

  // A frame event that removes the timeline's node and clears the callback.
  action.setFrameEventCallFunc(() => { node.stopAllActions(); node.removeFromParent(); action.clearFrameEventCallFunc(); __test.gc(); });
  const before = scene.getChildrenCount();
  action.gotoFrameAndPlay(0);
  await runFrames(12);
  assertEq(scene.getChildrenCount(), before - 1, "the node left from inside its own frame event");

  // Skew and rotation skew are two things: each kind drives its own pair,
  // on its key frame and tweened between key frames.
  const skewNode = new cc.Node(), rotationNode = new cc.Node();
  scene.addChild(skewNode); scene.addChild(rotationNode);
  const angles = ccs.ActionTimeline.create();
  angles.setDuration(10);
  for (const [Kind, target] of [[ccs.SkewFrame, skewNode], [ccs.RotationSkewFrame, rotationNode]]) {
    const t = ccs.Timeline.create();
    t.addFrame(frame(Kind, 0, (f) => { f.setSkewX(10); f.setSkewY(20); }));
    t.addFrame(frame(Kind, 10, (f) => { f.setSkewX(30); f.setSkewY(60); }));
    t.setNode(target);
    angles.addTimeline(t);
  }
  scene.runAction(angles);
  const anglesOf = (n) => [n.getSkewX(), n.getSkewY(), n.getRotationX(), n.getRotationY()];
  for (const [at, skewed, rotated] of [
    [0, [10, 20, 0, 0], [0, 0, 10, 20]],
    [5, [20, 40, 0, 0], [0, 0, 20, 40]],
    [10, [30, 60, 0, 0], [0, 0, 30, 60]],
  ]) {
    angles.gotoFrameAndPause(at);
    assertEq([anglesOf(skewNode), anglesOf(rotationNode)], [skewed, rotated], 'frame ' + at);
  }
  scene.stopAction(angles);

  // Named ranges.
  const named = ccs.ActionTimeline.create();
  named.setDuration(20);
  named.addAnimationInfo({ name: 'mid', startIndex: 4, endIndex: 8 });
  named.play('mid', false);
  assertEq(named.getStartFrame(), 4);
  assertEq(named.getEndFrame(), 8);
  assertEq(named.getCurrentFrame(), 4);

  // One action timeline animates a tree: a timeline given a node keeps it;
  // one without takes the node of the target's tree whose tag record carries
  // its action tag, else the target.
  const parent = new cc.Node(), childA = new cc.Node(), childB = new cc.Node(), deep = new cc.Node(), decoy = new cc.Node();
  scene.addChild(parent);
  parent.addChild(childA); parent.addChild(childB); childB.addChild(deep); childA.addChild(decoy);
  deep.setUserObject(ccs.ActionTimelineData.create(7));
  decoy.setUserObject(ccs.ActionTimelineData.create(8));
  function placing(x, tag, given) {
    const t = ccs.Timeline.create();
    t.addFrame(frame(ccs.PositionFrame, 0, (f) => f.setPosition({ x: x, y: 0 })));
    t.setActionTag(tag);
    if (given) t.setNode(given);
    return t;
  }
  const tree = ccs.ActionTimeline.create();
  tree.setDuration(10);
  const lines = [placing(11, 7, childA), placing(22, 0, childB), placing(33, 7, null), placing(44, 9, null)];
  lines.forEach((t) => tree.addTimeline(t));
  const xs = (nodes) => nodes.map((n) => n.getPositionX());
  parent.runAction(tree);
  tree.gotoFrameAndPause(0);
  assertEq(xs([childA, childB, deep, parent, decoy]), [11, 22, 33, 44, 0], 'given nodes kept, tags found, the rest on the target');
  assert(lines[0].getNode() === childA && lines[2].getNode() === deep && lines[3].getNode() === parent);
  // Started again on another tree: the picked nodes are picked again there;
  // the given ones stay.
  parent.stopAction(tree);
  const other = new cc.Node(), otherTagged = new cc.Node();
  scene.addChild(other); other.addChild(otherTagged);
  otherTagged.setUserObject(ccs.ActionTimelineData.create(9));
  childA.setPositionX(0); deep.setPositionX(0);
  other.runAction(tree);
  tree.gotoFrameAndPause(0);
  assertEq(xs([childA, childB, other, otherTagged, deep]), [11, 22, 33, 44, 0]);
  other.stopAction(tree);
  // A node set by script after a start is the timeline's own from then on.
  lines[2].setNode(decoy);
  parent.runAction(tree);
  tree.gotoFrameAndPause(0);
  assertEq(decoy.getPositionX(), 33);
  parent.stopAction(tree);

  // A play that steps past its end frame still shows it and tells its
  // events before it stops or loops back (speeds that skip frame 20, and
  // one that lands on it).
  function endPlay() {
    const play = ccs.ActionTimeline.create();
    play.setDuration(20);
    const t = ccs.Timeline.create();
    [[0, 0], [10, 100], [20, 200]].forEach(([at, x]) => t.addFrame(frame(ccs.PositionFrame, at, (f) => f.setPosition({ x: x, y: 0 }))));
    const ev = ccs.Timeline.create();
    ev.addFrame(frame(ccs.EventFrame, 20, (f) => f.setEvent('end')));
    play.addTimeline(t); play.addTimeline(ev);
    return play;
  }
  for (const [speed, loop] of [[1.5, false], [3, false], [1, false], [1.5, true]]) {
    const mover = new cc.Node();
    scene.addChild(mover);
    const play = endPlay();
    const told = [];
    play.setFrameEventCallFunc((f) => told.push([f.getEvent(), mover.getPositionX()]));
    let lastCalls = 0, xAtLast = null;
    play.setLastFrameCallFunc(() => { lastCalls++; xAtLast = mover.getPositionX(); });
    play.setTimeSpeed(speed);
    mover.runAction(play);
    play.gotoFrameAndPlay(0, 20, loop);
    const what = 'speed ' + speed + (loop ? ', looping' : '');
    if (loop) {
      await waitUntil(() => lastCalls >= 2, 120);
      assertEq(told.length, lastCalls, what + ': the end event once per pass');
    } else {
      await waitUntil(() => !play.isPlaying(), 120);
      assertEq([mover.getPositionX(), play.getCurrentFrame(), lastCalls], [200, 20, 1], what);
      assertEq(told, [['end', 200]], what + ': the end event');
    }
    assertEq(xAtLast, 200, what + ': the last-frame call sees the end frame');
    mover.stopAllActions();
    mover.removeFromParent();
  }
  // An end-frame event reached past the end of a looping play that stops it
  // and drops its node: the play drives the node no more.
  {
    let mover = new cc.Node();
    scene.addChild(mover);
    const play = endPlay();
    let told = 0;
    play.setFrameEventCallFunc(() => {
      told++;
      mover.stopAllActions(); mover.removeFromParent(); mover = null;
      __test.gc();
    });
    play.setTimeSpeed(1.5);
    mover.runAction(play);
    play.gotoFrameAndPlay(0, 20, true);
    await runFrames(40);
    assertEq(told, 1);
  }
  assertEq(__test.takeReportedErrors(), []);
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
