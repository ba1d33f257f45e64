// Motion streaks (points recorded as the node moves, faded after their
// time), parallax children following the node's moves, protected children
// and grid nodes, with the rows that tell.
(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  // --- motion streak
  const texture = new cc.Texture2D();
  const streak = cc.MotionStreak.create(0.2, 3, 32, { r: 255, g: 0, b: 0 }, texture);
  assert(streak instanceof cc.MotionStreak, 'the texture form');
  assertEq(streak.getTexture(), texture);
  assertEq(streak.getColor(), { r: 255, g: 0, b: 0 });
  scene.addChild(streak);
  await runFrames(1);
  assertEq(streak.isStartingPositionInitialized(), true, 'the first frame records the start');
  for (let i = 1; i <= 5; ++i) { streak.setPosition(i * 10, 0); await runFrames(1); }
  streak.tintWithColor({ r: 0, g: 0, b: 255 });
  assertEq(streak.getColor(), { r: 0, g: 0, b: 255 });
  streak.setFastMode('false');
  assertEq(streak.isFastMode(), true, 'ToBoolean: a non-empty string is true');
  streak.setStartingPositionInitialized(false);
  assertEq(streak.isStartingPositionInitialized(), false);
  streak.reset();
  streak.setBlendFunc({ src: 1, dst: 771 });
  assertEq(streak.getBlendFunc(), { src: 1, dst: 771 });
  assertEq(cc.MotionStreak.create(0.5, 3, 32, { r: 1, g: 2, b: 3 }, 'particles/fixtures/none.png'), null,
           'the path form with a missing image');
  assert(cc.MotionStreak.create(0.5, 3, 32, { r: 1, g: 2, b: 3 }, 'particles/fixtures/flame.plist') instanceof cc.MotionStreak,
         'the path form with a file that exists');
  assertThrows(() => cc.MotionStreak.create(0.5, 3, 32, { r: 1, g: 2, b: 3 }), 'js_cocos2dx_MotionStreak_create : wrong number of arguments');
  assertThrows(() => cc.MotionStreak.create(0.5, 3, 32, { r: 1, g: 2, b: 3 }, {}), 'Invalid Native Object');
  const made = new cc.MotionStreak();
  assertEq(made.initWithFade(1, 2, 3, { r: 0, g: 0, b: 0 }, texture), true);
  assertThrows(() => made.initWithFade(1, 2, 3), 'js_cocos2dx_MotionStreak_initWithFade : wrong number of arguments');
  assertThrows(() => streak.setTexture(null), 'js_cocos2dx_MotionStreak_setTexture : Error processing arguments');

  // --- parallax
  // Each child moves in the world by its own ratio of the node's movement:
  // its world position is the node's position times the ratio, plus its
  // offset (a ratio of 0 stays put, 1 moves with the node).
  const parallax = cc.ParallaxNode.create();
  const world = (child) => child.convertToWorldSpace({ x: 0, y: 0 });
  const ratios = [
    [{ x: 0.5, y: 2 }, { x: 10, y: 20 }],
    [{ x: 0, y: 0 }, { x: 5, y: 5 }],
    [{ x: 1, y: 1 }, { x: 0, y: 0 }],
    [{ x: -1, y: 0.25 }, { x: 3, y: -4 }],
  ];
  const children = ratios.map(([ratio, offset], i) => {
    const child = new cc.Node();
    parallax.addChild(child, i, ratio, offset);
    return child;
  });
  scene.addChild(parallax);
  for (const [moveTo, how] of [[{ x: 0, y: 0 }, (p) => p.setPosition(0, 0)], [{ x: 40, y: 20 }, (p) => p.setPosition(40, 20)],
                               [{ x: -20, y: 8 }, (p) => p.setPosition({ x: -20, y: 8 })], [{ x: 60, y: 8 }, (p) => p.setPositionX(60)],
                               [{ x: 60, y: -12 }, (p) => p.setPositionY(-12)]]) {
    how(parallax);
    assertEq(parallax.getPosition(), moveTo);
    children.forEach((child, i) => {
      const [ratio, offset] = ratios[i];
      assertEq(world(child), { x: moveTo.x * ratio.x + offset.x, y: moveTo.y * ratio.y + offset.y },
               'child ' + i + ' at ' + JSON.stringify(moveTo));
    });
  }
  parallax.setPosition(0, 0);
  const before = world(children[0]);
  parallax.setPosition(40, 20);
  const after = world(children[0]);
  assertEq({ x: after.x - before.x, y: after.y - before.y }, { x: 20, y: 40 }, 'moving by (40, 20) moves a (0.5, 2) child by (20, 40)');
  const near = children[2];
  parallax.removeChild(near, true);
  const left = near.getPosition();
  parallax.setPosition(0, 0);
  assertEq(near.getPosition(), left, 'a removed child no longer follows');
  assertThrows(() => parallax.addChild(new cc.Node()), /js_cocos2dx_ParallaxNode_addChild : wrong number of arguments: 1, was expecting 4/);
  assertThrows(() => parallax.addChild(null, 0, { x: 0, y: 0 }, { x: 0, y: 0 }), 'js_cocos2dx_ParallaxNode_addChild : Error processing arguments');
  assertEq(parallax.getParallaxArray(), null);
  assertThrows(() => parallax.getParallaxArray(1), 'js_cocos2dx_ParallaxNode_getParallaxArray : wrong number of arguments');
  for (const x of [[], null, {}, 1])
    assertThrows(() => parallax.setParallaxArray(x), 'js_cocos2dx_ParallaxNode_setParallaxArray : Error processing arguments');
  parallax.removeAllChildrenWithCleanup(true);
  assertEq(parallax.getChildrenCount(), 0);
  parallax.setPosition(5, 5);

  // --- protected children
  const holder = cc.ProtectedNode.create();
  scene.addChild(holder);
  const a = new cc.Node(), b = new cc.Node(), c = new cc.Node();
  holder.addProtectedChild(a, 5, 7);
  holder.addProtectedChild(b, 2);
  holder.addProtectedChild(c);
  assertEq([a.getLocalZOrder(), a.getTag(), b.getLocalZOrder()], [5, 7, 2]);
  assertEq(holder.getProtectedChildByTag(7), a);
  assertEq(holder.getProtectedChildByTag(99), null);
  assertEq([a.getParent(), a.isRunning(), holder.getChildrenCount()], [holder, true, 0],
           'protected children are not ordinary children but enter with the node');
  holder.addProtectedChild(a);
  holder.addProtectedChild(holder);
  holder.reorderProtectedChild(b, 9);
  assertEq(b.getLocalZOrder(), 9);
  holder.sortAllProtectedChildren();
  holder.disableCascadeColor();
  holder.disableCascadeOpacity();
  b.setTag(3);
  holder.removeProtectedChildByTag(3, false);
  assertEq(b.getParent(), null);
  holder.removeProtectedChild(a);
  assertEq([a.getParent(), a.isRunning()], [null, false]);
  c.removeFromParent();
  assertEq(c.getParent(), null, 'a protected child can leave through its parent');
  holder.addProtectedChild(a, 1, 1);
  holder.removeAllProtectedChildrenWithCleanup(true);
  assertEq(a.getParent(), null);
  holder.addProtectedChild(a);
  holder.removeAllProtectedChildren();
  assertEq(a.getParent(), null);
  assertThrows(() => holder.addProtectedChild(a, 'x'), 'js_cocos2dx_ProtectedNode_addProtectedChild : wrong number of arguments');
  assertThrows(() => holder.addProtectedChild(5), 'js_cocos2dx_ProtectedNode_addProtectedChild : wrong number of arguments');
  assertThrows(() => holder.addProtectedChild({}), 'Invalid Native Object');
  assertThrows(() => holder.removeProtectedChildByTag(), /js_cocos2dx_ProtectedNode_removeProtectedChildByTag : wrong number of arguments: 0, was expecting 1/);
  assertThrows(() => holder.reorderProtectedChild(null, 1), 'js_cocos2dx_ProtectedNode_reorderProtectedChild : Error processing arguments');
  holder.addProtectedChild(b, 0, 4);
  holder.removeFromParent();
  await runFrames(2);

  // --- grid node
  const grid = cc.NodeGrid.create();
  assertEq(grid.getGrid(), null);
  grid.setTarget(new cc.Node());
  grid.setTarget(grid);
  assertThrows(() => grid.getGrid(1), 'js_cocos2dx_NodeGrid_getGrid : wrong number of arguments');
  assertThrows(() => cc.NodeGrid.create(1), 'js_cocos2dx_NodeGrid_create : wrong number of arguments');
  assertThrows(() => grid.setTarget(null), 'js_cocos2dx_NodeGrid_setTarget : Error processing arguments');
  assertThrows(() => cc.ProtectedNode.create(1), 'js_cocos2dx_ProtectedNode_create : wrong number of arguments');
  assertThrows(() => cc.ParallaxNode.create(1), 'js_cocos2dx_ParallaxNode_create : wrong number of arguments');
})();
