// Grid effects through their generated natives: each changes its node
// grid's vertices or tiles (read through the test probes) by the frame its
// time is due; amplitude accessors, overload chains and the natives that
// never reach the engine.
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
  const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

  // --- 3D grid effects move vertices; tiled effects move tiles
  const effects = [
    ['Waves3D', () => cc.Waves3D.create(1, SZ(4, 4), 2, 30), 'v'],
    ['Waves', () => cc.Waves.create(1, SZ(4, 4), 2, 30, true, true), 'v'],
    ['Twirl', () => cc.Twirl.create(1, SZ(4, 4), { x: 100, y: 100 }, 1, 5), 'v'],
    ['Ripple3D', () => cc.Ripple3D.create(1, SZ(4, 4), { x: 0, y: 0 }, 10000, 4, 50), 'v'],
    ['Shaky3D', () => cc.Shaky3D.create(1, SZ(4, 4), 5, true), 'v'],
    ['PageTurn3D', () => cc.PageTurn3D.create(1, SZ(4, 4)), 'v'],
    ['ShakyTiles3D', () => cc.ShakyTiles3D.create(1, SZ(4, 4), 5, true), 't'],
    ['ShatteredTiles3D', () => cc.ShatteredTiles3D.create(1, SZ(4, 4), 5, true), 't'],
    ['ShuffleTiles', () => cc.ShuffleTiles.create(1, SZ(4, 4), 25), 't'],
    ['TurnOffTiles', () => cc.TurnOffTiles.create(1, SZ(4, 4), 3), 't'],
    ['SplitCols', () => cc.SplitCols.create(1, 4), 't'],
    ['SplitRows', () => cc.SplitRows.create(1, 4), 't'],
    ['WavesTiles3D', () => cc.WavesTiles3D.create(1, SZ(4, 4), 2, 30), 't'],
  ];
  const runs = effects.map(([name, make, kind]) => {
    const n = gridNode();
    const a = make();
    assert(a instanceof cc[name], name + ': its class');
    n.runAction(a);
    return { name, n, a, kind };
  });
  await runFrames(16);
  for (const run of runs) {
    const { name, a, kind } = run;
    const g = run.g = a.getGrid();
    assert(g, name + ': the node got a grid');
    let moved = false;
    for (let i = 0; i < 4 && !moved; ++i)
      for (let j = 0; j < 4 && !moved; ++j) {
        if (kind === 'v') moved = !same(__actions.vertex(g, i, j), __actions.originalVertex(g, i, j));
        else moved = !same(__actions.tile(g, i, j), __actions.originalTile(g, i, j));
      }
    assert(moved, name + ': a quarter of the way in, the grid has moved');
  }
  {
    // turned off tiles are all zeros at the end; split columns travel a screen height
    await runFrames(45);
    const off = runs.find((r) => r.name === 'TurnOffTiles').g;
    for (let i = 0; i < 4; ++i) for (let j = 0; j < 4; ++j) assertEq(__actions.tile(off, i, j), [[0, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0]]);
    const cols = runs.find((r) => r.name === 'SplitCols').g;
    const h = cols.getStep().y;
    assertClose(__actions.tile(cols, 0, 0)[0][1] - __actions.originalTile(cols, 0, 0)[0][1], h, 1e-2);
    assertClose(__actions.tile(cols, 1, 0)[0][1] - __actions.originalTile(cols, 1, 0)[0][1], -h, 1e-2);
  }

  // --- accessors
  {
    const r = cc.Ripple3D.create(1, SZ(10, 10), { x: 0, y: 0 }, 100, 4, 50);
    assertEq(r.getAmplitude(), 50);
    r.setAmplitude(2);
    assertEq([r.getAmplitude(), r.getAmplitudeRate()], [2, 1]);
    r.setAmplitudeRate(0.5);
    assertEq(r.getAmplitudeRate(), 0.5);
    const p = r.getPosition();
    p.x = 99;
    assertEq(r.getPosition(), { x: 0, y: 0 }, 'a new object every call');
    r.setPosition({ x: 3, y: 4 });
    assertEq(r.getPosition(), { x: 3, y: 4 });
    for (const C of [cc.Twirl, cc.Waves3D, cc.WavesTiles3D, cc.Waves]) {
      const a = new C();
      a.setAmplitude('x');
      assert(Number.isNaN(a.getAmplitude()), 'NaN stored');
      a.setAmplitudeRate(3);
      assertEq(a.getAmplitudeRate(), 3);
    }
    const tw = cc.Twirl.create(1, SZ(2, 2), { x: 5, y: 6 }, 1, 1);
    assertEq(tw.getPosition(), { x: 5, y: 6 });
    tw.setPosition({ x: 1, y: 2 });
    assertEq(tw.getPosition(), { x: 1, y: 2 });
    const sh = cc.ShuffleTiles.create(1, SZ(8, 8), 25);
    const d = sh.getDelta(SZ(8, 8));
    assertEq(Object.keys(d).sort(), ['height', 'width']);
    assert(cc.PageTurn3D.create(1, SZ(2, 2)).getGrid() instanceof cc.Grid3D);
    assert(cc.TurnOffTiles.create(1, SZ(2, 2)).getGrid() instanceof cc.TiledGrid3D);
    assert(cc.TiledGrid3D.create(SZ(2, 2)) instanceof cc.TiledGrid3D);
    assert(cc.StopGrid.create() instanceof cc.StopGrid);
    assert(cc.ReuseGrid.create(2) instanceof cc.ReuseGrid);
    assert(new cc.ReuseGrid().initWithTimes(1) === true);
    for (const [C, args] of [[cc.Ripple3D, [1, SZ(2, 2), { x: 0, y: 0 }, 1, 1, 1]], [cc.Shaky3D, [1, SZ(2, 2), 1, true]],
      [cc.ShakyTiles3D, [1, SZ(2, 2), 1, false]], [cc.ShatteredTiles3D, [1, SZ(2, 2), 1, false]], [cc.ShuffleTiles, [1, SZ(2, 2), 1]],
      [cc.SplitCols, [1, 2]], [cc.SplitRows, [1, 2]], [cc.TurnOffTiles, [1, SZ(2, 2), 1]], [cc.Twirl, [1, SZ(2, 2), { x: 0, y: 0 }, 1, 1]],
      [cc.Waves3D, [1, SZ(2, 2), 1, 1]], [cc.WavesTiles3D, [1, SZ(2, 2), 1, 1]], [cc.Waves, [1, SZ(2, 2), 1, 1, true, false]]])
      assert(new C().initWithDuration(...args) === true, C.prototype.constructor.name + ' init');
    // ReuseGrid adds to the running grid's reuse count
    const n = gridNode();
    const waves = cc.Waves3D.create(0.1, SZ(2, 2), 1, 1);
    n.runAction(cc.Sequence.create(waves, cc.ReuseGrid.create(2)));
    await runFrames(1);
    const wg = waves.getGrid();
    await runFrames(7);
    assertEq(wg.getReuseGrid(), 2);
    // turning tiles off and on
    const t = cc.TurnOffTiles.create(1, SZ(2, 2));
    const m = gridNode();
    m.runAction(t);
    await runFrames(1);
    const g = t.getGrid();
    t.turnOffTile({ x: 1, y: 1 });
    assertEq(__actions.tile(g, 1, 1), [[0, 0, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0]]);
    t.turnOnTile({ x: 1, y: 1 });
    assertEq(__actions.tile(g, 1, 1), __actions.originalTile(g, 1, 1));
    t.turnOffTile({ x: 50, y: -3 });  // off the grid: nothing
  }

  // --- errors and telling rows
  {
    const msg = (n) => new RegExp('^js_cocos2dx_' + n + ' : wrong number of arguments$');
    const sh = cc.ShuffleTiles.create(1, SZ(8, 8), 25);
    const to = cc.TurnOffTiles.create(1, SZ(2, 2));
    const table = [
      [() => cc.Ripple3D.create(1, SZ(10, 10), { x: 0, y: 0 }, 100, 4), msg('Ripple3D_create')],
      [() => cc.ReuseGrid.create(), msg('ReuseGrid_create')],
      [() => cc.ReuseGrid.create('x'), 'js_cocos2dx_ReuseGrid_create : Error processing arguments'],
      [() => sh.placeTile({ x: 0, y: 0 }, {}), 'js_cocos2dx_ShuffleTiles_placeTile : Error processing arguments'],
      [() => sh.shuffle([], 4), 'js_cocos2dx_ShuffleTiles_shuffle : Error processing arguments'],
      [() => sh.shuffle([]), 'js_cocos2dx_ShuffleTiles_shuffle : wrong number of arguments: 1, was expecting 2'],
      [() => sh.getDelta(), 'js_cocos2dx_ShuffleTiles_getDelta : wrong number of arguments: 0, was expecting 1'],
      [() => to.shuffle(1, 2), 'js_cocos2dx_TurnOffTiles_shuffle : Error processing arguments'],
      [() => cc.TurnOffTiles.create(1, SZ(2, 2), NaN), msg('TurnOffTiles_create')],
      [() => cc.TiledGrid3D.create(SZ(2, 2), null, true), msg('TiledGrid3D_create')],
      [() => cc.TiledGrid3D.create(SZ(2, 2), {}, true), /^Invalid Native Object$/],
      [() => cc.TiledGrid3D.create(SZ(2, 2), 1), msg('TiledGrid3D_create')],
      [() => cc.StopGrid.create(1), msg('StopGrid_create')],
      [() => cc.Shaky3D.create(1, SZ(2, 2), 'x', true), 'js_cocos2dx_Shaky3D_create : Error processing arguments'],
      [() => cc.Waves.create(1, 5, 1, 1, true, true), 'js_cocos2dx_Waves_create : Error processing arguments'],
      [() => cc.Twirl.create(1, SZ(2, 2), 5, 1, 1), 'js_cocos2dx_Twirl_create : Error processing arguments'],
      [() => cc.SplitCols.create(1), msg('SplitCols_create')],
      [() => new cc.TiledGrid3DAction(), /.*/],
    ];
    for (const [fn, expected] of table) assertThrows(fn, expected);
    const shaky = cc.Shaky3D.create(1, SZ(15, 10), 5, 0);
    assert(shaky instanceof cc.Shaky3D);
    assert(cc.Waves.create(1, SZ(2, 2), 1, 1, 'yes', 0) instanceof cc.Waves);
  }
})();
