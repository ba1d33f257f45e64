// Bones moving through the key frames of an armature file: values between
// key frames (linear, each easing family, held frames), display index, z
// order and opacity from key frames, bone frame events on their frames,
// speed scale, blending from the current pose (duration-to), movement
// sequences by index, tween getters, transforms of a nested bone down the
// bone tree and into the world, collider vertices moved with their bone,
// and the armature's bounds from its displays. The armature is stepped by
// hand (it is not in a running scene), one frame per 1/60 s.
const DIR = __test.env('LV_TEST_SOURCE_DIR') + '/js/studio/fixtures/';
const FRAME = 1 / 60;
const dm = ccs.ArmatureDataManager.getInstance();
// The file names its sprites relative to the test scripts' folder.
cc.FileUtils.getInstance().addSearchPath(__test.env('LV_TEST_SOURCE_DIR') + '/js');
dm.addArmatureFileInfo(DIR + 'walker.json');
const arm = ccs.Armature.create('walker');
arm.setPosition(100, 50);
const anim = arm.getAnimation();
const body = arm.getBone('body'), armBone = arm.getBone('arm'), hand = arm.getBone('hand');
assertEq(anim.getMovementCount(), 3);

function close(actual, expected, what, tolerance = 1e-3) {
  assert(Math.abs(actual - expected) <= tolerance, `${what}: ${actual}, expected ${expected}`);
}
function step(frames = 1) { for (let i = 0; i < frames; i++) anim.update(FRAME); }

// --- values between key frames: body x goes 0 -> 40 (linear), 40 -> 0
// (quadratic ease-in), then holds 0 from frame 8 (no tweening); the arm
// turns 0 -> 45 -> 90 and rises to z 2 at frame 5; the hand fades 255 -> 55.
anim.play('wave');
const waveRows = [
  // [frame, body x, arm rotation, arm z, hand opacity, hand display]
  [0, 0, 0, 0, 255, 0],
  [2, 20, 18, 0, 155, 0],
  [4, 40, 36, 0, 55, 1],
  [5, 40 - 40 * 0.0625, 45, 2, 105, 1],
  [6, 30, 54, 2, 155, 1],
  [7, 17.5, 63, 2, 205, 1],
  [8, 0, 72, 2, 255, 0],
  [9, 0, 81, 2, 255, 0],
];
for (const [frame, x, rotation, z, opacity, display] of waveRows) {
  anim.gotoAndPause(frame);
  assertEq(anim.getCurrentFrameIndex(), frame);
  close(body.getPositionX(), x, `body x at frame ${frame}`);
  close(armBone.getRotation(), rotation, `arm rotation at frame ${frame}`);
  assertEq(armBone.getLocalZOrder(), z, `arm z at frame ${frame}`);
  assertEq(hand.getDisplayManager().getCurrentDisplayIndex(), display, `hand display at frame ${frame}`);
  assertEq(hand.getDisplayRenderNode().getOpacity(), opacity, `hand opacity at frame ${frame}`);
}
// Fractional frames: half a frame past 6 is 6.5 (quadratic: 40 - 40 * 0.625^2).
anim.gotoAndPlay(6);
anim.update(FRAME / 2);
close(body.getPositionX(), 40 - 40 * 0.625 * 0.625, 'body x at frame 6.5');
close(armBone.getRotation(), 58.5, 'arm rotation at frame 6.5');

// --- easing: each curve bone moves x 0 -> 100 over ten frames.
const PI = Math.PI;
const c1 = 1.70158, c3 = c1 + 1;
function bounceOut(p) {
  const n = 7.5625, d = 2.75;
  if (p < 1 / d) return n * p * p;
  if (p < 2 / d) return n * (p -= 1.5 / d) * p + 0.75;
  if (p < 2.5 / d) return n * (p -= 2.25 / d) * p + 0.9375;
  return n * (p -= 2.625 / d) * p + 0.984375;
}
const curves = {
  linear: (p) => p,
  sineIn: (p) => 1 - Math.cos(p * PI / 2),
  sineOut: (p) => Math.sin(p * PI / 2),
  sineInOut: (p) => -(Math.cos(PI * p) - 1) / 2,
  quadIn: (p) => p * p,
  quadOut: (p) => 1 - (1 - p) * (1 - p),
  quadInOut: (p) => p < 0.5 ? 2 * p * p : 1 - Math.pow(-2 * p + 2, 2) / 2,
  cubicInOut: (p) => p < 0.5 ? 4 * p * p * p : 1 - Math.pow(-2 * p + 2, 3) / 2,
  quartOut: (p) => 1 - Math.pow(1 - p, 4),
  quintIn: (p) => Math.pow(p, 5),
  expoIn: (p) => Math.pow(2, 10 * p - 10),
  expoOut: (p) => 1 - Math.pow(2, -10 * p),
  circIn: (p) => 1 - Math.sqrt(1 - p * p),
  circOut: (p) => Math.sqrt(1 - (p - 1) * (p - 1)),
  elasticOut: (p) => Math.pow(2, -10 * p) * Math.sin((p * 10 - 0.75) * (2 * PI / 3)) + 1,
  backIn: (p) => c3 * p * p * p - c1 * p * p,
  backOut: (p) => 1 + c3 * Math.pow(p - 1, 3) + c1 * Math.pow(p - 1, 2),
  bounceOut,
  bounceIn: (p) => 1 - bounceOut(1 - p),
  code4: (p) => p * p,         // an easing given by its number: 4 is quadIn
  hold: (p) => 0,              // tweening off: the first key frame holds
};
anim.play('curves');
for (const frame of [3, 7]) {
  anim.gotoAndPause(frame);
  for (const [name, curve] of Object.entries(curves))
    close(arm.getBone('e_' + name).getPositionX(), 100 * curve(frame / 10), `${name} at ${frame / 10}`, 1e-2);
}

// --- bone frame events on their frames, every loop; speed scale.
const events = [];
anim.setFrameEventCallFunc(function (bone, event, origin, current) {
  events.push([bone.getName(), event, origin, current]);
});
anim.play('wave');
step(25);
assertEq(events, [['hand', 'grab', 4, 4], ['hand', 'grab', 4, 4], ['hand', 'grab', 4, 4]], 'once a loop, on frame 4');
assertEq(anim.getCurrentFrameIndex(), 5);
anim.setSpeedScale(2);
assertEq(anim.getSpeedScale(), 2);
step(1);
assertEq(anim.getCurrentFrameIndex(), 7, 'two frames per step at speed 2');
close(anim.getProcessScale(), 2, 'the process scale follows the speed');
anim.setSpeedScale(1);

// --- tween getters read the bone's live state.
const tween = hand.getTween();
assert(tween instanceof ccs.Tween && tween instanceof ccs.ProcessBase);
assertEq(tween.getRawDuration(), 10);
assertEq(tween.getCurrentFrameIndex(), 7);
assertEq([tween.isPlaying(), tween.isPause(), tween.isComplete()], [true, false, false]);
anim.pause();
assertEq([anim.isPause(), tween.isPause(), tween.isPlaying()], [true, true, false]);
step(3);
assertEq(anim.getCurrentFrameIndex(), 7, 'paused: no frames pass');
anim.resume();
assertEq(tween.isPlaying(), true);
tween.gotoAndPause(2);  // a tween seeks on its own
assertEq(tween.getCurrentFrameIndex(), 2);
close(hand.getDisplayRenderNode().getOpacity(), 155, 'the tween put the hand at its frame 2', 1);

// --- duration-to: blend from the pose now to the movement's first frame.
anim.gotoAndPause(5);  // arm at 45
const moves = [];
anim.setMovementEventCallFunc((a, type, id) => moves.push(type + id));
anim.play('still', 4);
assertEq(moves, ['0still']);
close(armBone.getRotation(), 45, 'the blend starts at the pose before');
step(2);
close(armBone.getRotation(), 45 + (-90 - 45) / 2, 'half way through the blend');
assertEq(anim.getCurrentFrameIndex(), 0, 'the movement has not started');
step(2);
close(armBone.getRotation(), -90, 'the blend ends at the first key frame');
step(3);
assertEq(moves, ['0still']);
step(1);
assertEq(moves, ['0still', '1still'], 'the four frames of the movement follow the blend');
assertEq([armBone.getTween().isComplete(), armBone.getTween().isPlaying()], [true, false]);

// --- sequences by index: 'still' (index 1) then 'wave' (index 0).
moves.length = 0;
anim.playWithIndexes([1, 0], -1, false);
step(4);
assertEq(moves, ['0still', '1still', '0wave']);
assertEq(anim.getCurrentMovementID(), 'wave');
assertThrows(() => anim.playWithIndexes('1'), 'js_cocos2dx_studio_ArmatureAnimation_playWithIndexes : Error processing arguments');
assertThrows(() => anim.playWithIndexes([0, 'x']), 'not supported type in array');
anim.playWithIndexes([7, -1]);  // unknown indexes play nothing
assertEq(anim.getCurrentMovementID(), 'wave');

// --- transforms of a nested bone: hand (20, 0) on the arm (10, 20, turned
// clockwise) on the body, in the armature at (100, 50).
function affine(x, y, degrees) {
  const r = -degrees * PI / 180;
  return { a: Math.cos(r), b: Math.sin(r), c: -Math.sin(r), d: Math.cos(r), tx: x, ty: y };
}
function compose(t1, t2) {  // t1 after t2
  return {
    a: t1.a * t2.a + t1.c * t2.b, b: t1.b * t2.a + t1.d * t2.b,
    c: t1.a * t2.c + t1.c * t2.d, d: t1.b * t2.c + t1.d * t2.d,
    tx: t1.a * t2.tx + t1.c * t2.ty + t1.tx, ty: t1.b * t2.tx + t1.d * t2.ty + t1.ty,
  };
}
function apply(t, x, y) { return [t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty]; }
function sameAffine(actual, expected, what) {
  assertEq(Object.keys(actual).sort(), ['a', 'b', 'c', 'd', 'tx', 'ty'], what);
  for (const k of Object.keys(expected)) close(actual[k], expected[k], `${what} ${k}`);
}
anim.play('wave');
for (const [frame, bodyX, rotation] of [[2, 20, 18], [5, 37.5, 45], [9, 0, 81]]) {
  anim.gotoAndPause(frame);
  const inArmature = compose(compose(affine(bodyX, 0, 0), affine(10, 20, rotation)), affine(20, 0, 0));
  sameAffine(hand.getNodeToArmatureTransform(), inArmature, `hand in the armature at frame ${frame}`);
  const inWorld = compose(affine(100, 50, 0), inArmature);
  sameAffine(hand.getNodeToWorldTransform(), inWorld, `hand in the world at frame ${frame}`);
  const info = hand.getWorldInfo();
  assert(info instanceof ccs.BaseData);
  close(info.x, inArmature.tx, 'world info x');
  close(info.y, inArmature.ty, 'world info y');
  close(info.skewX, rotation, 'world info rotation skew x');
  close(info.skewY, rotation, 'world info rotation skew y');
  close(info.scaleX, 1, 'world info scale');
  const back = hand.convertToNodeSpace({ x: inWorld.tx + 3, y: inWorld.ty });
  close(back.x, 3 * inWorld.a, 'a world point back in the hand x');
  close(back.y, 3 * inWorld.c, 'a world point back in the hand y');
  // The shown display draws in the bone's place.
  const shown = hand.getDisplayRenderNode().convertToWorldSpaceAR({ x: 0, y: 0 });  // the sprite's centre
  close(shown.x, inWorld.tx, 'display x in the world');
  close(shown.y, inWorld.ty, 'display y in the world');
}

// --- colliders: the hand's contour (0,0) (10,0) (0,10) and the body's
// square, moved with their bones' world transforms.
for (const [frame, bodyX, rotation] of [[0, 0, 0], [2, 20, 18], [3, 30, 27]]) {
  anim.gotoAndPause(frame);
  const world = compose(affine(100, 50, 0), compose(compose(affine(bodyX, 0, 0), affine(10, 20, rotation)), affine(20, 0, 0)));
  const detector = hand.getColliderDetector();
  assert(detector instanceof ccs.ColliderDetector, 'the shown display has a collider');
  assert(detector.getBone() === hand);
  const bodies = detector.getColliderBodyList();
  assertEq(bodies.length, 1);
  const vertices = bodies[0].getCalculatedVertexList();
  const expected = [[0, 0], [10, 0], [0, 10]].map(([x, y]) => apply(world, x, y));
  assertEq(vertices.length, 3);
  vertices.forEach((v, i) => {
    close(v.x, expected[i][0], `hand vertex ${i} x at frame ${frame}`);
    close(v.y, expected[i][1], `hand vertex ${i} y at frame ${frame}`);
  });
  const square = body.getColliderDetector().getColliderBodyList()[0].getCalculatedVertexList();
  close(square[0].x, 100 + bodyX - 8, `body vertex x at frame ${frame}`);
  close(square[2].y, 50 + 8, `body vertex y at frame ${frame}`);
}
anim.gotoAndPause(5);
assertEq(hand.getColliderDetector(), null, 'the second display has no contour');
// A detector moved by a given matrix (column-major 4x4).
const body0 = body.getColliderDetector();
body0.updateTransform([0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1]);  // a quarter turn, then (5, 6)
assertEq(body0.getColliderBodyList()[0].getCalculatedVertexList()[1], { x: 5 + 8, y: 6 + 8 });
assertThrows(() => body0.updateTransform({}), 'js_cocos2dx_studio_ColliderDetector_updateTransform : Error processing arguments');

// --- bounds from the displays (16x16 sprites): body at (0, 0), arm sprite
// at (15, 20), hand at (30, 20) at frame 0, then the armature's position.
anim.gotoAndPause(0);
assertEq(arm.boundingBox(), { x: 92, y: 42, width: 46, height: 36 });
assertEq(arm.getBoundingBox(), arm.boundingBox());
assert(arm.boundingBox() !== arm.boundingBox(), 'a new object on every call');
assertEq(ccs.Armature.create().boundingBox(), { x: 0, y: 0, width: 0, height: 0 }, 'no displays: an empty box');

// --- displays of other kinds, placed by their bone: a nested armature (2
// along the slot bone at (30, 0), which turns to 45 at frame 5), a particle
// system, and an armature that nests itself (the nesting stops).
{
  const holder = ccs.Armature.create('holder');
  holder.setPosition(10, 10);
  const slot = holder.getBone('slot');
  const mini = slot.getDisplayRenderNode();
  assert(mini instanceof ccs.Armature && mini.getName() === 'mini', 'the nested armature is the first display');
  holder.getAnimation().play('spin');
  holder.getAnimation().gotoAndPause(5);
  const centre = mini.getBone('core').getDisplayRenderNode().convertToWorldSpaceAR({ x: 0, y: 0 });
  close(centre.x, 40 + 2 * Math.SQRT1_2, 'nested armature sprite x');
  close(centre.y, 10 - 2 * Math.SQRT1_2, 'nested armature sprite y');
  slot.changeDisplayWithIndex(1, false);
  const particles = slot.getDisplayRenderNode();
  assert(particles instanceof cc.ParticleSystem, 'the particle system display');
  const placed = particles.getNodeToWorldTransform();
  close(placed.tx, 40, 'particle system x');
  close(placed.a, Math.SQRT1_2, 'the particle system turns with its bone');
  let depth = 0;
  for (let a = holder; a instanceof ccs.Armature && depth < 20; ++depth) a = a.getBone('slot').getDisplayManager().getDecorativeDisplayList()[2].getDisplay();
  assertEq(depth, 1, 'an armature showing itself is not built inside itself');
  assertEq(holder.getBone('slot').getDisplayManager().getDecorativeDisplayList()[2].getDisplay().getName(), 'holder',
           'that display is an empty node of the name');
}

// --- the bone tree stays a tree: a bone cannot go under its own descendant.
arm.changeBoneParent(body, 'hand');
assertEq(body.getParentBone(), null, 'refused: the body stays a top bone');
assert(hand.getParentBone() === armBone && armBone.getParentBone() === body);
hand.addChildBone(body);
assertEq(body.getParentBone(), null);
arm.changeBoneParent(hand, 'body');  // a legal move: the hand now hangs from the body
assert(hand.getParentBone() === body);
anim.gotoAndPause(0);
sameAffine(hand.getNodeToArmatureTransform(), affine(20, 0, 0), 'the hand on the body at frame 0');

anim.setFrameEventCallFunc(null);
anim.setMovementEventCallFunc(null);
assertEq(__test.takeReportedErrors(), []);
