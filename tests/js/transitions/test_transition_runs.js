// Every transition run through the director: the transition is the running
// scene until its duration is over, then the in-scene is; the life-cycle
// calls come in order (out-scene exit starts, in-scene enters, out-scene
// exits, in-scene finishes entering); each effect's state moves frame by
// frame (positions, scales, turns, visibility, opacity, grids, progress);
// the in-scene ends in its plain state.
(async function () {
  const d = cc.Director.getInstance();
  const win = d.getWinSize();
  const log = [];
  function makeScene(name) {
    const s = cc.Scene.create();
    s.setName(name);
    s.retain();  // kept alive here so a scene that left can still be asked
    s.setOnEnterCallback(() => log.push(name + '.onEnter'));
    s.setOnExitCallback(() => log.push(name + '.onExit'));
    s.setonEnterTransitionDidFinishCallback(() => log.push(name + '.enterDone'));
    s.setonExitTransitionDidStartCallback(() => log.push(name + '.exitStart'));
    return s;
  }
  const gridChild = (t) => t.getChildren().find((c) => c instanceof cc.NodeGrid);
  const FADE_TAG = 0x0FADEFAD, RADIAL_TAG = 0xc001;
  const pos = (n) => n.getPosition();
  const sign = (v) => (Math.abs(v) < 1e-3 ? 0 : Math.sign(v));

  // [class, extra create argument, checks: early (0.13 s) and late (0.38 s)
  //  of a 0.5 s transition, each given (transition, out, in, early state)]
  const moveIn = (sx, sy) => ({
    early: (t, o, i) => { assertEq([sign(pos(i).x), sign(pos(i).y)], [sx, sy], 'in-scene starts off the window'); return pos(i); },
    late: (t, o, i, e) => assert(Math.abs(pos(i).x) + Math.abs(pos(i).y) < Math.abs(e.x) + Math.abs(e.y), 'in-scene moves in'),
  });
  const slide = (sx, sy) => ({
    early: (t, o, i) => {
      assertEq([sign(pos(i).x), sign(pos(i).y)], [sx, sy], 'in-scene comes from its side');
      assertEq([sign(pos(o).x), sign(pos(o).y)], [-sx, -sy], 'out-scene is pushed the other way');
      return pos(i);
    },
    late: (t, o, i, e) => assert(Math.abs(pos(i).x) + Math.abs(pos(i).y) < Math.abs(e.x) + Math.abs(e.y)),
  });
  const flip = (zoom) => ({
    early: (t, o, i) => {
      assert(!i.isVisible() && o.isVisible(), 'first half: the out-scene turns away');
      // Turned (by an orbit camera, seen in its transform), not its own rotation.
      const m = o.getNodeToParentTransform(), s = o.getScale();
      assert(Math.abs(m.a) < 0.99 * s || Math.abs(m.d) < 0.99 * s, 'the out-scene turns');
      assertEq(o.getRotation3D(), { x: 0, y: 0, z: 0 });
      if (zoom) assert(o.getScale() < 1, 'and shrinks');
    },
    late: (t, o, i) => {
      assert(i.isVisible() && !o.isVisible(), 'second half: the in-scene turns in');
      if (zoom) assert(i.getScale() > 0.5 && i.getScale() < 1, 'and grows');
    },
  });
  const grid = () => ({
    early: (t) => {
      const g = gridChild(t);
      assert(g && g.getGrid() && g.getGrid().isActive(), 'a grid effect runs');
    },
    late: (t) => assert(gridChild(t).getGrid() !== null),
  });
  const progress = (type, rising, reverse) => ({
    early: (t, o, i) => {
      const p = t.getChildByTag(RADIAL_TAG);
      assert(p instanceof cc.ProgressTimer, 'a progress timer shows the scene');
      assertEq(p.getType(), type);
      assertEq(p.isReverseDirection(), reverse);
      const v = p.getPercentage();
      assert(v > 0 && v < 100, 'part way: ' + v);
      return v;
    },
    late: (t, o, i, e) => {
      const v = t.getChildByTag(RADIAL_TAG).getPercentage();
      assert(rising ? v > e : v < e, 'the percentage moves: ' + e + ' -> ' + v);
    },
  });
  const none = { early: () => {}, late: () => {} };

  const TABLE = [
    ['TransitionScene', undefined, none],
    ['TransitionSceneOriented', 1, none],
    ['TransitionRotoZoom', undefined, {
      early: (t, o, i) => { assert(o.getScale() < 1 && o.getRotation() !== 0, 'out-scene zooms away turning'); assert(i.getScale() < 0.01); },
      late: (t, o, i) => assert(i.getScale() > 0.01 && o.getScale() < 0.01, 'then the in-scene zooms in'),
    }],
    ['TransitionJumpZoom', undefined, {
      early: (t, o, i) => { assert(o.getScale() < 1, 'out-scene shrinks'); assertEq(pos(i).x, win.width); },
      late: (t, o, i) => assert(pos(i).x < win.width, 'in-scene jumps in'),
    }],
    ['TransitionMoveInL', undefined, moveIn(-1, 0)], ['TransitionMoveInR', undefined, moveIn(1, 0)],
    ['TransitionMoveInT', undefined, moveIn(0, 1)], ['TransitionMoveInB', undefined, moveIn(0, -1)],
    ['TransitionSlideInL', undefined, slide(-1, 0)], ['TransitionSlideInR', undefined, slide(1, 0)],
    ['TransitionSlideInB', undefined, slide(0, -1)], ['TransitionSlideInT', undefined, slide(0, 1)],
    ['TransitionShrinkGrow', undefined, {
      early: (t, o, i) => { assert(o.getScale() < 1 && i.getScale() < 1); return i.getScale(); },
      late: (t, o, i, e) => assert(i.getScale() > e, 'the in-scene grows'),
    }],
    ['TransitionFlipX', undefined, flip(false)], ['TransitionFlipY', 0, flip(false)],
    ['TransitionFlipAngular', 1, flip(false)], ['TransitionZoomFlipX', 1, flip(true)],
    ['TransitionZoomFlipY', undefined, flip(true)], ['TransitionZoomFlipAngular', 0, flip(true)],
    ['TransitionFade', undefined, {
      early: (t, o, i) => {
        const layer = t.getChildByTag(FADE_TAG);
        assert(layer instanceof cc.LayerColor, 'a colour layer');
        assertEq(layer.getColor(), { r: 0, g: 0, b: 0 }, 'black by default');
        assert(layer.getOpacity() > 0 && layer.getOpacity() < 255, 'fading in');
        assert(!i.isVisible() && o.isVisible());
      },
      late: (t, o, i) => {
        const layer = t.getChildByTag(FADE_TAG);
        assert(layer.getOpacity() < 255, 'fading out');
        assert(i.isVisible() && !o.isVisible(), 'the in-scene shows under it');
      },
    }],
    ['TransitionFade', { r: 200, g: 10, b: 20 }, {
      early: (t) => assertEq(t.getChildByTag(FADE_TAG).getColor(), { r: 200, g: 10, b: 20 }, 'the colour given'),
      late: () => {},
    }],
    ['TransitionCrossFade', undefined, {
      early: (t) => {
        const layer = t.getChildByTag(FADE_TAG);
        const [inTexture, outTexture] = layer.getChildren();
        assert(inTexture instanceof cc.RenderTexture && outTexture instanceof cc.RenderTexture);
        // The pictures the textures show (their sprites): the out-scene's fades.
        assertEq(inTexture.getSprite().getOpacity(), 255);
        return outTexture.getSprite().getOpacity();
      },
      late: (t, o, i, e) => assert(t.getChildByTag(FADE_TAG).getChildren()[1].getSprite().getOpacity() < e, 'the out-scene fades'),
    }],
    ['TransitionTurnOffTiles', undefined, grid()],
    ['TransitionSplitCols', undefined, grid()], ['TransitionSplitRows', undefined, grid()],
    ['TransitionFadeTR', undefined, grid()], ['TransitionFadeBL', undefined, grid()],
    ['TransitionFadeUp', undefined, grid()], ['TransitionFadeDown', undefined, grid()],
    ['TransitionPageTurn', false, grid()], ['TransitionPageTurn', true, grid()],
    ['TransitionProgress', undefined, none],
    ['TransitionProgressRadialCCW', undefined, progress(0, false, false)],
    ['TransitionProgressRadialCW', undefined, progress(0, false, true)],
    ['TransitionProgressHorizontal', undefined, progress(1, false, false)],
    ['TransitionProgressVertical', undefined, progress(1, false, false)],
    ['TransitionProgressInOut', undefined, progress(1, true, false)],
    ['TransitionProgressOutIn', undefined, progress(1, false, false)],
  ];

  let prev = makeScene('first');
  d.runWithScene(prev);
  await runFrames(1);
  assert(d.getRunningScene() === prev);
  let prevName = 'first';
  const seen = new Set();
  for (const [name, extra, checks] of TABLE) {
    seen.add(name);
    const next = makeScene(name);
    const args = extra === undefined ? [0.5, next] : [0.5, next, extra];
    const t = cc[name].create.apply(cc[name], args);
    assert(t instanceof cc[name], name + '.create');
    log.length = 0;
    d.replaceScene(t);
    assert(d.getRunningScene() === prev, name + ': the change waits for the frame');
    await runFrames(1);
    assert(d.getRunningScene() === t, name + ': the transition runs');
    assert(t.isRunning() && next.isRunning() && prev.isRunning(), name + ': both scenes are on while it runs');
    assertEq(log, [prevName + '.exitStart', name + '.onEnter'], name + ': entering');
    await runFrames(7);
    const early = checks.early(t, prev, next);
    await runFrames(15);
    checks.late(t, prev, next, early);
    assert(d.getRunningScene() === t, name + ': still the transition at 0.38 s');
    assertEq(log.length, 2, name + ': nothing more before the end');
    await runFrames(10);
    assert(d.getRunningScene() === next, name + ': the in-scene runs after the duration');
    assertEq(log, [prevName + '.exitStart', name + '.onEnter', prevName + '.onExit', name + '.enterDone'],
             name + ': the life cycle in order');
    assert(next.isRunning() && !prev.isRunning(), name + ': the out-scene left');
    assertEq(pos(next), { x: 0, y: 0 }, name + ': in place');
    assertEq([next.getScale(), next.getRotation(), next.isVisible()], [1, 0, true], name + ': plain state');
    assertEq(next.getRotation3D(), { x: 0, y: 0, z: 0 });
    await runFrames(3);
    assertEq(log.length, 4, name + ': nothing after the end');
    prev.release();
    prev = next;
    prevName = name;
  }
  assertEq(seen.size, 36, 'every transition class ran');

  // --- the flip turns in either orientation (which way round each turns is
  // seen in the pixels: js/pixels/gl_flip_transitions)
  const turns = [];
  for (const orientation of [0, 1]) {
    const next = makeScene('flip' + orientation);
    d.replaceScene(cc.TransitionFlipX.create(0.5, next, orientation));
    await runFrames(8);
    turns.push(prev.getNodeToParentTransform().a < 0.99);
    await runFrames(30);
    assert(d.getRunningScene() === next);
    assertEq(next.getNodeToParentTransform(), { a: 1, b: 0, c: 0, d: 1, tx: 0, ty: 0 }, 'the new scene plain at the end');
    prev = next;
  }
  assertEq(turns, [true, true], 'LEFT_OVER and RIGHT_OVER both turn');

  // --- a pushed transition: the covered scene stays on the stack and comes
  // back when the in-scene is popped
  const pushed = makeScene('pushed');
  d.pushScene(cc.TransitionCrossFade.create(0.2, pushed));
  await runFrames(20);
  assert(d.getRunningScene() === pushed, 'a pushed transition ends with its scene');
  d.popScene();
  await runFrames(1);
  assert(d.getRunningScene() === prev && prev.isRunning(), 'the covered scene comes back');

  // --- zero and NaN durations end at once (the next frames)
  for (const duration of [0, NaN, -1]) {
    const next = makeScene('quick');
    d.replaceScene(cc.TransitionSlideInL.create(duration, next));
    await runFrames(3);
    assert(d.getRunningScene() === next, 'duration ' + duration + ' ends at once');
    prev = next;
  }

  // --- finish() called by the script ends the transition at once
  const early = makeScene('early');
  const t = cc.TransitionFade.create(5, early);
  d.replaceScene(t);
  await runFrames(2);
  t.finish();
  await runFrames(1);
  assert(d.getRunningScene() === early, 'finish hands over');
  assert(early.isRunning() && early.isVisible());
  __test.takeReportedErrors();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
