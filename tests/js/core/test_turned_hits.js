// Turned nodes read back what was set and are hit where they are drawn:
// random compositions of 3D rotations, plane rotations and rotation skews
// read back as set and leave the transform of the state they set; orbit
// cameras and 3D RotateBys run by the frame loop end where their last step
// puts them; widgets and menu items turned about X and Y (exactly 90
// degrees among them), nearer or further than the window's plane, are hit at
// the points inside the quad they are drawn over, under the 3D and the 2D
// projections, and nowhere when edge-on; and
// their conversions stay numbers.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const rad = (d) => d * Math.PI / 180;
const f32 = Math.fround;

// 4x4, row-major arrays of rows.
function mul(a, b) { return a.map((row) => b[0].map((_, j) => row.reduce((s, v, k) => s + v * b[k][j], 0))); }
const translate = (x, y, z) => [[1, 0, 0, x], [0, 1, 0, y], [0, 0, 1, z], [0, 0, 0, 1]];
const scale = (x, y) => [[x, 0, 0, 0], [0, y, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]];
const rotX = (d) => { const c = Math.cos(rad(d)), s = Math.sin(rad(d)); return [[1, 0, 0, 0], [0, c, -s, 0], [0, s, c, 0], [0, 0, 0, 1]]; };
const rotY = (d) => { const c = Math.cos(rad(d)), s = Math.sin(rad(d)); return [[c, 0, s, 0], [0, 1, 0, 0], [-s, 0, c, 0], [0, 0, 0, 1]]; };
function plane(skewX, skewY) {
  const cy = Math.cos(rad(-skewY)), sy = Math.sin(rad(-skewY)), cx = Math.cos(rad(-skewX)), sx = Math.sin(rad(-skewX));
  return [[cy, -sx, 0, 0], [sy, cx, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]];
}
const apply = (m, p) => [0, 1, 2].map((i) => m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3]);
function near(got, want, what, tolerance) {
  for (const k of Object.keys(want)) {
    const t = tolerance * Math.max(1, Math.abs(want[k]));
    assert(Math.abs(got[k] - want[k]) <= t, what + ': ' + k + ' is ' + got[k] + ', expected ' + want[k]);
  }
}
const random = fuzzRandom(0x7a3d90);
const range = (lo, hi) => lo + random() * (hi - lo);

// --- read back: random compositions of the rotation setters against a model
// of what each sets (x and y by the 3D setter; the plane's turn, both
// rotation skews, by it and by setRotation; each skew by its own setter)
{
  const angle = () => (random() < 0.25 ? random.pick([0, 90, -90, 180, 270, 45, 60]) : range(-720, 720));
  const OPS = [
    ['setRotation3D', (n, m) => { const v = { x: angle(), y: angle(), z: angle() }; n.setRotation3D(v); m.x = f32(v.x); m.y = f32(v.y); m.zx = m.zy = f32(v.z); return v; }],
    ['setRotation3D flat', (n, m) => { const v = { x: 0, y: 0, z: angle() }; n.setRotation3D(v); m.x = m.y = 0; m.zx = m.zy = f32(v.z); return v; }],
    ['setRotation', (n, m) => { const v = angle(); n.setRotation(v); m.zx = m.zy = f32(v); return v; }],
    ['setRotationX', (n, m) => { const v = angle(); n.setRotationX(v); m.zx = f32(v); return v; }],
    ['setRotationY', (n, m) => { const v = angle(); n.setRotationY(v); m.zy = f32(v); return v; }],
    ['RotateBy 3D', (n, m) => {
      const d = { x: angle(), y: angle(), z: angle() };
      const a = cc.RotateBy.create(1, d);
      a.startWithTarget(n);
      a.update(1);
      m.x = f32(m.x + d.x); m.y = f32(m.y + d.y); m.zx = m.zy = f32(m.zx + d.z);
      return d;
    }],
  ];
  for (let i = 0; i < 200; ++i) {
    const n = new cc.Node();
    n.setContentSize(range(1, 100), range(1, 100));
    n.setAnchorPoint(random(), random());
    n.setPosition(range(-100, 100), range(-100, 100));
    const m = { x: 0, y: 0, zx: 0, zy: 0 };
    const done = [];
    for (let k = 1 + Math.floor(random() * 5); k > 0; --k) {
      const [name, op] = random.pick(OPS);
      done.push(name + ' ' + JSON.stringify(op(n, m)));
      const what = 'after ' + done.join(', ');
      const r3 = n.getRotation3D();
      assert(Math.abs(r3.x - m.x) <= 1e-3 * Math.max(1, Math.abs(m.x)) && Math.abs(r3.y - m.y) <= 1e-3 * Math.max(1, Math.abs(m.y)) &&
             Math.abs(r3.z - m.zx) <= 1e-3 * Math.max(1, Math.abs(m.zx)), what + ': getRotation3D ' + JSON.stringify(r3) + ' of ' + JSON.stringify(m));
      near({ r: n.getRotation(), rx: n.getRotationX(), ry: n.getRotationY() }, { r: m.zx, rx: m.zx, ry: m.zy }, what, 1e-3);
      // The transform is that of the state read back.
      const a = n.getAnchorPointInPoints(), p = n.getPosition();
      const want = mul(mul(mul(mul(translate(p.x, p.y, 0), plane(m.zx, m.zy)), rotY(m.y)), rotX(m.x)), translate(-a.x, -a.y, 0));
      near(n.getNodeToParentTransform(), { a: want[0][0], b: want[1][0], c: want[0][1], d: want[1][1], tx: want[0][3], ty: want[1][3] },
           what + ': the transform', 2e-3);
    }
  }
}

(async function () {
  __test.openView(960, 640);
  const director = cc.Director.getInstance();
  const W = director.getWinSize().width, H = director.getWinSize().height;
  const ZEYE = H / 1.1566;  // the default projection's eye, over the window's centre
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(1);

  // --- runs in the frame loop end where the action's last step puts its
  // target: orbit cameras (alone and after a delay) and 3D RotateBys, against
  // the same action stepped to its end by hand on a twin
  {
    const made = [];
    for (let i = 0; i < 24; ++i) {
      const d = random.pick([0.05, 0.1, 0.25, 0.4]);
      const orbit = random() < 0.6;
      const args = orbit
        ? [d, range(0.5, 3), range(-1, 1), range(-360, 360), range(-360, 360), range(-180, 180), range(-180, 180)]
        : [d, { x: range(-360, 360), y: range(-360, 360), z: range(-360, 360) }];
      const make = () => (orbit ? cc.OrbitCamera.create.apply(cc.OrbitCamera, args) : cc.RotateBy.create.apply(cc.RotateBy, args));
      const [a, b] = [new cc.Node(), new cc.Node()];
      for (const n of [a, b]) {
        n.setContentSize(80, 50); n.setAnchorPoint(0.5, 0.5); n.setPosition(300, 200);
        n.setRotation3D({ x: 10 * (i % 3), y: 0, z: 5 });
        scene.addChild(n);
      }
      const delayed = random() < 0.3;
      a.runAction(delayed ? cc.Sequence.create(cc.DelayTime.create(0.05), make()) : make());
      const byHand = make();
      byHand.startWithTarget(b);
      byHand.update(1);
      made.push([a, b, (orbit ? 'OrbitCamera' : 'RotateBy') + JSON.stringify(args) + (delayed ? ' after a delay' : '')]);
    }
    await runFrames(40);
    for (const [a, b, what] of made) {
      assertEq(a.getNumberOfRunningActions(), 0, what + ' is over');
      near(a.getNodeToParentTransform(), b.getNodeToParentTransform(), what + ': run to its end', 1e-4);
      near(a.getRotation3D(), b.getRotation3D(), what + ': its rotation', 1e-4);
      a.removeFromParent(); b.removeFromParent();
    }
  }

  // --- hits: random widgets turned about X and Y, a point hits one when it
  // lies inside the quad the widget's corners are drawn at
  const byDirector = (p) => [W / 2 + (p[0] - W / 2) * ZEYE / (ZEYE - p[2]), H / 2 + (p[1] - H / 2) * ZEYE / (ZEYE - p[2])];
  const flat = (p) => [p[0], p[1]];
  // How far inside the convex quad q (corners in order) the point lies: the
  // least distance to its sides, negative outside; -Infinity for a quad of
  // no area (edge-on: a line covers no point). A quad a pixel thin has every
  // point near a side: the caller says nothing of those.
  function inside(q, pt) {
    let area = 0;
    for (let i = 0; i < 4; ++i) { const [a, b] = [q[i], q[(i + 1) % 4]]; area += a[0] * b[1] - b[0] * a[1]; }
    if (Math.abs(area) < 1e-9) return -Infinity;
    const sign = Math.sign(area);
    let least = Infinity;
    for (let i = 0; i < 4; ++i) {
      const [a, b] = [q[i], q[(i + 1) % 4]];
      const len = Math.hypot(b[0] - a[0], b[1] - a[1]);
      if (len === 0) continue;
      least = Math.min(least, sign * ((b[0] - a[0]) * (pt[1] - a[1]) - (b[1] - a[1]) * (pt[0] - a[0])) / len);
    }
    return least;
  }
  const turnAngle = () => random.pick([0, 45, 60, 90, -90, 270, 89.9, range(-180, 180)]);
  for (const [projection, project, name] of [[1, byDirector, '3D'], [0, flat, '2D']]) {
    director.setProjection(projection);
    let hits = 0, misses = 0;
    for (let i = 0; i < 150; ++i) {
      const p = {
        x: range(100, W - 100), y: range(100, H - 100), w: range(20, 200), h: range(20, 200),
        ax: random(), ay: random(), rx: turnAngle(), ry: turnAngle(), rz: random() < 0.3 ? range(-90, 90) : 0,
        sx: range(0.5, 2), sy: range(0.5, 2), parent: random() < 0.3 ? turnAngle() : null,
        z: random() < 0.3 ? range(-200, 200) : 0,
      };
      if (random() < 0.3) p.rx = 0; else if (random() < 0.3) p.ry = 0;
      const holder = new cc.Node();
      holder.setPosition(p.x, p.y);
      holder.setVertexZ(p.z);  // nearer or further: drawn larger or smaller under the 3D projection
      if (p.parent !== null) holder.setRotation3D({ x: 0, y: p.parent, z: 0 });
      const w = ccui.Layout.create();
      w.setContentSize(p.w, p.h);
      w.setAnchorPoint(p.ax, p.ay);
      w.setScaleX(p.sx); w.setScaleY(p.sy);
      w.setRotation3D({ x: p.rx, y: p.ry, z: p.rz });
      holder.addChild(w);
      scene.addChild(holder);
      const model = mul(mul(mul(mul(mul(mul(translate(p.x, p.y, p.z), rotY(p.parent || 0)), plane(p.rz, p.rz)), rotY(p.ry)),
        rotX(p.rx)), scale(p.sx, p.sy)), translate(-p.w * p.ax, -p.h * p.ay, 0));
      const quad = [[0, 0], [p.w, 0], [p.w, p.h], [0, p.h]].map(([x, y]) => project(apply(model, [x, y, 0])));
      const what = name + ' widget ' + i + ' ' + JSON.stringify(p);
      for (let k = 0; k < 30; ++k) {
        // Points over the quad and around the widget's unturned bounds.
        const [u, v] = [random(), random()];
        const lerp = (a, b, t) => [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t];
        const pt = k % 2 ? lerp(lerp(quad[0], quad[1], u), lerp(quad[3], quad[2], u), v)
                         : [p.x + range(-1.5, 1.5) * p.w * p.sx, p.y + range(-1.5, 1.5) * p.h * p.sy];
        const depth = inside(quad, pt);
        if (Math.abs(depth) < 1.5) continue;  // too near a side to say
        const got = w.hitTest({ x: pt[0], y: pt[1] });
        assertEq(got, depth > 0, what + ': the point ' + JSON.stringify(pt) + ' lies ' + depth.toFixed(2) + ' inside ' + JSON.stringify(quad));
        if (got) ++hits; else ++misses;
        const local = w.convertToNodeSpace({ x: pt[0], y: pt[1] });
        assert(Number.isFinite(local.x) && Number.isFinite(local.y), what + ': converted to a number ' + JSON.stringify(local));
      }
      holder.removeFromParent();
    }
    assert(hits > 200 && misses > 200, name + ': the points both hit and miss: ' + hits + ' / ' + misses);
  }
  director.setProjection(1);

  // --- touches: a button and a menu item turned about Y take the touches
  // over what is drawn of them, none beside it, and none edge-on
  {
    const BEGAN = 0, ENDED = 2;
    const touch = (code, x, y) => __core4.touch(code, [[1, x, H - y]]);
    const tap = (x, y) => { touch(BEGAN, x, y); touch(ENDED, x, y); };
    const b = ccui.Button.create();
    b.setContentSize({ width: 200, height: 80 });
    b.setPosition(W / 2, H / 2 + 120);
    scene.addChild(b);
    const pressed = [];
    b.addTouchEventListener((s, t) => { if (t === BEGAN) pressed.push('button'); });
    const item = cc.MenuItem.create(() => pressed.push('item'));
    item.setContentSize(200, 80);
    item.setPosition(W / 2, H / 2 - 120);
    const menu = new cc.Menu();
    menu.initWithArray([item]);
    menu.setPosition(0, 0);
    scene.addChild(menu);
    // [turn about Y, offset from the centre, taken]: at 60 degrees 200 points
    // over the window's centre line are drawn over -59 .. +43.
    const CASES = [[0, 80, true], [60, 30, true], [60, -30, true], [60, 80, false], [60, -80, false],
                   [90, 0, false], [90, 3, false], [-90, -3, false], [270, 0, false], [0, 0, true]];
    for (const [turn, dx, taken] of CASES) {
      b.setRotation3D({ x: 0, y: turn, z: 0 });
      item.setRotation3D({ x: 0, y: turn, z: 0 });
      pressed.length = 0;
      tap(W / 2 + dx, H / 2 + 120);
      tap(W / 2 + dx, H / 2 - 110);
      assertEq(pressed, taken ? ['button', 'item'] : [], 'turned ' + turn + ', touched ' + dx + ' from the centre');
    }
    b.removeFromParent(); menu.removeFromParent();
  }
})();
