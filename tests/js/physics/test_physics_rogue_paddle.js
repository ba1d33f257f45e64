// Rogue bodies: a body of infinite mass and moment kept out of the space
// (`new cp.Body(Infinity, Infinity)`) and moved by the script, the usual
// paddle. Its shapes follow it at each step whichever way they were added,
// reindexShapesForBody takes it, and a ball meets the paddle where it now is
// and with its velocity.
const V = (x, y) => ({x, y});
const STEP = 1 / 60;

function world(sleep) {
  const space = new cp.Space();
  space.setGravity(V(0, -400));
  if (sleep) space.setSleepTimeThreshold(0.5);
  return space;
}
function ball(space, x, y) {
  const b = space.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 8, V(0, 0))));
  b.setPos(V(x, y));
  const s = space.addShape(new cp.CircleShape(b, 8, V(0, 0)));
  s.setElasticity(1);
  return b;
}
// A paddle 100 wide, made at x = -300 (far from the ball) and then moved.
function paddle(space, add) {
  const body = new cp.Body(Infinity, Infinity);
  body.setPos(V(-300, 0));
  const shape = new cp.SegmentShape(body, V(-50, 0), V(50, 0), 4);
  shape.setElasticity(1);
  space[add](shape);
  return {body, shape};
}
function lowestY(space, b, steps) {
  let low = Infinity;
  for (let i = 0; i < steps; i++) { space.step(STEP); low = Math.min(low, b.getPos().y); }
  return low;
}

// [what, how the shape is added, sleeping, how the paddle is moved]
const CASES = [
  ['addShape, moved by setPos', 'addShape', false, (p) => p.body.setPos(V(200, 0))],
  ['addStaticShape, moved by setPos', 'addStaticShape', false, (p) => p.body.setPos(V(200, 0))],
  ['sleeping on, moved by setPos', 'addShape', true, (p) => p.body.setPos(V(200, 0))],
  ['moved, then reindexShapesForBody', 'addShape', false, (p, space) => {
    p.body.setPos(V(200, 0));
    space.reindexShapesForBody(p.body);
  }],
  ['turned upside down and moved', 'addStaticShape', false, (p) => {
    p.body.setAngle(Math.PI);
    p.body.setPos(V(200, 0));
  }],
];
for (const [what, add, sleep, move] of CASES) {
  const space = world(sleep);
  const p = paddle(space, add);
  space.step(STEP);                    // indexed where it was made
  move(p, space);
  const b = ball(space, 200, 100);
  const low = lowestY(space, b, 90);
  assert(low > 0, what + ': the ball stays above the paddle at its new place (lowest ' + low + ')');
  assert(b.getVel().y > 0 || b.getPos().y > 20, what + ': the ball bounced off it');
  // the shape's box is where the body is now
  const bb = p.shape.getBB();
  assert(bb.l > 140 && bb.r < 260, what + ': the shape follows the body (' + JSON.stringify(bb) + ')');
  space.destroy();
}

// A paddle that moves a little every step, under a falling ball, catches it.
(function () {
  const space = world(false);
  const p = paddle(space, 'addShape');
  const b = ball(space, 200, 400);
  for (let i = 0; i < 120; i++) {
    p.body.setPos(V(-300 + Math.min(i, 50) * 10, 0));   // reaches x = 200 at step 50
    space.step(STEP);
  }
  assert(b.getPos().y > 0, 'a paddle moved every step catches the ball');
  space.destroy();
})();

// The contact sees the paddle's velocity: a paddle moving up sends the
// ball higher than a resting one.
function bounceSpeed(paddleVy) {
  const space = world(false);
  const p = paddle(space, 'addShape');
  p.body.setPos(V(200, 0));
  p.body.setVel(V(0, paddleVy));
  const b = ball(space, 200, 40);
  let best = -Infinity;
  for (let i = 0; i < 60; i++) { space.step(STEP); best = Math.max(best, b.getVel().y); }
  space.destroy();
  return best;
}
const resting = bounceSpeed(0), rising = bounceSpeed(300);
assert(rising > resting + 100, 'the rising paddle gives the ball its speed (' + rising + ' against ' + resting + ')');

// reindexShapesForBody: a rogue body is taken, a body of another space is
// still refused, and nothing is done while the space is locked.
(function () {
  const space = world(false), other = world(false);
  const p = paddle(space, 'addShape');
  p.body.setPos(V(0, 0));
  space.reindexShapesForBody(p.body);
  const bb = p.shape.getBB();
  assertClose(bb.l, -54, 1e-9);
  const inOther = other.addBody(new cp.Body(1, 1));
  assertThrows(() => space.reindexShapesForBody(inOther), 'The body is not in this space.');
  const b = ball(space, 0, 10);
  let inside = null;
  space.addCollisionHandler(0, 0, () => {
    try { space.reindexShapesForBody(p.body); } catch (e) { inside = String(e); }
    return true;
  }, null, null, null);
  lowestY(space, b, 30);
  assert(inside && /reindex objects while the space is locked/.test(inside), 'refused during a step: ' + inside);
  assertEq(p.body.isRogue(), 1);
  assertEq(p.body.isStatic(), 1, 'the rogue body is still a static body to scripts');
  space.destroy();
  other.destroy();
})();
