// cc.PhysicsDebugNode as a player sees it, read back pixel by pixel from
// render textures (run under a virtual X server): a segment floor, a box and
// a ball on black, each where its body is now (after steps, in the frame
// loop), a turned ball's angle line, the colours of static, moving, sleeping
// and script-moved bodies; the draw node's rules (visible, z order against a
// sprite, the node's transform and opacity, a program the game gives it, its
// own drawing kept); another space, no space (handle 0), and a space freed,
// collected, destroyed, emptied or taken away in the middle of a frame (from
// a script drawing that runs before the node is drawn). After a restart a new
// node draws the new game's space and nothing of the old.
require('render/gl/pixel_helpers.js');
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
const W = 160, H = 120;
assert(__test.openView(W, H), 'a view for the director');
const director = cc.Director.getInstance();
director.setProjection(0);
const V = (x, y) => ({ x, y });
const rgba = (c) => [c[0], c[1], c[2], 255];

// The debug palette (opaque areas, light outlines).
const STATIC = { fill: rgba([40, 110, 40]), line: rgba([120, 220, 120]) };
const DYNAMIC = { fill: rgba([30, 80, 160]), line: rgba([110, 180, 255]) };
const SLEEPING = { fill: rgba([50, 50, 80]), line: rgba([120, 120, 160]) };
const KINEMATIC = { fill: rgba([150, 80, 20]), line: rgba([255, 170, 60]) };
const JOINT = rgba([230, 200, 60]);

// The scene: a segment floor (radius 4) along y = 10, a 20 x 20 box
// centred on (40.5, 60.5) (its sides on pixel centres) and a ball of radius
// 12 centred on (110, 60), angle 0 (its angle line runs right along y = 60).
function world() {
  const space = new cp.Space();
  space.setGravity(V(0, -100));
  const floor = space.addStaticShape(new cp.SegmentShape(space.getStaticBody(), V(10, 10), V(150, 10), 4));
  const box = space.addBody(new cp.Body(1, cp.momentForBox(1, 20, 20)));
  box.setPos(V(40.5, 60.5));
  const boxShape = space.addShape(new cp.PolyShape(box, [-10, -10, -10, 10, 10, 10, 10, -10], V(0, 0)));
  const ball = space.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 12, V(0, 0))));
  ball.setPos(V(110, 60));
  const ballShape = space.addShape(new cp.CircleShape(ball, 12, V(0, 0)));
  return { space, floor, box, boxShape, ball, ballShape };
}
// rows of [label, x, y, rgba] for the scene as made
const sceneRows = [
  ['floor, inside', 80, 10, STATIC.fill], ['floor, its rim above', 80, 13, STATIC.line],
  ['floor, its rim below', 80, 6, STATIC.line], ['above the floor', 80, 15, BLACK],
  ['floor, its round end', 6, 10, STATIC.line], ['past its end', 4, 10, BLACK],
  ['box, inside', 40, 60, DYNAMIC.fill], ['box, its left side', 30, 60, DYNAMIC.line],
  ['box, its top', 40, 70, DYNAMIC.line], ['left of the box', 28, 60, BLACK],
  ['ball, inside', 110, 66, DYNAMIC.fill], ['ball, its rim', 110, 71, DYNAMIC.line], ['above the ball', 110, 73, BLACK],
  ['ball, its angle line', 116, 60, DYNAMIC.line], ['ball, beside the line', 116, 63, DYNAMIC.fill],
];
function lit(img, x0 = 0, y0 = 0, x1 = img.width, y1 = img.height) {
  let n = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const i = (y * img.width + x) * 4;
      if (img.data[i] + img.data[i + 1] + img.data[i + 2] > 30) ++n;
    }
  return n;
}
const shot = (nodes) => __render.pixels(drawn(nodes, W, H));

(async function () {
if (__test.phase > 0) {
  await afterRestart();
  return;
}

// --- the scene: coloured pixels where each shape is
{
  const w = world();
  const node = cc.PhysicsDebugNode._create(w.space.getHandle());
  const img = shot([node]);
  assert(lit(img) > 1500, 'the shapes are drawn: ' + lit(img) + ' coloured pixels');
  checkPixels(drawn([node], W, H), sceneRows, 'the scene');
  assert(lit(img, 28, 48, 53, 73) > 400, 'the box is drawn');
  assert(lit(img, 96, 46, 124, 74) > 400, 'the ball is drawn');

  // Steps move the shapes: the drawing reads the bodies each time.
  for (let i = 0; i < 30; i++) w.space.step(1 / 60);
  const y = Math.round(w.box.getPos().y - 0.5);
  assert(y < 52, 'the box fell: ' + w.box.getPos().y);
  checkPixels(drawn([node], W, H), [['box, inside, where it is now', 40, y, DYNAMIC.fill],
                                      ['where the box was', 40, 66, BLACK],
                                      ['floor, where it was', 80, 10, STATIC.fill]], 'after steps');

  // A turned ball: its angle line points up.
  w.ball.setPos(V(110, 60));
  w.ball.setAngle(Math.PI / 2);
  checkPixels(drawn([node], W, H), [['the line, up', 110, 66, DYNAMIC.line], ['the line, further up', 110, 70, DYNAMIC.line],
                                      ['right of the centre', 116, 60, DYNAMIC.fill]], 'a turned ball');
  w.ball.setAngle(Math.PI);
  checkPixels(drawn([node], W, H), [['the line, left', 104, 60, DYNAMIC.line], ['right', 116, 60, DYNAMIC.fill]],
              'a ball turned half round');
}

// --- the body's kind gives the colours; joints are drawn
{
  const space = new cp.Space();
  space.setSleepTimeThreshold(0.5);
  const sleeper = space.addBody(new cp.Body(1, cp.momentForBox(1, 20, 20)));
  sleeper.setPos(V(20.5, 20.5));
  space.addShape(new cp.PolyShape(sleeper, [-10, -10, -10, 10, 10, 10, 10, -10], V(0, 0)));
  sleeper.sleep();
  const paddle = new cp.Body(Infinity, Infinity);  // moved by the script, kept out of the space
  paddle.setPos(V(70.5, 20.5));
  space.addShape(new cp.PolyShape(paddle, [-10, -10, -10, 10, 10, 10, 10, -10], V(0, 0)));
  const sensor = space.addShape(new cp.CircleShape(space.getStaticBody(), 12, V(130, 20)));
  sensor.setSensor(true);
  const a = space.addBody(new cp.Body(1, 1)), b = space.addBody(new cp.Body(1, 1));
  a.setPos(V(20, 90));
  b.setPos(V(120, 90));
  space.addConstraint(new cp.PinJoint(a, b, V(0, 0), V(0, 0)));
  const node = cc.PhysicsDebugNode._create(space.getHandle());
  checkPixels(drawn([node], W, H), [
    ['sleeping box, inside', 20, 20, SLEEPING.fill], ['sleeping box, its side', 10, 20, SLEEPING.line],
    ['script-moved box, inside', 70, 20, KINEMATIC.fill], ['script-moved box, its side', 60, 20, KINEMATIC.line],
    ['sensor, its centre (no area)', 130, 25, BLACK], ['sensor, its rim', 130, 8, STATIC.line],
    ['pin joint, its line', 70, 90, JOINT], ['pin joint, its anchor', 21, 91, JOINT], ['off the line', 70, 94, BLACK],
  ], 'kinds of body');
}

// --- moving shapes lie over static ones, in whatever order they were added
{
  const space = new cp.Space();
  const ball = space.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 12, V(0, 0))));
  ball.setPos(V(40, 60));
  space.addShape(new cp.CircleShape(ball, 12, V(0, 0)));
  space.addStaticShape(new cp.PolyShape(space.getStaticBody(), [20, 40, 20, 80, 60, 80, 60, 40], V(0, 0)));
  space.addStaticShape(new cp.PolyShape(space.getStaticBody(), [90, 40, 90, 80, 130, 80, 130, 40], V(0, 0)));
  const later = space.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 12, V(0, 0))));
  later.setPos(V(110, 60));
  space.addShape(new cp.CircleShape(later, 12, V(0, 0)));
  const node = cc.PhysicsDebugNode._create(space.getHandle());
  checkPixels(drawn([node], W, H), [
    ['ball added first, over the static box', 40, 62, DYNAMIC.fill], ['its box around it', 24, 44, STATIC.fill],
    ['ball added last, over the static box', 110, 62, DYNAMIC.fill], ['its box around it', 94, 44, STATIC.fill],
  ], 'moving over static');
}

// --- the draw node's rules
{
  const Q = 'render/fixtures/quadrants.png';  // 16x16: red top left
  const cases = [
    ['invisible', (n) => n.setVisible(false), [['box', 40, 60, BLACK], ['ball', 110, 66, BLACK], ['floor', 80, 10, BLACK]]],
    ['moved and halved', (n) => { n.setPosition(40, 30); n.setScale(0.5); },
     [['box, where the transform puts it', 60, 60, DYNAMIC.fill], ['where the box is in the space', 40, 60, BLACK],
      ['ball, where the transform puts it', 95, 63, DYNAMIC.fill], ['where the ball is', 110, 66, BLACK]]],
    ['half opaque', (n) => n.setOpacity(128), [['box', 40, 60, [15, 40, 80, 255]], ['floor', 80, 10, [20, 55, 20, 255]]]],
    ['under the game\'s program', (n) => n.setShaderProgram(cc.ShaderCache.getInstance().getProgram('ShaderPositionColor')),
     sceneRows],
    ['with the game\'s own drawing, over the shapes', (n) => n.drawDot(V(40, 60), 3, { r: 255, g: 0, b: 0, a: 255 }),
     [['its dot', 40, 60, RED], ['the box around it', 40, 66, DYNAMIC.fill]]],
  ];
  for (const [what, setup, rows] of cases) {
    const w = world();
    const node = cc.PhysicsDebugNode._create(w.space.getHandle());
    setup(node);
    checkPixels(drawn([node], W, H), rows, what);
  }
  // z order against a sprite over the box: the later z order is on top
  for (const [nodeZ, expected] of [[1, DYNAMIC.fill], [-1, RED]]) {
    const w = world();
    const parent = new cc.Node();
    const sprite = cc.Sprite.create(Q);
    sprite.setPosition(40, 60);  // 32..48 x 52..68
    parent.addChild(sprite, 0);
    parent.addChild(cc.PhysicsDebugNode._create(w.space.getHandle()), nodeZ);
    checkPixels(drawn([parent], W, H), [['the sprite\'s red quarter', 36, 64, expected]], 'debug node at z ' + nodeZ);
  }
}

// --- which space: another, none (handle 0), freed, collected, destroyed
{
  const w = world();
  const other = new cp.Space();
  other.addStaticShape(new cp.CircleShape(other.getStaticBody(), 8, V(20, 100)));
  const node = cc.PhysicsDebugNode._create(w.space.getHandle());
  node._setSpace(other.getHandle());
  assertEq(node.getSpace(), other.getHandle());
  checkPixels(drawn([node], W, H), [['the other space\'s circle', 20, 104, STATIC.fill], ['the first space\'s box', 40, 60, BLACK]],
              'another space');
  node._setSpace(0);
  assertEq(node.getSpace(), 0, 'handle 0 is no space');
  assertEq(lit(shot([node])), 0, 'no space draws nothing');
  const none = cc.PhysicsDebugNode._create(0);
  assertEq(none.getSpace(), 0, '_create(0) makes a node without a space');
  assertEq(lit(shot([none])), 0);
  none._setSpace(w.space.getHandle());
  checkPixels(drawn([none], W, H), sceneRows, 'a space given later');

  // a space freed through its handle
  const hs = cp.spaceNew();
  cp.spaceAddShape(hs, cp.segmentShapeNew(cp.spaceGetStaticBody(hs), V(10, 30), V(150, 30), 3));
  const freed = cc.PhysicsDebugNode._create(hs);
  checkPixels(drawn([freed], W, H), [['the segment', 80, 30, STATIC.fill]], 'a handle-form space');
  cp.spaceFree(hs);
  assertEq(freed.getSpace(), 0, 'a freed space is let go of');
  assertEq(lit(shot([freed])), 0, 'and nothing is drawn');
  assertThrows(() => freed._setSpace(hs), 'Error processing arguments');

  // a space destroyed, then freed
  const hd = cp.spaceNew();
  cp.spaceAddShape(hd, cp.segmentShapeNew(cp.spaceGetStaticBody(hd), V(10, 30), V(150, 30), 3));
  const onDestroyed = cc.PhysicsDebugNode._create(hd);
  cp.spaceDestroy(hd);
  assertEq(lit(shot([onDestroyed])), 0, 'a destroyed space is not read');
  cp.spaceFree(hd);
  assertEq(onDestroyed.getSpace(), 0);

  // a cp.Space the collector takes
  const orphan = (function () {
    const gone = world();
    const n = cc.PhysicsDebugNode._create(gone.space.getHandle());
    n.retain();
    return n;
  })();
  for (let i = 0; i < 3; i++) __test.gc();
  assertEq(orphan.getSpace(), 0, 'a collected space is let go of');
  assertEq(lit(shot([orphan])), 0);
  orphan.release();
}

// --- the frame loop: the drawing follows the bodies; script that runs in the
// middle of a frame (a GLNode's drawing, flushed by the render texture before
// the node's) frees, empties or takes away the space, or removes the node.
{
  const scene = new cc.Scene();
  director.runWithScene(scene);
  const texture = () => {
    const rt = cc.RenderTexture.create(W, H);
    rt.setAutoDraw(true);
    rt.setClearColor({ r: 0, g: 0, b: 0, a: 255 });
    rt.setClearFlags(0x4000);
    rt.setPosition(W / 2, H / 2);
    return rt;
  };
  const before = texture(), shown = texture();
  const saboteur = new cc.GLNode();
  let act = null;
  saboteur.draw = function () {
    if (!act) return;
    const a = act;
    act = null;
    a();
  };
  before.addChild(saboteur);
  scene.addChild(before);
  scene.addChild(shown);
  // rows of pixels of the texture: the node sits at its (0, 0)
  const place = (n) => { n.setPosition(-W / 2, -H / 2); return n; };
  const texturePixels = () => __render.pixels(shown);

  // falling in the frame loop, read at two frames
  let w = world();
  let node = place(cc.PhysicsDebugNode._create(w.space.getHandle()));
  shown.addChild(node);
  scene.update = function () { if (w) w.space.step(1 / 60); };
  scene.scheduleUpdate();
  await runFrames(2);
  let y0 = w.box.getPos().y;
  checkPixels(shown, [['box', 40, Math.round(y0 - 0.5), DYNAMIC.fill]], 'frame loop, first');
  await runFrames(20);
  const y1 = w.box.getPos().y;
  assert(y1 < y0 - 4, 'the box fell: ' + y0 + ' -> ' + y1);
  checkPixels(shown, [['box, lower', 40, Math.round(y1 - 0.5), DYNAMIC.fill], ['where it was', 40, Math.round(y0 + 7), BLACK]],
              'frame loop, later');

  const acts = [
    ['the space freed', () => {
      const hs = cp.spaceNew();
      const hb = cp.bodyNew(1, 1);
      cp.spaceAddBody(hs, hb);
      cp.bodySetPos(hb, V(40, 60));
      cp.spaceAddShape(hs, cp.circleShapeNew(hb, 10, V(0, 0)));
      return { handle: hs, harm: () => cp.spaceFree(hs), drawn: [], gone: [['the circle', 40, 62]] };
    }],
    ['the space destroyed', () => {
      const hs = cp.spaceNew();
      cp.spaceAddShape(hs, cp.circleShapeNew(cp.spaceGetStaticBody(hs), 10, V(40, 60)));
      return { handle: hs, harm: () => cp.spaceDestroy(hs), drawn: [], gone: [['the circle', 40, 62]] };
    }],
    ['its ball removed, another body freed', () => {
      const s = world();
      const hs = s.space.getHandle(), hb = cp.bodyNew(1, 1);
      cp.bodySetPos(hb, V(80, 90));
      const hc = cp.circleShapeNew(hb, 6, V(0, 0));
      cp.spaceAddBody(hs, hb);
      cp.spaceAddShape(hs, hc);
      const harm = () => {
        s.space.removeShape(s.ballShape);
        s.space.removeBody(s.ball);
        cp.spaceRemoveShape(hs, hc);
        cp.spaceRemoveBody(hs, hb);
        cp.shapeFree(hc);
        cp.bodyFree(hb);
      };
      return { handle: hs, keep: s, harm, drawn: [['floor', 80, 10, STATIC.fill], ['box', 40, 60, DYNAMIC.fill]],
               gone: [['ball', 110, 66], ['the freed body\'s circle', 80, 92]] };
    }],
    ['the node given no space', () => {
      const s = world();
      return { handle: s.space.getHandle(), keep: s, harm: () => node._setSpace(0), drawn: [], gone: [['box', 40, 60]] };
    }],
    ['the node removed', () => {
      const s = world();
      return { handle: s.space.getHandle(), keep: s, harm: () => node.removeFromParent(), drawn: [], gone: [['box', 40, 60]] };
    }],
  ];
  for (const [what, make] of acts) {
    w = null;
    shown.removeAllChildren();
    const m = make();
    node = place(cc.PhysicsDebugNode._create(m.handle));
    shown.addChild(node);
    await runFrames(2);
    assert(lit(texturePixels()) > 100, what + ': drawn before');
    act = m.harm;
    await runFrames(3);
    assertEq(act, null, what + ': the script ran in the frame');
    for (const [label, x, y, c] of m.drawn) checkPixels(shown, [[label, x, y, c]], what + ', still drawn');
    for (const [label, x, y] of m.gone) checkPixels(shown, [[label, x, y, BLACK]], what + ', gone');
    assertEq(__test.takeReportedErrors(), [], what + ': no script error');
  }
  scene.unscheduleUpdate();

  // Kept for the next game: a space of this game's under a node on screen.
  const old = world();
  old.box.setPos(V(130.5, 90.5));
  shown.removeAllChildren();
  shown.addChild(place(cc.PhysicsDebugNode._create(old.space.getHandle())));
  await runFrames(2);
  checkPixels(shown, [['the old box', 130, 90, DYNAMIC.fill]], 'before the restart');
  __test.stash('oldSpace', String(old.space.getHandle()));
  globalThis.keepOld = old;
  __restartVM();
}
})();

async function afterRestart() {
  // The old game's space went with it; a new node draws the new space only.
  assertThrows(() => cc.PhysicsDebugNode._create(Number(__test.stash('oldSpace'))), 'Error processing arguments');
  const scene = new cc.Scene();
  director.runWithScene(scene);
  const rt = cc.RenderTexture.create(W, H);
  rt.setAutoDraw(true);
  rt.setClearColor({ r: 0, g: 0, b: 0, a: 255 });
  rt.setClearFlags(0x4000);
  rt.setPosition(W / 2, H / 2);
  scene.addChild(rt);
  const w = world();
  const node = cc.PhysicsDebugNode._create(w.space.getHandle());
  node.setPosition(-W / 2, -H / 2);
  rt.addChild(node);
  await runFrames(2);
  checkPixels(rt, sceneRows, 'after the restart');
  checkPixels(rt, [['where the old game\'s box was', 130, 90, BLACK]], 'after the restart');
  console.log('debug node pixels: the new game drew its space');
}
