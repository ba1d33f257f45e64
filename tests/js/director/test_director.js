// The director as scripts drive it: the scene stack changing on the next
// frame, pause and resume, frame figures, the three matrix stacks, points
// between the window and the GL plane, and the errors of its natives.
(async function () {
  const d = cc.Director.getInstance();
  assert(d === cc.Director.getInstance(), 'one director script object');
  assertThrows(() => cc.Director.getInstance(1), 'js_cocos2dx_Director_getInstance : wrong number of arguments');

  // --- scene stack: every change takes effect on the next frame
  const scenes = [];
  for (let i = 0; i < 5; ++i) {
    const s = cc.Scene.create();
    s.setName('s' + i);
    s.retain();  // kept alive here so a scene that left can still be asked
    scenes.push(s);
  }
  const [s0, s1, s2, s3, s4] = scenes;
  const running = () => { const r = d.getRunningScene(); return r ? r.getName() : null; };

  d.runWithScene(s0);
  assertEq(running(), null, 'runWithScene waits for the frame');
  await runFrames(1);
  assertEq(running(), 's0');
  assert(s0.isRunning());

  d.pushScene(s1);
  assertEq(running(), 's0', 'pushScene waits for the frame');
  await runFrames(1);
  assertEq(running(), 's1');
  assert(!s0.isRunning() && s1.isRunning(), 'the covered scene left');

  d.popScene();
  await runFrames(1);
  assertEq(running(), 's0');
  assert(s0.isRunning() && !s1.isRunning());

  d.pushScene(s1);
  d.pushScene(s2);
  await runFrames(1);
  assertEq(running(), 's2', 'the last pushed scene runs');
  d.pushScene(s3);
  await runFrames(1);
  d.popToSceneStackLevel(9);  // deeper than the stack: nothing
  await runFrames(1);
  assertEq(running(), 's3');
  d.popToSceneStackLevel(2);
  await runFrames(1);
  assertEq(running(), 's1', 'level 2 keeps two scenes');
  d.popToRootScene();
  await runFrames(1);
  assertEq(running(), 's0');

  d.replaceScene(s4);
  assertEq(running(), 's0', 'replaceScene waits for the frame');
  await runFrames(1);
  assertEq(running(), 's4');
  assert(!s0.isRunning() && s4.isRunning());
  assertEq(d.isSendCleanupToScene(), true, 'a replaced scene is cleaned up');
  d.pushScene(s2);
  await runFrames(1);
  d.popScene();
  await runFrames(1);
  assertEq(running(), 's4', 'the replaced scene is not under the stack any more');

  // --- frames, delta time and pause
  const before = d.getTotalFrames();
  await runFrames(3);
  assertEq(d.getTotalFrames(), before + 3);
  assertClose(d.getDeltaTime(), 1 / 60, 1e-6);
  assertClose(d.getSecondsPerFrame(), 1 / 60, 1e-6);
  assertClose(d.getFrameRate(), 60, 1e-3);

  let ticks = 0;
  const ticker = new cc.Node();
  s4.addChild(ticker);
  ticker.schedule(() => { ++ticks; });
  await runFrames(2);
  assert(ticks >= 1, 'the schedule runs');
  d.pause();
  assertEq(d.isPaused(), true);
  const pausedAt = ticks, framesAt = d.getTotalFrames();
  await runFrames(3);
  assertEq(ticks, pausedAt, 'no schedule runs while paused');
  assertEq(d.getTotalFrames(), framesAt + 3, 'frames are still drawn');
  d.resume();
  assertEq(d.isPaused(), false);
  assertEq(d.isNextDeltaTimeZero(), true, 'the first frame after a resume does not jump');
  await runFrames(2);
  assert(ticks > pausedAt, 'schedules run again');

  d.setNextDeltaTimeZero(false);
  assertEq(d.isNextDeltaTimeZero(), false);

  // A frame asked for from inside a frame is not drawn: frames never nest.
  let nested = null;
  const probe = new cc.Node();
  s4.addChild(probe);
  probe.scheduleOnce(() => {
    const f = d.getTotalFrames();
    d.mainLoop();
    d.drawScene();
    nested = d.getTotalFrames() - f;
  }, 0);
  await waitUntil(() => nested !== null, 10);
  assertEq(nested, 0);

  // --- animation interval and display settings
  const interval = d.getAnimationInterval();
  d.setAnimationInterval(1 / 30);
  assertEq(d.getAnimationInterval(), 1 / 30, 'the interval is kept as a double');
  d.setAnimationInterval(interval);
  d.setDisplayStats('false');
  assertEq(d.isDisplayStats(), true, 'a non-empty string is true');
  d.setDisplayStats(0);
  assertEq(d.isDisplayStats(), false);
  d.setDepthTest(undefined);
  d.setAlphaBlending(1);
  d.setGLDefaultValues();
  assertEq(d.getContentScaleFactor(), 1);

  // --- sizes without a view: the default window
  assertEq(d.getWinSize(), { width: 960, height: 640 });
  assertEq(d.getVisibleSize(), { width: 960, height: 640 });
  assertEq(d.getVisibleOrigin(), { x: 0, y: 0 });
  assertEq(d.getOpenGLView(), null);
  assertClose(d.getZEye(), 640 / 1.1566, 1e-3);

  // --- points: the window's y grows downwards, GL's upwards
  [
    [{ x: 0, y: 0 }, { x: 0, y: 640 }], [{ x: 10, y: 40 }, { x: 10, y: 600 }],
    [{ x: 960, y: 640 }, { x: 960, y: 0 }], [{ x: -5, y: 700 }, { x: -5, y: -60 }],
  ].forEach(([ui, gl]) => {
    assertEq(d.convertToGL(ui), gl, 'convertToGL ' + JSON.stringify(ui));
    assertEq(d.convertToUI(gl), ui, 'convertToUI ' + JSON.stringify(gl));
  });

  // --- matrix stacks: 16 numbers in, an affine transform out
  const MV = 0, PROJ = 1, TEX = 2;
  const identity = { a: 1, b: 0, c: 0, d: 1, tx: 0, ty: 0 };
  const m = (a, b, c, dd, tx, ty) => [a, b, 0, 0, c, dd, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1];
  d.resetMatrixStack();
  for (const type of [MV, PROJ, TEX]) assertEq(d.getMatrix(type), identity, 'fresh stack ' + type);
  d.loadMatrix(MV, m(2, 0, 0, 3, 10, 20));
  assertEq(d.getMatrix(MV), { a: 2, b: 0, c: 0, d: 3, tx: 10, ty: 20 }, 'loadMatrix reads back');
  assertEq(d.getMatrix(PROJ), identity, 'stacks are separate');
  d.pushMatrix(MV);
  assertEq(d.getMatrix(MV), { a: 2, b: 0, c: 0, d: 3, tx: 10, ty: 20 }, 'a push copies the top');
  d.multiplyMatrix(MV, m(1, 0, 0, 1, 5, 5));
  assertEq(d.getMatrix(MV), { a: 2, b: 0, c: 0, d: 3, tx: 20, ty: 35 }, 'top times the matrix');
  d.loadIdentityMatrix(MV);
  assertEq(d.getMatrix(MV), identity);
  d.popMatrix(MV);
  assertEq(d.getMatrix(MV), { a: 2, b: 0, c: 0, d: 3, tx: 10, ty: 20 }, 'a pop brings the pushed one back');
  d.popMatrix(MV);
  d.popMatrix(MV);
  assertEq(d.getMatrix(MV), { a: 2, b: 0, c: 0, d: 3, tx: 10, ty: 20 }, 'the last matrix stays');
  d.loadMatrix(TEX, m(0, 1, -1, 0, 0, 0));
  assertEq(d.getMatrix(TEX), { a: 0, b: 1, c: -1, d: 0, tx: 0, ty: 0 });
  d.loadMatrix(7, m(9, 9, 9, 9, 9, 9));
  d.pushMatrix(-1);
  d.popMatrix(3);
  assertEq(d.getMatrix(7), identity, 'an unknown stack is no stack');
  d.resetMatrixStack();
  assertEq(d.getMatrix(MV), identity);
  assertEq(d.getMatrix(TEX), identity);
  // The 2D projection over the default window.
  d.setProjection(0);
  const ortho = d.getMatrix(PROJ);
  assertClose(ortho.a, 2 / 960, 1e-7);
  assertClose(ortho.d, 2 / 640, 1e-7);
  assertClose(ortho.tx, -1, 1e-6);
  assertClose(ortho.ty, -1, 1e-6);
  d.setProjection(2);  // custom: the stack is left as loaded
  assertClose(d.getMatrix(PROJ).a, 2 / 960, 1e-7);
  d.setProjection(9);  // not a projection
  assertClose(d.getMatrix(PROJ).a, 2 / 960, 1e-7);
  d.resetMatrixStack();

  // --- services
  assert(d.getScheduler() instanceof cc.Scheduler);
  assert(d.getActionManager() instanceof cc.ActionManager);
  assert(d.getEventDispatcher() instanceof cc.EventDispatcher);
  d.setActionManager(d.getActionManager());
  d.setEventDispatcher(d.getEventDispatcher());
  assertEq(d.getNotificationNode(), null);
  (function () {
    const n = new cc.Node();
    n.setName('notice');
    d.setNotificationNode(n);
  })();
  await runFrames(1);
  __test.gc();
  assertEq(d.getNotificationNode().getName(), 'notice', 'the director keeps its notification node');
  d.purgeCachedData();

  // --- errors
  const errors = [
    [() => d.loadMatrix(0, [1, 2, 3, 4]), 'array length error: 4, was expecting 16',
     'js_cocos2dx_Director_loadMatrix : Error processing arguments'],
    [() => d.loadMatrix(0, new Array(17).fill(0)), 'array length error: 17, was expecting 16',
     'js_cocos2dx_Director_loadMatrix : Error processing arguments'],
    [() => d.loadMatrix(0, ['x'].concat(new Array(15).fill(0))), 'not supported type in matrix',
     'js_cocos2dx_Director_loadMatrix : Error processing arguments'],
    [() => d.loadMatrix(0, d.getMatrix(0)), 'js_cocos2dx_Director_loadMatrix : Error processing arguments'],
    [() => d.loadMatrix('x', m(1, 0, 0, 1, 0, 0)), 'js_cocos2dx_Director_loadMatrix : Error processing arguments'],
    [() => d.getMatrix(), 'js_cocos2dx_Director_getMatrix : wrong number of arguments: 0, was expecting 1'],
    [() => d.pushScene(null), 'js_cocos2dx_Director_pushScene : Error processing arguments'],
    [() => d.pushScene({}), 'Invalid Native Object'],
    [() => d.pushScene(new cc.Node()), 'js_cocos2dx_Director_pushScene : Error processing arguments'],
    [() => d.setNotificationNode(5), 'js_cocos2dx_Director_setNotificationNode : Error processing arguments'],
    [() => d.setOpenGLView(null), 'js_cocos2dx_Director_setOpenGLView : Error processing arguments'],
    [() => d.setActionManager(d), 'js_cocos2dx_Director_setActionManager : Error processing arguments'],
    [() => d.convertToGL(5), 'js_cocos2dx_Director_convertToGL : Error processing arguments'],
    [() => d.popToSceneStackLevel(NaN), 'js_cocos2dx_Director_popToSceneStackLevel : Error processing arguments'],
    [() => cc.Director.prototype.getWinSize.call({}), 'js_cocos2dx_Director_getWinSize : Invalid Native Object'],
    [() => cc.Director.prototype.getMatrix.call(new cc.Node()), 'js_cocos2dx_Director_getMatrix : Invalid Native Object'],
    [() => cc.Director.prototype.end.call(undefined, 1, 2), 'js_cocos2dx_Director_end : Invalid Native Object'],
  ];
  for (const [fn, message, logged] of errors) {
    __test.takeLog();
    assertThrows(fn, message);
    if (logged) assert(__test.takeLog().indexOf(logged) >= 0, 'logged: ' + logged);
  }
  assertEq(running(), 's4', 'no failed call changed the stack');
  await runFrames(1);
  assertEq(running(), 's4');
  scenes.forEach((s) => s.release());
})();
