// What every transition draws, read back by pixels (under a virtual X
// server): a 1 s transition from an orange scene to a teal one, the window
// drawn into a render texture with time held at a few points of it. Each
// shows mid-way what its name says (a cross fade blends the two pictures,
// split columns part the old scene's columns then bring the new one's,
// tiles turn off or fade from a corner to show the new scene, a page curls
// away), and ends on the teal scene. Then grid actions: StopGrid draws the
// node flat again, a grid action on a plain node says so once, and a
// transition handed a scene of no size says so once.
// (The flips have a test of their own.)
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
const W = 96, H = 64;
assert(__test.openView(W, H), 'a view for the director');
const d = cc.Director.getInstance();
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/pixels.js');
const drawn = pixelReader(W, H);

const ORANGE = [255, 128, 0], TEAL = [0, 128, 128], BLACK = [0, 0, 0];
const near = (p, c, tol = 10) => Math.abs(p[0] - c[0]) <= tol && Math.abs(p[1] - c[1]) <= tol && Math.abs(p[2] - c[2]) <= tol;
const mix = (a, b, f) => a.map((v, i) => Math.round(v * (1 - f) + b[i] * f));
// Shares (0..1) of orange, teal and other pixels, in the whole picture or a box.
function shares(img, box = { x0: 0, y0: 0, x1: W, y1: H }) {
  let o = 0, t = 0, n = 0;
  for (let y = box.y0; y < box.y1; ++y) {
    for (let x = box.x0; x < box.x1; ++x) {
      const p = px(img, x, y);
      if (near(p, ORANGE)) ++o; else if (near(p, TEAL)) ++t;
      ++n;
    }
  }
  return { orange: o / n, teal: t / n, other: (n - o - t) / n };
}
const box = (x0, y0, x1, y1) => ({ x0: Math.round(x0 * W), y0: Math.round(y0 * H), x1: Math.round(x1 * W), y1: Math.round(y1 * H) });
const LEFT = box(0, 0, 0.1, 1), RIGHT = box(0.9, 0, 1, 1), BOTTOM = box(0, 0, 1, 0.1), TOP = box(0, 0.9, 1, 1);
const BL = box(0, 0, 0.15, 0.15), TR = box(0.85, 0.85, 1, 1);
const mostly = (img, b, colour, what) => {
  const s = shares(img, b);
  assert(s[colour] > 0.9, what + ': ' + colour + ' in ' + JSON.stringify(b) + ' ' + JSON.stringify(s));
};
const both = (img, what, least = 0.1) => {
  const s = shares(img);
  assert(s.orange > least && s.teal > least, what + ': orange and teal both show ' + JSON.stringify(s));
  return s;
};

function colourScene(c, made = () => cc.Scene.create()) {
  const s = made();
  s.addChild(cc.LayerColor.create({ r: c[0], g: c[1], b: c[2], a: 255 }, W, H));
  return s;
}

// Each row: [class, extra create argument, { fraction: check(picture) }].
// The fractions are of the transition's time; every row ends all teal.
const T = 1, FPS = 60;
const moveIn = (from, to) => ({ 0.5: (img, w) => { mostly(img, from, 'teal', w); mostly(img, to, 'orange', w); } });
const progress = { 0.1: (img, w) => assert(shares(img).orange > 0.6, w), 0.5: (img, w) => both(img, w, 0.2),
                   0.9: (img, w) => assert(shares(img).teal > 0.6, w) };
const corner = (gone, kept) => ({
  0.1: (img, w) => assert(shares(img).orange > 0.8, w + ': the old scene at first'),
  0.5: (img, w) => { both(img, w); mostly(img, gone, 'teal', w); mostly(img, kept, 'orange', w); },
});
const TABLE = [
  ['TransitionScene', undefined, {}],
  ['TransitionMoveInL', undefined, moveIn(LEFT, RIGHT)], ['TransitionMoveInR', undefined, moveIn(RIGHT, LEFT)],
  ['TransitionMoveInT', undefined, moveIn(TOP, BOTTOM)], ['TransitionMoveInB', undefined, moveIn(BOTTOM, TOP)],
  ['TransitionSlideInL', undefined, moveIn(LEFT, RIGHT)], ['TransitionSlideInR', undefined, moveIn(RIGHT, LEFT)],
  ['TransitionSlideInT', undefined, moveIn(TOP, BOTTOM)], ['TransitionSlideInB', undefined, moveIn(BOTTOM, TOP)],
  ['TransitionShrinkGrow', undefined, { 0.2: (img, w) => both(img, w) }],
  ['TransitionRotoZoom', undefined, {
    0.25: (img, w) => { const s = shares(img); assert(s.orange > 0.05 && s.teal === 0, w + ': the old scene turns away ' + JSON.stringify(s)); },
    0.8: (img, w) => { const s = shares(img); assert(s.teal > 0.05 && s.orange === 0, w + ': the new one turns in ' + JSON.stringify(s)); },
  }],
  ['TransitionJumpZoom', undefined, {
    0.1: (img, w) => { const s = shares(img); assert(s.orange > 0.5 && s.teal === 0, w + JSON.stringify(s)); },
    0.9: (img, w) => { const s = shares(img); assert(s.teal > 0.5 && s.orange === 0, w + JSON.stringify(s)); },
  }],
  ['TransitionFade', undefined, {
    0.25: (img, w) => assert(near(px(img, W / 2, H / 2), mix(ORANGE, BLACK, 0.5), 12), w + ': the old scene darkens ' + px(img, W / 2, H / 2)),
    0.75: (img, w) => assert(near(px(img, W / 2, H / 2), mix(TEAL, BLACK, 0.5), 12), w + ': the new one brightens ' + px(img, W / 2, H / 2)),
  }],
  ['TransitionCrossFade', undefined, Object.fromEntries([0.1, 0.5, 0.9].map((f) => [f, (img, w) => {
    // The one blend everywhere, the corners too.
    for (const [x, y] of [[1, 1], [W - 2, H - 2], [W / 2, H / 2], [1, H - 2], [W - 2, 1]])
      assert(near(px(img, x, y), mix(ORANGE, TEAL, f), 12), w + ': blended at (' + x + ', ' + y + '): ' + px(img, x, y) + ' for ' + mix(ORANGE, TEAL, f));
  }]))],
  ['TransitionTurnOffTiles', undefined, {
    0.1: (img, w) => assert(shares(img).orange > 0.7, w + ': few tiles off at first'),
    0.5: (img, w) => { const s = both(img, w, 0.3); assertEq(Math.round(s.other * 100), 0, w + ': whole tiles'); },
    0.9: (img, w) => assert(shares(img).teal > 0.7, w + ': most tiles off'),
  }],
  // Even columns (rows) go up (right), odd ones down (left): the old scene's
  // away in the first half, over nothing; the new one's back in the second.
  ['TransitionSplitCols', undefined, Object.fromEntries([[0.4, 'orange'], [0.6, 'teal']].map(([f, c]) => [f, (img, w) => {
    const s = shares(img);
    assert(s[c] > 0.2 && s[c] < 0.8 && s[c === 'orange' ? 'teal' : 'orange'] === 0, w + ': columns of ' + c + ' ' + JSON.stringify(s));
    mostly(img, box(0, 0.8, 0.3, 1), c, w + ': the first column up');
    assert(shares(img, box(0, 0, 0.3, 0.2))[c] === 0, w + ': above the window\'s bottom');
    mostly(img, box(0.36, 0, 0.63, 0.2), c, w + ': the second column down');
    assert(shares(img, box(0.36, 0.8, 0.63, 1))[c] === 0, w + ': below the window\'s top');
  }]))],
  ['TransitionSplitRows', undefined, Object.fromEntries([[0.4, 'orange'], [0.6, 'teal']].map(([f, c]) => [f, (img, w) => {
    const s = shares(img);
    assert(s[c] > 0.2 && s[c] < 0.8 && s[c === 'orange' ? 'teal' : 'orange'] === 0, w + ': rows of ' + c + ' ' + JSON.stringify(s));
    mostly(img, box(0.8, 0, 1, 0.3), c, w + ': the bottom row right');
    assert(shares(img, box(0, 0, 0.2, 0.3))[c] === 0, w);
    mostly(img, box(0, 0.36, 0.2, 0.63), c, w + ': the middle row left');
    assert(shares(img, box(0.8, 0.36, 1, 0.63))[c] === 0, w);
  }]))],
  ['TransitionFadeTR', undefined, corner(BL, TR)], ['TransitionFadeBL', undefined, corner(TR, BL)],
  ['TransitionFadeUp', undefined, corner(BOTTOM, TOP)], ['TransitionFadeDown', undefined, corner(TOP, BOTTOM)],
  // The old page turns away over the new one; backwards the new one turns in.
  ['TransitionPageTurn', false, { 0.1: (img, w) => assert(shares(img).orange > 0.5, w), 0.5: (img, w) => both(img, w) }],
  ['TransitionPageTurn', true, { 0.5: (img, w) => both(img, w), 0.9: (img, w) => assert(shares(img).teal > 0.5, w) }],
  ['TransitionProgressRadialCCW', undefined, progress], ['TransitionProgressRadialCW', undefined, progress],
  ['TransitionProgressHorizontal', undefined, progress], ['TransitionProgressVertical', undefined, progress],
  ['TransitionProgressInOut', undefined, progress], ['TransitionProgressOutIn', undefined, progress],
];

(async () => {
  d.runWithScene(colourScene(ORANGE));
  await runFrames(2);
  const seen = new Set();
  for (const projection of [1, 0]) {  // the games' 3D projection, then 2D
    d.setProjection(projection);
    for (const [name, extra, checks] of TABLE) {
      const what = name + (extra === undefined ? '' : '(' + extra + ')') + (projection ? ' 3D' : ' 2D');
      seen.add(name);
      d.replaceScene(colourScene(ORANGE));
      await runFrames(2);
      const teal = colourScene(TEAL);
      const args = extra === undefined ? [T, teal] : [T, teal, extra];
      const t = cc[name].create.apply(cc[name], args);
      assert(t, what + ': made');
      d.replaceScene(t);
      // The transition takes over at the next frame's drawing; its time runs
      // from the frame after.
      await runFrames(1);
      assert(d.getRunningScene() === t, what + ': running');
      let frame = 0;
      for (const f of Object.keys(checks).map(Number).sort()) {
        const at = Math.round(f * T * FPS);
        await runFrames(at - frame);
        frame = at;
        checks[f](drawn(t), what + ' at ' + f);
      }
      await runFrames(T * FPS - frame + 2);
      assert(d.getRunningScene() === teal, what + ': the teal scene runs at the end');
      const end = shares(drawn(teal));
      assertEq(end.teal, 1, what + ': all teal at the end ' + JSON.stringify(end));
    }
  }
  for (const k of Object.getOwnPropertyNames(cc)) {
    if (/^Transition/.test(k) && !/Flip|Progress$|Oriented|EaseScene/.test(k)) assert(seen.has(k), 'a row for ' + k);
  }

  // --- StopGrid after a wave: the node flat again, its grid off.
  const scene = cc.Scene.create();
  d.replaceScene(scene);
  await runFrames(2);
  const grid = cc.NodeGrid.create();
  const sprite = cc.Sprite.create(__test.env('LV_TEST_SOURCE_DIR') + '/js/pixels/fixtures/patterns.png');
  sprite.setPosition(W / 2, H / 2);
  grid.addChild(sprite);
  scene.addChild(grid);
  await runFrames(1);
  const flat = drawn(grid);
  const differing = (a, b) => { let n = 0; for (let i = 0; i < a.data.length; i += 4) if (!near(px(a, (i / 4) % W, Math.floor(i / 4 / W)), px(b, (i / 4) % W, Math.floor(i / 4 / W)), 2)) ++n; return n; };
  // (Waves3D moves the grid in depth, which shows in perspective only.)
  const waves = [[1, () => cc.Waves3D.create(0.5, { width: 8, height: 8 }, 2, 20)],
                 [0, () => cc.Waves.create(0.5, { width: 8, height: 8 }, 2, 10, true, true)]];
  for (const [projection, wave] of waves) {
    d.setProjection(projection);
    grid.runAction(cc.Sequence.create(wave(), cc.StopGrid.create()));
    await runFrames(10);
    assert(grid.getGrid().isActive() && differing(drawn(grid), flat) > 50, 'the wave moves the picture');
    await runFrames(30);
    assertEq(grid.getGrid().isActive(), false, 'StopGrid turned the grid off');
    assertEq(differing(drawn(grid), flat), 0, 'the node is drawn flat again');
  }
  // A grid on a node that is no node grid: nothing changes, and one line says
  // so (once per kind of effect).
  __test.takeLog();
  const plain = cc.Node.create();
  plain.addChild(cc.LayerColor.create({ r: 255, g: 128, b: 0, a: 255 }, W, H));
  scene.addChild(plain);
  for (let i = 0; i < 2; ++i) plain.runAction(cc.Waves3D.create(0.1, { width: 4, height: 4 }, 1, 10));
  plain.runAction(cc.ShakyTiles3D.create(0.1, { width: 4, height: 4 }, 3, false));
  await runFrames(3);
  assertEq(shares(drawn(plain)).orange, 1, 'the plain node as it is');
  let lines = __test.takeLog().filter((l) => /is not a cc\.NodeGrid/.test(l));
  assertEq(lines.length, 2, 'one line per kind of effect: ' + lines.join('\n'));
  assert(/^cc\.Waves3D changes nothing on <Node .*add the node to a cc\.NodeGrid/.test(lines[0]), lines[0]);
  assert(/^cc\.ShakyTiles3D /.test(lines[1]), lines[1]);
  // A transition that scales or turns the scenes, handed one of no size.
  for (const name of ['TransitionShrinkGrow', 'TransitionShrinkGrow', 'TransitionMoveInL']) {
    const bare = colourScene(TEAL, () => new cc.Scene());
    assertEq(bare.getContentSize(), { width: 0, height: 0 }, 'new makes a scene of no size');
    d.replaceScene(cc[name].create(0.1, bare));
    await runFrames(12);
  }
  lines = __test.takeLog().filter((l) => /scene of size 0 x 0/.test(l));
  assertEq(lines.length, 1, 'one line, for the kind that turns the scene about its centre: ' + lines.join('\n'));
  assert(/^cc\.TransitionShrinkGrow is given a scene of size 0 x 0 .*cc\.Scene\.create\(\)/.test(lines[0]), lines[0]);
})();
