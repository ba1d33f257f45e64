// Grids and grid actions: the grid objects' rows (overloads, conversions,
// virtual overrides), grid actions giving a node grid its grid and moving
// that grid's vertices or tiles frame by frame, and grid reuse. Vertices and
// tiles are read through the test probes (the grid classes bind no getters
// for them).
const SZ = (w, h) => ({ width: w, height: h });

(async function () {
  const director = cc.Director.getInstance();
  let host = director.getRunningScene();
  if (!host) {
    host = cc.Scene.create();
    director.runWithScene(host);
  }
  await runFrames(1);
  const gridNode = () => {
    const n = new cc.NodeGrid();
    host.addChild(n);
    return n;
  };
  const win = director.getWinSizeInPixels ? director.getWinSizeInPixels() : director.getWinSize();

  // --- grid objects
  {
    const g = cc.Grid3D.create(SZ(4, 2));
    assert(g instanceof cc.Grid3D);
    assertEq(g.getGridSize(), SZ(4, 2));
    assertClose(g.getStep().x, win.width / 4, 1e-3);
    assertClose(g.getStep().y, win.height / 2, 1e-3);
    assertEq(g.isActive(), false);
    g.setActive(true);
    assertEq(g.isActive(), true);
    assertEq(__actions.vertex(g, 4, 2), [win.width, win.height, 0]);
    assertEq(__actions.vertex(g, 5, 0), [0, 0, 0], 'off the grid');
    g.setStep({ x: 10, y: 20 });
    g.calculateVertexPoints();
    assertEq(__actions.vertex(g, 3, 1), [30, 20, 0], 'laid out again with the new step');
    g.setReuseGrid(2.9);
    assertEq(g.getReuseGrid(), 2);
    assertThrows(() => g.setReuseGrid(NaN), 'js_cocos2dx_GridBase_setReuseGrid : Error processing arguments');
    g.setTextureFlipped(true);
    assertEq(g.isTextureFlipped(), true);
    g.setNeedDepthTestForBlit(true);
    assertEq(g.getNeedDepthTestForBlit(), true);
    g.setGridSize({});
    const nan = g.getGridSize();
    assert(Number.isNaN(nan.width) && Number.isNaN(nan.height), 'a size of NaN by NaN');
    g.calculateVertexPoints();
    assertEq(__actions.vertex(g, 0, 0), [0, 0, 0], 'a grid of no size holds no vertices');
    for (const m of ['beforeDraw', 'beforeBlit', 'blit', 'afterBlit', 'reuse', 'set2DProjection']) g[m]();
    g.afterDraw(new cc.Node());
    assertThrows(() => g.afterDraw(null), 'js_cocos2dx_GridBase_afterDraw : Error processing arguments');

    const base = cc.GridBase.create(SZ(2, 2));
    assert(base instanceof cc.GridBase && !(base instanceof cc.Grid3D));
    const tex = new cc.Texture2D();
    assert(cc.GridBase.create(SZ(2, 2), tex, true).isTextureFlipped() === true, 'the texture form');
    assert(cc.Grid3D.create(SZ(2, 2), tex, false) instanceof cc.Grid3D);
    const again = new cc.Grid3D();
    assert(again.initWithSize(SZ(3, 3)) === true);
    assert(again.initWithSize(SZ(3, 3), tex, true) === true);
    assertEq(again.getGridSize(), SZ(3, 3));
    // ctor on a grid object pairs a grid of that class.
    const viaCtor = Object.create(cc.Grid3D.prototype);
    viaCtor.ctor();
    assert(viaCtor.initWithSize(SZ(1, 1)) === true);

    const wrong = /^js_cocos2dx_GridBase_create : wrong number of arguments$/;
    assertThrows(() => cc.GridBase.create(SZ(1, 1), tex), wrong);
    assertThrows(() => cc.GridBase.create(SZ(1, 1), 5, true), wrong);
    assertThrows(() => cc.GridBase.create(5), wrong, 'a size that is no object fails the form');
    assertThrows(() => cc.GridBase.create(SZ(1, 1), {}, true), /^Invalid Native Object$/);
    assertThrows(() => cc.Grid3D.create(), /^js_cocos2dx_Grid3D_create : wrong number of arguments$/);
    assertThrows(() => g.initWithSize(SZ(1, 1), 1), /^js_cocos2dx_GridBase_initWithSize : wrong number of arguments$/);
    assertThrows(() => new cc.GridBase(), 'Constructor for the requested class is not available');
    for (const C of [cc.GridAction, cc.Grid3DAction]) assertThrows(() => new C(), 'Constructor for the requested class is not available');
    assertThrows(() => cc.Grid3D.prototype.getNeedDepthTestForBlit.call(base),
                 'js_cocos2dx_Grid3D_getNeedDepthTestForBlit : Invalid Native Object');
  }

  // --- getGrid: the grid of the action's kind, as its own class, kept
  {
    const lens = cc.Lens3D.create(1, SZ(4, 4), { x: 10, y: 10 }, 50);
    const g = lens.getGrid();
    assert(g instanceof cc.Grid3D, 'a 3D action has a Grid3D');
    assert(lens.getGrid() === g, 'the same grid each time');
    assert(cc.GridAction.prototype.getGrid.call(lens) === g, 'the base native reaches the override');
    const tiles = cc.FadeOutTRTiles.create(1, SZ(3, 3));
    assert(tiles.getGrid() instanceof cc.TiledGrid3D, 'a tiled action has a TiledGrid3D');
    assertThrows(() => cc.Grid3DAction.prototype.getGrid.call(tiles), 'js_cocos2dx_Grid3DAction_getGrid : Invalid Native Object');
    assertThrows(() => lens.getGrid(1), 'js_cocos2dx_Grid3DAction_getGrid : wrong number of arguments: 1, was expecting 0');
    const blank = new cc.Liquid();
    assert(blank.initWithDuration(1, SZ(2, 2), 3, 5) === true);
    assert(cc.GridAction.prototype.initWithDuration.call(blank, 2, SZ(5, 5)) === true);
    assertEq(blank.getGrid().getGridSize(), SZ(5, 5));
  }

  // --- a 3D grid action moves the vertices of its node's grid
  {
    const n = gridNode();
    const liquid = cc.Liquid.create(1, SZ(4, 4), 1, 10);
    assertEq(liquid.getAmplitude(), 10);
    liquid.setAmplitude(20);
    liquid.setAmplitudeRate(0.5);
    assertEq([liquid.getAmplitude(), liquid.getAmplitudeRate()], [20, 0.5]);
    n.runAction(liquid);
    const g = liquid.getGrid();
    assert(g.isActive(), 'the node got an active grid');
    await runFrames(16);  // a quarter of the way: sin(pi/2 + x/100) at amplitude 10
    const orig = __actions.originalVertex(g, 1, 1);
    const v = __actions.vertex(g, 1, 1);
    assertClose(v[0], orig[0] + Math.sin(Math.PI / 2 + orig[0] * 0.01) * 10, 1e-2);
    assertClose(v[1], orig[1] + Math.sin(Math.PI / 2 + orig[1] * 0.01) * 10, 1e-2);
    assertEq(__actions.vertex(g, 0, 0), __actions.originalVertex(g, 0, 0), 'the border stays');
    await runFrames(45);
    assertEq(n.getNumberOfRunningActions(), 0);
    assertClose(__actions.vertex(g, 1, 1)[0], orig[0] + Math.sin(orig[0] * 0.01) * 10, 1e-2);

    // FlipX3D: half-way the cell stands edge-on, at the end it is mirrored.
    const m = gridNode();
    const flip = cc.FlipX3D.create(0.5);
    m.runAction(flip);
    const fg = flip.getGrid();
    const w = __actions.originalVertex(fg, 1, 0)[0];
    await runFrames(16);
    assertClose(__actions.vertex(fg, 0, 0)[0], w / 2, 1e-2);
    assertClose(Math.abs(__actions.vertex(fg, 0, 0)[2]), w / 2, 1e-2);
    await runFrames(15);
    assertClose(__actions.vertex(fg, 0, 0)[0], w, 1e-2);
    assertClose(__actions.vertex(fg, 1, 0)[0], 0, 1e-2);
    const fy = cc.FlipY3D.create(0.25);
    const k = gridNode();
    k.runAction(fy);
    const fyg = fy.getGrid();
    await runFrames(16);
    assertClose(__actions.vertex(fyg, 0, 1)[1], 0, 1e-2);
    const flipper = new cc.FlipX3D();
    assertEq(flipper.initWithSize(SZ(2, 2), 1), false, 'only a grid of one cell flips');
    assertEq(flipper.initWithSize(SZ(1, 1), 1), true);
    assertEq(flipper.initWithDuration(2), true);
    assertEq(flipper.getDuration(), 2);

    // Lens3D: vertices inside the lens rise, most in the middle; concave sinks.
    const ln = gridNode();
    const step = cc.Grid3D.create(SZ(4, 4)).getStep();
    const centre = { x: step.x * 2, y: step.y * 2 };
    const lens = cc.Lens3D.create(0.1, SZ(4, 4), centre, step.x * 1.5);
    lens.setLensEffect(1);
    assertEq(lens.getLensEffect(), 1);
    assertEq(lens.getPosition(), centre);
    ln.runAction(lens);
    await runFrames(2);
    const lg = lens.getGrid();
    assertClose(__actions.vertex(lg, 2, 2)[2], step.x * 1.5, 1e-2);
    assert(__actions.vertex(lg, 2, 3)[2] > 0 && __actions.vertex(lg, 2, 3)[2] < step.x * 1.5);
    assertEq(__actions.vertex(lg, 0, 0)[2], 0, 'outside the lens');
    lens.setConcave(true);
    lens.setPosition({ x: 0, y: 0 });
    assertEq(lens.getPosition(), { x: 0, y: 0 });
    lens.update(0.5);
    assert(__actions.vertex(lg, 0, 0)[2] < 0, 'a concave lens sinks');

    // A grid action on a node that is no node grid does nothing.
    const plain = new cc.Node();
    host.addChild(plain);
    plain.runAction(cc.Liquid.create(0.1, SZ(2, 2), 1, 1));
    await runFrames(8);
    assertEq(plain.getNumberOfRunningActions(), 0);
  }

  // --- tiled grid actions move, shrink and drop tiles
  {
    const n = gridNode();
    const jump = cc.JumpTiles3D.create(1, SZ(2, 2), 1, 30);
    assertEq([jump.getAmplitude(), jump.getAmplitudeRate()], [30, 1]);
    n.runAction(jump);
    const g = jump.getGrid();
    await runFrames(16);  // a quarter: one tile up by the amplitude, its neighbour down
    assertClose(__actions.tile(g, 0, 0)[0][2], 30, 1e-2);
    assertClose(__actions.tile(g, 1, 0)[3][2], -30, 1e-2);
    assertClose(__actions.tile(g, 1, 1)[2][2], 30, 1e-2);
    jump.setAmplitude(10);
    jump.setAmplitudeRate(0.5);
    jump.update(0.25);
    assertClose(__actions.tile(g, 0, 0)[1][2], 5, 1e-2);

    const t = gridNode();
    const fade = cc.FadeOutTRTiles.create(1, SZ(4, 4));
    t.runAction(fade);
    const tg = fade.getGrid();
    const original = __actions.originalTile(tg, 3, 3);
    await runFrames(31);  // half-way: the front at (4 + 4) / 2
    assertEq(__actions.tile(tg, 0, 0), [[0, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0]], 'the first tile is gone');
    assertEq(__actions.tile(tg, 3, 3), original, 'the far tile is whole');
    const mid = __actions.tile(tg, 1, 2);  // (1 + 2) / 4 = 0.75 of a tile left
    const stepX = tg.getStep().x;
    const origMid = __actions.originalTile(tg, 1, 2);
    const left = Math.pow(0.75, 6);
    assertClose(mid[0][0] - origMid[0][0], stepX / 2 * (1 - left), 1e-2);
    // The rows of the tile functions: testFunc of the class that runs.
    assertClose(fade.testFunc(SZ(1, 1), 0.5), Math.pow(2 / 4, 6), 1e-6);
    const bl = cc.FadeOutBLTiles.create(1, SZ(3, 3));
    assertClose(cc.FadeOutTRTiles.prototype.testFunc.call(bl, SZ(1, 1), 0.5), Math.pow(3 / 2, 6), 1e-4);
    const up = cc.FadeOutUpTiles.create(1, SZ(2, 4));
    assertClose(up.testFunc(SZ(0, 1), 0.5), Math.pow(1 / 2, 6), 1e-6);
    const down = cc.FadeOutDownTiles.create(1, SZ(2, 4));
    assertClose(cc.FadeOutTRTiles.prototype.testFunc.call(down, SZ(0, 1), 0.5), Math.pow(2, 6), 1e-4);
    assert(down instanceof cc.FadeOutUpTiles && bl instanceof cc.FadeOutTRTiles);

    // turnOff/turnOn and transformTile on a running tiled grid; the up
    // override shrinks a tile in height only.
    fade.turnOffTile({ x: 3, y: 3 });
    assertEq(__actions.tile(tg, 3, 3)[3], [0, 0, 0]);
    fade.turnOnTile({ x: 3, y: 3 });
    assertEq(__actions.tile(tg, 3, 3), original);
    fade.transformTile({ x: 3, y: 3 }, 0);
    const shrunk = __actions.tile(tg, 3, 3);
    assertClose(shrunk[0][0], original[0][0] + stepX / 2, 1e-3);
    cc.FadeOutUpTiles.prototype.transformTile.call(cc.FadeOutDownTiles.create(1, SZ(1, 1)), { x: 0, y: 0 }, 0.5);
    const u = gridNode();
    const upRun = cc.FadeOutUpTiles.create(1, SZ(2, 2));
    u.runAction(upRun);
    const ug = upRun.getGrid();
    await runFrames(1);
    const o = __actions.originalTile(ug, 0, 1);
    cc.FadeOutTRTiles.prototype.transformTile.call(upRun, { x: 0, y: 1 }, 0);
    const s = __actions.tile(ug, 0, 1);
    assertEq(s[0][0], o[0][0], 'x untouched by the up override');
    assertClose(s[0][1], o[0][1] + ug.getStep().y / 2, 1e-3);
    // Off the grid, out of range and not numbers: nothing happens.
    for (const p of [{ x: -1, y: 0 }, { x: 1e10, y: 0 }, { x: NaN, y: NaN }]) {
      fade.turnOffTile(p);
      fade.transformTile(p, 0.5);
    }
    assertThrows(() => fade.turnOnTile(5), 'js_cocos2dx_FadeOutTRTiles_turnOnTile : Error processing arguments');
    assertThrows(() => cc.FadeOutUpTiles.prototype.transformTile.call(fade, { x: 0, y: 0 }, 1),
                 'js_cocos2dx_FadeOutUpTiles_transformTile : Invalid Native Object');
    assertThrows(() => cc.JumpTiles3D.create(1, SZ(2, 2), NaN, 1), 'js_cocos2dx_JumpTiles3D_create : Error processing arguments');
    assertThrows(() => new cc.JumpTiles3D().initWithDuration(1, SZ(2, 2), NaN, 1),
                 'js_cocos2dx_JumpTiles3D_initWithDuration : Error processing arguments');
    assertThrows(() => cc.Lens3D.create(1, SZ(2, 2), { x: 0, y: 0 }), /^js_cocos2dx_Lens3D_create : wrong number of arguments$/);
    assertThrows(() => cc.FadeOutBLTiles.create(1), /^js_cocos2dx_FadeOutBLTiles_create : wrong number of arguments$/);
  }

  // --- a grid that asks to be reused keeps what the last effect left
  {
    const n = gridNode();
    const first = cc.JumpTiles3D.create(0.25, SZ(2, 2), 1, 30);
    n.runAction(first);
    const g = first.getGrid();
    await runFrames(4);
    g.setReuseGrid(1);
    const moved = __actions.tile(g, 0, 0);
    n.stopAllActions();
    const second = cc.JumpTiles3D.create(0.25, SZ(2, 2), 1, 30);
    n.runAction(second);
    assert(second.getGrid() === g, 'the grid is reused');
    assertEq(g.getReuseGrid(), 0);
    assertEq(__actions.originalTile(g, 0, 0), moved, 'its originals are what the last effect left');
    // Without reuse, a new grid of the action's kind replaces it.
    n.stopAllActions();
    const third = cc.Lens3D.create(0.1, SZ(2, 2), { x: 0, y: 0 }, 10);
    n.runAction(third);
    assert(third.getGrid() !== g && third.getGrid() instanceof cc.Grid3D);
    // The node held the old grid's last reference: it is gone, and its
    // script object with it.
    assertThrows(() => g.isActive(), 'js_cocos2dx_GridBase_isActive : Invalid Native Object');
    // Reverses and copies.
    assert(cc.Liquid.create(1, SZ(2, 2), 1, 1).clone() instanceof cc.Liquid);
    assert(cc.FadeOutBLTiles.create(1, SZ(2, 2)).clone() instanceof cc.FadeOutBLTiles);
    const back = cc.JumpTiles3D.create(0.25, SZ(2, 2), 1, 30).reverse();
    assert(back instanceof cc.Action, 'a grid effect reverses in time');
    const r = gridNode();
    r.runAction(back);
    await runFrames(20);
    assertEq(r.getNumberOfRunningActions(), 0);
    __test.gc();
    await runFrames(2);
  }
})();
