// Render textures (clear values, begin/end nesting, create chains, newImage)
// and progress timers (type, percentage, midpoint, bar change rate, reverse).
(async function () {
  const rt = cc.RenderTexture.create(64, 32);
  assert(rt instanceof cc.RenderTexture);
  assertEq(rt.getContentSize(), { width: 64, height: 32 });
  assert(cc.RenderTexture.create(8, 8, 2) instanceof cc.RenderTexture, 'with a pixel format');
  assert(cc.RenderTexture.create(8, 8, 2, 0x88F0) instanceof cc.RenderTexture, 'with a depth-stencil format');
  assertEq(cc.RenderTexture.create(0, 8), null, 'an empty size makes nothing');
  assertEq(cc.RenderTexture.create(8, 8, 14), null, 'a compressed format cannot be drawn into');
  for (const args of [[256], [1, 2, 3, 4, 5], [256, 'x']])
    assertThrows(() => cc.RenderTexture.create(...args), 'js_cocos2dx_RenderTexture_create : wrong number of arguments');

  // clear values (colours cross as bytes)
  rt.setClearColor({ r: 255, g: 0, b: 255, a: 255 });
  assertEq(rt.getClearColor(), { r: 255, g: 0, b: 255, a: 255 });
  rt.setClearDepth(0.5); rt.setClearStencil(3); rt.setClearFlags(0x4100);
  assertEq([rt.getClearDepth(), rt.getClearStencil(), rt.getClearFlags()], [0.5, 3, 0x4100]);
  rt.setClearDepth('x');
  assert(Number.isNaN(rt.getClearDepth()), 'a float setter takes NaN');
  assertThrows(() => rt.setClearStencil('x'), 'js_cocos2dx_RenderTexture_setClearStencil : Error processing arguments');
  rt.beginWithClear(0, 0, 0, 1);
  rt.end();
  assertEq(rt.getClearColor(), { r: 0, g: 0, b: 0, a: 255 }, 'beginWithClear takes 0..1 floats');
  rt.beginWithClear(1, 0, 0, 1, 0.25);
  rt.end();
  assertEq(rt.getClearDepth(), 0.25);
  rt.beginWithClear(1, 0, 0, 1, 0.75, 9);
  rt.end();
  assertEq([rt.getClearDepth(), rt.getClearStencil()], [0.75, 9]);
  for (const n of [3, 7])
    assertThrows(() => rt.beginWithClear(...new Array(n).fill(0)), 'js_cocos2dx_RenderTexture_beginWithClear : wrong number of arguments');
  rt.clear(0, 1, 0, 1);
  assertEq(rt.getClearColor(), { r: 0, g: 255, b: 0, a: 255 });
  assertThrows(() => rt.clear(0, 1), /js_cocos2dx_RenderTexture_clear : wrong number of arguments: 2, was expecting 4/);
  rt.clearDepth(0.1); rt.clearStencil(4);
  assertEq(rt.getClearStencil(), 4);
  // begin/end nest; an end too many is ignored
  rt.begin(); rt.begin(); rt.end(); rt.end(); rt.end(); rt.endToLua();
  rt.setAutoDraw(true);
  assertEq(rt.isAutoDraw(), true);
  rt.setKeepMatrix(true);
  rt.setVirtualViewport({ x: 0, y: 0 }, { x: 0, y: 0, width: 10, height: 10 }, { x: 0, y: 0, width: 5, height: 5 });
  assertThrows(() => rt.setVirtualViewport(1, 2, 3), 'js_cocos2dx_RenderTexture_setVirtualViewport : Error processing arguments');
  // newImage: never an image for scripts; what it made goes with the frame
  assertEq([rt.newImage(), rt.newImage(false)], [null, null]);
  assertThrows(() => rt.newImage(true, 1), /js_cocos2dx_RenderTexture_newImage : wrong number of arguments: 2, was expecting 0/);
  rt.retain();
  await runFrames(1);
  const made = new cc.RenderTexture();
  assertEq(made.initWithWidthAndHeight(4, 4, 2), true);
  assertEq(made.initWithWidthAndHeight(4, 4, 2, 0), true);
  assertThrows(() => made.initWithWidthAndHeight(4, 4), 'js_cocos2dx_RenderTexture_initWithWidthAndHeight : wrong number of arguments');
  const sprite = new cc.Sprite();
  rt.setSprite(sprite);
  assertEq(rt.getSprite(), sprite);
  assertThrows(() => rt.setSprite(null), 'js_cocos2dx_RenderTexture_setSprite : Error processing arguments');
  assertEq(rt.getSprite(), sprite, 'kept');

  // progress timers
  const timer = cc.ProgressTimer.create(sprite);
  assert(timer instanceof cc.ProgressTimer);
  assertEq(timer.getSprite(), sprite);
  assertEq([timer.getType(), timer.getPercentage(), timer.isReverseDirection()], [0, 0, false]);
  assertEq([timer.getMidpoint(), timer.getBarChangeRate()], [{ x: 0.5, y: 0.5 }, { x: 1, y: 1 }]);
  assert(timer.getMidpoint() !== timer.getMidpoint(), 'a new point each call');
  timer.setType(1);
  timer.setPercentage('50');
  timer.setMidpoint({ x: 0, y: 1 });
  timer.setBarChangeRate({ x: 0, y: 1 });
  timer.setReverseDirection('no');
  assertEq([timer.getType(), timer.getPercentage(), timer.isReverseDirection()], [1, 50, true]);
  assertEq([timer.getMidpoint(), timer.getBarChangeRate()], [{ x: 0, y: 1 }, { x: 0, y: 1 }]);
  timer.setPercentage(150);
  assertEq(timer.getPercentage(), 100, 'kept within 0..100');
  timer.setPercentage(-5);
  assertEq(timer.getPercentage(), 0);
  assertThrows(() => cc.ProgressTimer.create(), 'js_cocos2dx_ProgressTimer_create : wrong number of arguments');
  assertThrows(() => cc.ProgressTimer.create(null), 'js_cocos2dx_ProgressTimer_create : Error processing arguments');
  assertThrows(() => timer.setReverseDirection(), 'js_cocos2dx_ProgressTimer_setReverseDirection : wrong number of arguments');
  assertThrows(() => timer.setType('radial'), 'js_cocos2dx_ProgressTimer_setType : Error processing arguments');
  assertThrows(() => timer.setMidpoint(3), 'js_cocos2dx_ProgressTimer_setMidpoint : Error processing arguments');
  const other = new cc.Sprite();
  const t2 = new cc.ProgressTimer();
  assertEq(t2.initWithSprite(other), true);
  t2.setSprite(sprite);
  assertEq(t2.getSprite(), sprite);
  rt.release();
})();
