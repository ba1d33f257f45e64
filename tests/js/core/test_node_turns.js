// Turns in three dimensions reach the node's transform: random nodes (turns
// about X and Y, the plane's rotation and rotation skews, skews, scales,
// anchors, positions, a turned parent) against the product the transform is
// (translate * plane turn * Ry * Rx * skew * scale * translate(-anchor)),
// read back through the affine transform and the conversions to world
// space; an orbit camera turns its target as a turn by the opposite angle
// (its additional transform), leaves the node's own rotation alone, and
// moves its eye round the sphere its numbers give.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const rad = (d) => d * Math.PI / 180;

// 4x4, row-major arrays of rows.
function mul(a, b) { return a.map((row) => b[0].map((_, j) => row.reduce((s, v, k) => s + v * b[k][j], 0))); }
const translate = (x, y, z) => [[1, 0, 0, x], [0, 1, 0, y], [0, 0, 1, z], [0, 0, 0, 1]];
const scale = (x, y, z) => [[x, 0, 0, 0], [0, y, 0, 0], [0, 0, z, 0], [0, 0, 0, 1]];
const rotX = (d) => { const c = Math.cos(rad(d)), s = Math.sin(rad(d)); return [[1, 0, 0, 0], [0, c, -s, 0], [0, s, c, 0], [0, 0, 0, 1]]; };
const rotY = (d) => { const c = Math.cos(rad(d)), s = Math.sin(rad(d)); return [[c, 0, s, 0], [0, 1, 0, 0], [-s, 0, c, 0], [0, 0, 0, 1]]; };
// The plane's clockwise turn with rotation skews: the X axis turns by the Y one, the Y axis by the X one.
function plane(skewX, skewY) {
  const cy = Math.cos(rad(-skewY)), sy = Math.sin(rad(-skewY)), cx = Math.cos(rad(-skewX)), sx = Math.sin(rad(-skewX));
  return [[cy, -sx, 0, 0], [sy, cx, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]];
}
const skew = (kx, ky) => [[1, Math.tan(rad(kx)), 0, 0], [Math.tan(rad(ky)), 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]];
const affine = (m) => ({ a: m[0][0], b: m[1][0], c: m[0][1], d: m[1][1], tx: m[0][3], ty: m[1][3] });
const apply = (m, p) => ({ x: m[0][0] * p.x + m[0][1] * p.y + m[0][3], y: m[1][0] * p.x + m[1][1] * p.y + m[1][3] });
function near(got, want, what, tolerance) {
  for (const k of Object.keys(want)) {
    const t = tolerance * Math.max(1, Math.abs(want[k]));
    assert(Math.abs(got[k] - want[k]) <= t, what + ': ' + k + ' is ' + got[k] + ', expected ' + want[k]);
  }
}

// --- random nodes against the product
{
  const random = fuzzRandom(0x3d7e1);
  const angle = () => (random() < 0.2 ? 0 : (random() - 0.5) * 400);
  const range = (lo, hi) => lo + random() * (hi - lo);
  function made() {
    const p = {
      rx: angle(), ry: angle(), rz: angle(), skewRot: random() < 0.3 ? range(-40, 40) : 0,
      kx: random() < 0.3 ? range(-40, 40) : 0, ky: random() < 0.3 ? range(-40, 40) : 0,
      sx: range(-2, 3), sy: range(-2, 3), sz: range(0.5, 2),
      x: range(-300, 300), y: range(-300, 300), z: random() < 0.3 ? range(-50, 50) : 0,
      w: range(0, 200), h: range(0, 200), ax: random(), ay: random(), ignore: random() < 0.2,
    };
    const n = new cc.Node();
    n.setContentSize(p.w, p.h);
    n.setAnchorPoint(p.ax, p.ay);
    n.setRotation3D({ x: p.rx, y: p.ry, z: p.rz });
    if (p.skewRot) n.setRotationY(p.rz + p.skewRot);  // the Y rotation skew: the X axis turns by it
    n.setSkewX(p.kx); n.setSkewY(p.ky);
    n.setScaleX(p.sx); n.setScaleY(p.sy); n.setScaleZ(p.sz);
    n.setPosition3D({ x: p.x, y: p.y, z: p.z });
    n.ignoreAnchorPointForPosition(p.ignore);
    const a = [p.w * p.ax, p.h * p.ay];
    const at = p.ignore ? [p.x + a[0], p.y + a[1]] : [p.x, p.y];
    let m = translate(at[0], at[1], p.z);
    m = mul(m, plane(p.rz, p.rz + p.skewRot));
    m = mul(m, rotY(p.ry));
    m = mul(m, rotX(p.rx));
    m = mul(m, skew(p.kx, p.ky));
    m = mul(m, scale(p.sx, p.sy, p.sz));
    m = mul(m, translate(-a[0], -a[1], 0));
    return [n, m, p];
  }
  for (let i = 0; i < 300; ++i) {
    const [n, m, p] = made();
    const what = 'node ' + i + ' ' + JSON.stringify(p);
    near(n.getNodeToParentTransform(), affine(m), what, 2e-4);
    near(n.getNodeToParentAffineTransform(), affine(m), what, 2e-4);
    // Under a turned parent the world transform is the product of both.
    const [parent, pm] = made();
    parent.addChild(n);
    const world = mul(pm, m);
    near(n.getNodeToWorldTransform(), affine(world), what + ' under a parent', 5e-4);
    const q = { x: (random() - 0.5) * 50, y: (random() - 0.5) * 50 };
    near(n.convertToWorldSpace(q), apply(world, q), what + ' converted to world space', 5e-4);
  }
}

// --- 2D nodes keep the 2D product to the bit: no turn about X or Y is
// the same as the plain rotation.
{
  const a = new cc.Node(), b = new cc.Node();
  for (const n of [a, b]) { n.setContentSize(30, 20); n.setAnchorPoint(0.3, 0.6); n.setPosition(5, 7); n.setScale(1.5, 0.75); }
  a.setRotation(33);
  b.setRotation3D({ x: 0, y: 0, z: 33 });
  assertEq(b.getNodeToParentTransform(), a.getNodeToParentTransform(), 'a turn in the plane set as 3D is the 2D one');
  b.setRotation3D({ x: 0, y: 20, z: 33 });
  assert(b.getNodeToParentTransform().a !== a.getNodeToParentTransform().a, 'a turn about Y changes the transform');
}

// --- an orbit camera: the target turns by the opposite angle about Y (angle
// X 0), about its anchor, through its additional transform
(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);
  const n = new cc.Node();
  n.setContentSize(100, 60);
  n.setAnchorPoint(0.5, 0.5);
  n.setPosition(200, 150);
  scene.addChild(n);
  const cases = [
    // [angle Z from, delta, angle X, the turn it looks like]
    [0, 90, 0, (a) => rotY(-a)],
    [270, 90, 0, (a) => rotY(-a)],
    [0, -90, 0, (a) => rotY(-a)],
    [0, 90, 90, (a) => rotX(a)],
  ];
  for (const [from, delta, ax, turn] of cases) {
    const orbit = cc.OrbitCamera.create(1, 2, 0, from, delta, ax, 0);
    orbit.startWithTarget(n);
    let want = null;
    for (const t of [0, 0.25, 0.5, 0.8]) {
      orbit.update(t);
      const za = from + delta * t;
      const e = orbit.getEye();
      near(e, { x: 2 * Math.sin(rad(za)) * Math.cos(rad(ax)), y: 2 * Math.sin(rad(za)) * Math.sin(rad(ax)), z: 2 * Math.cos(rad(za)) },
           'the eye on its sphere at ' + za, 1e-5);
      want = affine(mul(mul(translate(200, 150, 0), turn(za)), translate(-50, -30, 0)));
      near(n.getNodeToParentTransform(), want, 'orbit from ' + from + ' by ' + delta + ' about ' + ax + ' at ' + t, 2e-4);
      assertEq(n.getRotation3D(), { x: 0, y: 0, z: 0 }, 'the node\'s own rotation stays');
    }
    orbit.stop();
    near(n.getNodeToParentTransform(), want, 'the last turn stays after the orbit', 2e-4);
    n.setAdditionalTransform({ a: 1, b: 0, c: 0, d: 1, tx: 0, ty: 0 });
  }
  // The eye given as no number is taken from where the eye is at the start.
  const orbit = cc.OrbitCamera.create(1, NaN, 0, NaN, 0, NaN, 0);
  orbit.setEye(0, 3, 0);  // on the Y axis: angle Z 90, angle X 90, radius 3
  orbit.startWithTarget(n);
  orbit.update(0);
  near(orbit.getEye(), { x: 0, y: 3, z: 0 }, 'a NaN start stays where the eye was', 1e-5);
  // A plain action camera turns its target as its eye is set.
  const cam = new cc.ActionCamera();
  cam.initWithDuration(1);
  cam.startWithTarget(n);
  cam.setEye(1, 0, 0);  // from the right: a quarter turn the other way about Y
  near(n.getNodeToParentTransform(), affine(mul(mul(translate(200, 150, 0), rotY(-90)), translate(-50, -30, 0))), 'an eye set on the right', 2e-4);
  cam.setEye(0, 0, 1);
  near(n.getNodeToParentTransform(), { a: 1, b: 0, c: 0, d: 1, tx: 150, ty: 120 }, 'an eye in front: no turn', 1e-5);
  cam.setCenter({ x: 10, y: 0, z: 0 });
  cam.setEye(10, 0, 1);
  near(n.getNodeToParentTransform(), { a: 1, d: 1, tx: 140, ty: 120 }, 'a centre off the origin moves the target back', 1e-5);
  cam.setEye(NaN, 0, 1);
  near(n.getNodeToParentTransform(), { a: 1, b: 0, c: 0, d: 1, tx: 140, ty: 120 }, 'an eye that is no number: no turn', 1e-5);
})();
