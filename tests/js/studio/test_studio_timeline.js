// Timeline actions run by a node: every frame kind applied on its frame,
// tweens between key frames, frame events and the last-frame callback (also
// when they drop the timeline from inside), clones keeping the frame kinds.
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
    [ccs.RotationSkewFrame, (f) => { f.setSkewX(5); f.setSkewY(6); }, (f) => { f.setSkewX(5); f.setSkewY(6); }, () => assertEq(node.getSkewY(), 6)],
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

  // Named ranges.
  const named = ccs.ActionTimeline.create();
  named.setDuration(20);
  named.addAnimationInfo({ name: 'mid', startIndex: 4, endIndex: 8 });
  named.play('mid', false);
  assertEq(named.getStartFrame(), 4);
  assertEq(named.getEndFrame(), 8);
  assertEq(named.getCurrentFrame(), 4);
  assertEq(__test.takeReportedErrors(), []);
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
