// The flip transitions drawn as a frame draws them (the default 3D
// projection) under a virtual X server and read back: a 2 s transition from
// an orange scene to a teal one, looked at 2, 10, 30, 60 and 90 % of the way
// (the frame loop's time is a fixed sixtieth of a second a frame). The old
// scene turns edge-on in the first half, narrowing along the flip's axis with
// its far side receding (the near side the orientation says), while the new
// one waits; the new one turns in from its edge in the second half; the
// zooming kinds shrink and grow as well; each ends on the new scene alone.
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/pixels.js');
const director = cc.Director.getInstance();
director.setProjection(1);  // the default 3D projection (no window here sets it)
const win = director.getWinSize();
const W = win.width, H = win.height;
const ORANGE = [255, 140, 0], TEAL = [0, 128, 128];
const DURATION = 2, FRAMES = DURATION * 60;

const sceneShots = sceneReader(W, H);
const frame = sceneShots.frame;
// What of the picture each scene covers: the count of its pixels and their
// box, and whether the four corner regions show it.
function survey(img, rgb) {
  let count = 0, box = null;
  const corner = { bl: false, br: false, tl: false, tr: false };
  const isIt = (p) => Math.abs(p[0] - rgb[0]) <= 8 && Math.abs(p[1] - rgb[1]) <= 8 && Math.abs(p[2] - rgb[2]) <= 8;
  for (let y = 0; y < H; ++y) {
    for (let x = 0; x < W; ++x) {
      if (!isIt(px(img, x, y))) continue;
      ++count;
      if (!box) box = { left: x, right: x, bottom: y, top: y };
      box.left = Math.min(box.left, x); box.right = Math.max(box.right, x);
      box.bottom = Math.min(box.bottom, y); box.top = Math.max(box.top, y);
      const k = (y < 20 ? 'b' : y >= H - 20 ? 't' : '') + (x < 20 ? 'l' : x >= W - 20 ? 'r' : '');
      if (k.length === 2) corner[k] = true;
    }
  }
  return { share: count / (W * H), box, corner, width: box ? box.right - box.left + 1 : 0, height: box ? box.top - box.bottom + 1 : 0 };
}
function coloured(rgb) {
  const s = cc.Scene.create();
  s.addChild(cc.LayerColor.create(color(rgb[0], rgb[1], rgb[2], 255)));
  return s;
}
const show = (v) => JSON.stringify(v, (k, x) => (typeof x === 'number' ? Math.round(x * 1000) / 1000 : x));

// [kind, orientation (undefined: the kind's own), axis, zoom, the side of
//  the old scene that comes nearer (the far one recedes from the window's edge)]
const KINDS = [
  ['TransitionFlipX', undefined, 'x', false, 'right'],
  ['TransitionFlipX', 0, 'x', false, 'left'],
  ['TransitionFlipY', undefined, 'y', false, 'top'],
  ['TransitionFlipY', 1, 'y', false, 'bottom'],
  ['TransitionFlipAngular', undefined, 'diagonal', false, 'tr'],
  ['TransitionZoomFlipX', undefined, 'x', true, 'right'],
  ['TransitionZoomFlipY', undefined, 'y', true, 'top'],
  ['TransitionZoomFlipAngular', undefined, 'diagonal', true, 'tr'],
];

(async function () {
  for (const [kind, orientation, axis, zoom, near] of KINDS) {
    const what = kind + (orientation === undefined ? '' : ' (' + orientation + ')');
    const oldScene = coloured(ORANGE), newScene = coloured(TEAL);
    newScene.retain();  // kept until the transition holds it
    if (director.getRunningScene()) director.replaceScene(oldScene); else director.runWithScene(oldScene);
    await runFrames(2);
    const args = orientation === undefined ? [DURATION, newScene] : [DURATION, newScene, orientation];
    director.replaceScene(cc[kind].create.apply(cc[kind], args));
    newScene.release();
    await runFrames(1);
    const shots = {};
    let done = 0;
    for (const percent of [2, 10, 30, 60, 90]) {
      await runFrames(Math.round(FRAMES * percent / 100) - done);
      done = Math.round(FRAMES * percent / 100);
      const img = frame();
      shots[percent] = { old: survey(img, ORANGE), new: survey(img, TEAL) };
    }
    const at = (p) => what + ' at ' + p + ' %: ' + show(shots[p]);
    // Barely started: the old scene, nearly whole.
    assert(shots[2].old.share > 0.9 && shots[2].new.share === 0, at(2));
    // The first half: the old scene alone, narrowing along its axis, and
    // more so the further it turns; its far side leaves the window's edge.
    for (const p of [10, 30]) {
      const { old } = shots[p];
      assert(shots[p].new.share === 0 && old.share > 0.05 && old.share < 0.92, at(p));
      if (axis === 'x') assert(old.width < W - 20, at(p) + ': narrower');
      if (axis === 'y') assert(old.height < H - 20, at(p) + ': lower');
      // The gap between the scene and the window's edge: wider on the far side.
      const gap = { left: old.box.left, right: W - 1 - old.box.right, bottom: old.box.bottom, top: H - 1 - old.box.top };
      const far = { right: 'left', left: 'right', top: 'bottom', bottom: 'top' }[near];
      if (far) assert(gap[far] > 20 && gap[far] > gap[near] + 20, at(p) + ': its ' + far + ' side recedes');
      if (near === 'tr' && !zoom) assert(!old.corner.bl && old.corner.tr, at(p) + ': its bottom left corner recedes');
    }
    assert(shots[30].old.share < shots[10].old.share, what + ': the old scene turns further away');
    if (zoom) {
      // Shrinking as well: narrower than its scale alone makes it, along the axis.
      const { old } = shots[30];
      if (axis === 'x') assert(old.width / old.height < (W / H) * 0.9, at(30) + ': narrowed, not only shrunk');
      if (axis === 'y') assert(old.width / old.height > (W / H) * 1.1, at(30) + ': lowered, not only shrunk');
      assert(old.share < 0.7, at(30) + ': shrunk');
    }
    // The second half: the new scene alone, turning in from its edge, the
    // same side of it receding as came nearer of the old one.
    const late = shots[60].new;
    assert(shots[60].old.share === 0 && late.share > 0.02 && late.share < 0.7, at(60));
    if (near === 'right') assert(late.box.right < W - 20, at(60) + ': its right side recedes');
    if (near === 'left') assert(late.box.left > 20, at(60) + ': its left side recedes');
    if (near === 'top') assert(late.box.top < H - 20, at(60) + ': its top recedes');
    if (near === 'bottom') assert(late.box.bottom > 20, at(60) + ': its bottom recedes');
    if (near === 'tr') assert(!late.corner.br, at(60) + ': its bottom right corner recedes');
    assert(shots[90].old.share === 0 && shots[90].new.share > shots[60].new.share && shots[90].new.share > 0.5, at(90));
    // The end: the new scene runs, drawn whole and plain.
    await runFrames(FRAMES - done + 3);
    assert(director.getRunningScene() === newScene, what + ': the new scene runs at the end');
    const end = survey(frame(), TEAL);
    assertEq(end.share, 1, what + ': the new scene fills the window at the end');
  }
  sceneShots.release();
})();
