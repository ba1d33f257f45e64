// Cards turned in three dimensions, drawn as a frame draws the running scene
// (the default 3D projection, the scene's cameras) under a virtual X server
// and read back: a node's rotation about X and Y, a 3D RotateBy part way, an
// orbit camera's flip and a camera of the game's own looking from the side
// each show the card as the projection of the turned card does (its box of
// lit pixels against the corners projected here: the oracle), nearer sides
// larger; and cards not turned are drawn to the pixel as before.
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/pixels.js');
const director = cc.Director.getInstance();
director.setProjection(1);  // the default 3D projection (no window here sets it)
const win = director.getWinSize();
const W = win.width, H = win.height;
const ZEYE = H / 1.1566;  // the default projection's eye, over the window's centre
const Q = 'render/fixtures/quadrants.png';  // 16x16: red TL, green TR, blue BL, white BR
const SIDE = 192;  // the card's size in points
const rad = (d) => d * Math.PI / 180;

// --- the oracle: the card's corners through the node's transform
// (translate * Rz * Ry * Rx * scale * translate(-anchor)) and a projection.
function mul(a, b) {  // 4x4, row-major arrays of rows
  return a.map((row) => b[0].map((_, j) => row.reduce((s, v, k) => s + v * b[k][j], 0)));
}
const translate = (x, y, z) => [[1, 0, 0, x], [0, 1, 0, y], [0, 0, 1, z], [0, 0, 0, 1]];
const scale = (s) => [[s, 0, 0, 0], [0, s, 0, 0], [0, 0, s, 0], [0, 0, 0, 1]];
const rotX = (d) => { const c = Math.cos(rad(d)), s = Math.sin(rad(d)); return [[1, 0, 0, 0], [0, c, -s, 0], [0, s, c, 0], [0, 0, 0, 1]]; };
const rotY = (d) => { const c = Math.cos(rad(d)), s = Math.sin(rad(d)); return [[c, 0, s, 0], [0, 1, 0, 0], [-s, 0, c, 0], [0, 0, 0, 1]]; };
const rotZ = (d) => { const c = Math.cos(rad(-d)), s = Math.sin(rad(-d)); return [[c, -s, 0, 0], [s, c, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]; };
const apply = (m, p) => [0, 1, 2].map((i) => m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3]);
// The default projection: the eye at (W/2, H/2, ZEYE), the plane z = 0 one point to a pixel.
const byDirector = (p) => [W / 2 + (p[0] - W / 2) * ZEYE / (ZEYE - p[2]), H / 2 + (p[1] - H / 2) * ZEYE / (ZEYE - p[2])];
// A camera at `eye` looking at `at` (up +Y) with a perspective of `fov` degrees over the window's aspect.
function byCamera(eye, at, fov) {
  const sub = (a, b) => a.map((v, i) => v - b[i]);
  const norm = (a) => { const l = Math.hypot(...a); return a.map((v) => v / l); };
  const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
  const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  const back = norm(sub(eye, at)), right = norm(cross([0, 1, 0], back)), up = cross(back, right);
  const f = 1 / Math.tan(rad(fov) / 2), aspect = W / H;
  return (p) => {
    const d = sub(p, eye), depth = -dot(d, back);
    return [W / 2 + W / 2 * (f / aspect) * dot(d, right) / depth, H / 2 + H / 2 * f * dot(d, up) / depth];
  };
}
// The box the card's corners project to, given its model matrix.
function projectedBox(model, project) {
  const pts = [[0, 0], [16, 0], [0, 16], [16, 16]].map(([x, y]) => project(apply(model, [x, y, 0])));
  const xs = pts.map((p) => p[0]), ys = pts.map((p) => p[1]);
  return { left: Math.min(...xs), right: Math.max(...xs), bottom: Math.min(...ys), top: Math.max(...ys) };
}
// The card's model: at the window's centre, anchor in the middle, scaled to SIDE.
const cardModel = (turn) => mul(mul(mul(translate(W / 2, H / 2, 0), turn), scale(SIDE / 16)), translate(-8, -8, 0));

// --- reading the picture
const sceneShots = sceneReader(W, H);
const frame = sceneShots.frame;
// The box of lit pixels, and the lit height of the columns a few pixels in from its sides.
function litBox(img) {
  let box = null;
  for (let y = 0; y < H; ++y) {
    for (let x = 0; x < W; ++x) {
      if (!lit(px(img, x, y))) continue;
      if (!box) box = { left: x, right: x, bottom: y, top: y };
      box.left = Math.min(box.left, x); box.right = Math.max(box.right, x);
      box.bottom = Math.min(box.bottom, y); box.top = Math.max(box.top, y);
    }
  }
  return box;
}
const columnHeight = (img, x) => { let n = 0; for (let y = 0; y < H; ++y) if (lit(px(img, x, y))) ++n; return n; };
const rowWidth = (img, y) => { let n = 0; for (let x = 0; x < W; ++x) if (lit(px(img, x, y))) ++n; return n; };
const show = (b) => JSON.stringify(b && Object.fromEntries(Object.entries(b).map(([k, v]) => [k, Math.round(v * 10) / 10])));
// The lit box against the projected one: each side within a pixel and a half.
function assertBox(img, want, what) {
  const got = litBox(img);
  assert(got, what + ': the card is drawn');
  const ok = Math.abs(got.left - want.left) <= 1.5 && Math.abs(got.right + 1 - want.right) <= 1.5 &&
             Math.abs(got.bottom - want.bottom) <= 1.5 && Math.abs(got.top + 1 - want.top) <= 1.5;
  assert(ok, what + ': drawn over ' + show(got) + ', the turned card projects to ' + show(want));
  return got;
}
function card(setup) {
  const s = cc.Sprite.create(Q);
  s.setScale(SIDE / 16);
  s.setPosition(W / 2, H / 2);
  if (setup) setup(s);
  return s;
}

(async function () {
  const scene = new cc.Scene();
  director.runWithScene(scene);
  await runFrames(1);

  // --- a still card: 192 pixels wide, the same through a 3D rotation of nothing
  // about X and Y as through the plain 2D rotation.
  {
    const c = card();
    scene.addChild(c);
    const still = frame();
    const box = assertBox(still, projectedBox(cardModel(rotZ(0)), byDirector), 'a still card');
    assertEq(box.right - box.left + 1, SIDE, 'a still card is 192 pixels wide');
    c.setRotation(30);
    const turned2D = frame();
    c.setRotation(0);
    c.setRotation3D({ x: 0, y: 0, z: 30 });
    const turned3D = frame();
    assert(turned2D.data.every((v, i) => v === turned3D.data[i]), 'a turn in the plane set as 3D draws as the 2D one');
    c.removeFromParent();
  }

  // --- setRotation3D about Y and X: [angles, model, which side is nearer,
  // the drawn width (or height, about X) against a still card's: about the
  // cosine, the near side drawn larger]
  const TURNS = [
    [{ x: 0, y: 45, z: 0 }, rotY(45), 'left', Math.cos(rad(45))],
    [{ x: 0, y: 60, z: 0 }, rotY(60), 'left', 0.5],
    [{ x: 0, y: -60, z: 0 }, rotY(-60), 'right', 0.5],
    [{ x: 45, y: 0, z: 0 }, rotX(45), 'top', Math.cos(rad(45))],
    [{ x: 60, y: 0, z: 0 }, rotX(60), 'top', 0.5],
    [{ x: -60, y: 0, z: 0 }, rotX(-60), 'bottom', 0.5],
    [{ x: 0, y: 30, z: 20 }, mul(rotZ(20), rotY(30)), null],
    [{ x: 40, y: 30, z: 0 }, mul(rotY(30), rotX(40)), null],
  ];
  for (const [angles, turn, near, share] of TURNS) {
    const c = card((s) => s.setRotation3D(angles));
    scene.addChild(c);
    const img = frame();
    const what = 'setRotation3D(' + JSON.stringify(angles) + ')';
    const box = assertBox(img, projectedBox(cardModel(turn), byDirector), what);
    const w = box.right - box.left + 1, h = box.top - box.bottom + 1;
    if (near === 'left' || near === 'right') {
      assert(Math.abs(w - SIDE * share) <= SIDE * 0.05, what + ': ' + share.toFixed(2) + ' of the width: ' + w);
      const [l, r] = [columnHeight(img, box.left + 3), columnHeight(img, box.right - 3)];
      assert(near === 'left' ? l > r + 20 : r > l + 20, what + ': the ' + near + ' side is nearer, taller: ' + l + ' / ' + r);
    } else if (near === 'top' || near === 'bottom') {
      assert(Math.abs(h - SIDE * share) <= SIDE * 0.05, what + ': ' + share.toFixed(2) + ' of the height: ' + h);
      const [b, t] = [rowWidth(img, box.bottom + 3), rowWidth(img, box.top - 3)];
      assert(near === 'top' ? t > b + 20 : b > t + 20, what + ': the ' + near + ' comes nearer, wider: ' + t + ' / ' + b);
    }
    c.removeFromParent();
  }
  // Edge-on at 90 about Y or X: a line at most.
  for (const angles of [{ x: 0, y: 90, z: 0 }, { x: 90, y: 0, z: 0 }, { x: 0, y: 270, z: 0 }]) {
    const c = card((s) => s.setRotation3D(angles));
    scene.addChild(c);
    const box = litBox(frame());
    assert(!box || Math.min(box.right - box.left, box.top - box.bottom) <= 1,
           'setRotation3D(' + JSON.stringify(angles) + '): edge-on, ' + show(box));
    c.removeFromParent();
  }
  // A child turns with its turned parent (the turn reaches the subtree).
  {
    const parent = new cc.Node();
    parent.setPosition(W / 2, H / 2);
    parent.setRotation3D({ x: 0, y: 60, z: 0 });
    const c = card((s) => s.setPosition(0, 0));
    parent.addChild(c);
    scene.addChild(parent);
    assertBox(frame(), projectedBox(cardModel(rotY(60)), byDirector), 'a card in a turned parent');
    parent.removeFromParent();
  }

  // --- a 3D RotateBy part way: drawn at the angle it reached
  {
    const c = card();
    scene.addChild(c);
    c.runAction(cc.RotateBy.create(2, { x: 0, y: 180, z: 0 }));
    await runFrames(40);
    const r = c.getRotation3D();
    assert(r.y > 30 && r.y < 150 && r.x === 0 && r.z === 0, 'the rotation moves about Y: ' + JSON.stringify(r));
    const img = frame();
    const box = assertBox(img, projectedBox(cardModel(rotY(r.y)), byDirector), 'RotateBy about Y at ' + r.y.toFixed(1));
    assert(box.right - box.left + 1 < SIDE * 0.8, 'narrower than a still card');
    c.removeFromParent();
  }

  // --- an orbit camera's flip: 0 to 90 (edge-on; the face changes), then
  // 270 to 360 (face-on again). The orbit by a looks like a turn by -a about Y.
  {
    const c = card();
    scene.addChild(c);
    const first = cc.OrbitCamera.create(1, 1, 0, 0, 90, 0, 0);
    const second = cc.OrbitCamera.create(1, 1, 0, 270, 90, 0, 0);
    let flipped = false;
    c.runAction(cc.Sequence.create(first, cc.CallFunc.create(() => { flipped = true; c.setFlippedX(true); }), second));
    const angleOf = (orbit) => { const e = orbit.getEye(); return Math.atan2(e.x, e.z) * 180 / Math.PI; };
    await runFrames(28);
    let a = angleOf(first);
    assert(a > 30 && a < 60 && !flipped, 'the first half part way: ' + a);
    let img = frame();
    let box = assertBox(img, projectedBox(cardModel(rotY(-a)), byDirector), 'orbit at ' + a.toFixed(1));
    assert(box.right - box.left + 1 < SIDE * 0.85, 'orbited part way, the card narrows: ' + show(box));
    const [l, r] = [columnHeight(img, box.left + 3), columnHeight(img, box.right - 3)];
    assert(r > l + 10, 'the right side comes nearer: ' + l + ' / ' + r);
    assertEq(c.getRotation3D(), { x: 0, y: 0, z: 0 }, 'an orbit leaves the node\'s own rotation');
    await runFrames(50);
    a = angleOf(second);
    assert(flipped && a > -80 && a < -10, 'the second half part way, the face changed: ' + a);
    box = assertBox(frame(), projectedBox(cardModel(rotY(-a)), byDirector), 'orbit at ' + a.toFixed(1));
    await runFrames(60);
    assertEq(c.getNumberOfRunningActions(), 0, 'the flip is over');
    assertBox(frame(), projectedBox(cardModel(rotZ(0)), byDirector), 'face-on after the flip');
    c.removeFromParent();
  }
  // About X (angle X 90): the card narrows in height.
  {
    const c = card();
    scene.addChild(c);
    const orbit = cc.OrbitCamera.create(1, 1, 0, 0, 90, 90, 0);
    c.runAction(orbit);
    await runFrames(30);
    const e = orbit.getEye(), a = Math.atan2(e.y, e.z) * 180 / Math.PI;
    const box = assertBox(frame(), projectedBox(cardModel(rotX(a)), byDirector), 'orbit about X at ' + a.toFixed(1));
    assert(box.top - box.bottom + 1 < SIDE * 0.85, 'orbited about X, the card is lower: ' + show(box));
    c.removeFromParent();
  }

  // --- a camera of the game's own: perspective, to one side, looking at a
  // card that only it sees (its camera mask); the default camera draws the rest.
  {
    const c = card();
    c.setCameraMask(2);  // CameraFlag.USER1
    const plain = card((s) => s.setPosition(100, 100));
    plain.setScale(4);
    const eye = [W / 2 + 400, H / 2 + 50, 500];
    const camera = cc.Camera.createPerspective(60, W / H, 1, 2000);
    camera.retain();  // taken out and put back below
    camera.setCameraFlag(2);
    camera.setPosition3D({ x: eye[0], y: eye[1], z: eye[2] });
    camera.lookAt({ x: W / 2, y: H / 2, z: 0 });
    scene.addChild(c);
    scene.addChild(plain);
    scene.addChild(camera);
    await runFrames(1);
    const img = frame();
    // The plain card (64 pixels at 68..132) through the default camera only.
    assert(lit(px(img, 100, 100)) && lit(px(img, 70, 70)) && !lit(px(img, 60, 100)), 'the plain card where it stands');
    // The turned card: all that is lit right of the plain one.
    let box = null;
    for (let y = 0; y < H; ++y) for (let x = 200; x < W; ++x) {
      if (!lit(px(img, x, y))) continue;
      if (!box) box = { left: x, right: x, bottom: y, top: y };
      box.left = Math.min(box.left, x); box.right = Math.max(box.right, x);
      box.bottom = Math.min(box.bottom, y); box.top = Math.max(box.top, y);
    }
    const want = projectedBox(cardModel(rotZ(0)), byCamera(eye, [W / 2, H / 2, 0], 60));
    assert(box && Math.abs(box.left - want.left) <= 2 && Math.abs(box.right + 1 - want.right) <= 2 &&
           Math.abs(box.bottom - want.bottom) <= 2 && Math.abs(box.top + 1 - want.top) <= 2,
           'the masked card seen from the side: drawn over ' + show(box) + ', projects to ' + show(want));
    assert(box.right - box.left + 1 < SIDE * 0.8, 'seen from the side, narrower than face-on: ' + show(box));
    // Without the camera, nothing draws the masked card.
    camera.removeFromParent();
    const alone = litBox(frame());
    assert(alone.right < 200, 'the masked card is not drawn by the default camera: ' + show(alone));
    // Hidden, the camera draws nothing; shown again, it draws again.
    scene.addChild(camera);
    camera.setVisible(false);
    assert(litBox(frame()).right < 200, 'a hidden camera draws nothing');
    camera.setVisible(true);
    assert(litBox(frame()).right > 200, 'shown again, it draws');
    c.removeFromParent();
    plain.removeFromParent();
    camera.removeFromParent();
    camera.release();
  }

  // --- hostile arguments: conversions that take the camera and the card out
  // of the scene and free them in the middle of the call; the frame after
  // draws what is left, and what was freed says so when used
  {
    const HOSTILE = [
      ['lookAt', (camera, c) => camera.lookAt({ x: { valueOf() { camera.removeFromParent(); c.removeFromParent(); __test.gc(); return 10; } }, y: 0, z: 0 })],
      ['setRotation3D', (camera, c) => c.setRotation3D({ x: 0, y: { valueOf() { c.removeFromParent(); camera.removeFromParent(); __test.gc(); return 60; } }, z: 0 })],
      ['setPosition3D', (camera, c) => camera.setPosition3D({ x: 0, y: 0, z: { valueOf() { camera.removeFromParent(); __test.gc(); return 300; } } })],
      ['OrbitCamera', (camera, c) => c.runAction(cc.OrbitCamera.create(1, 1, 0, { valueOf() { c.removeFromParent(); __test.gc(); return 0; } }, 90, 0, 0))],
    ];
    for (const [what, call] of HOSTILE) {
      let camera = cc.Camera.createPerspective(60, W / H, 1, 2000);
      camera.setCameraFlag(2);
      let c = card((s) => s.setCameraMask(2));
      scene.addChild(camera, 0, 77);
      scene.addChild(c, 0, 77);
      try { call(camera, c); } catch (e) { /* a freed receiver may refuse the call */ }
      camera = c = null;
      __test.gc();
      const box = litBox(frame());
      assert(box === null, what + ': the card or its camera left, nothing drawn: ' + show(box));
      while (scene.getChildByTag(77)) scene.removeChildByTag(77);
      await runFrames(2);
    }
  }
  sceneShots.release();
})();
