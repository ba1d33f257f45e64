// The contact graph of a space with sleeping on: a moving body outside the
// space whose shapes or joints are in it (Chipmunk 6's rogue bodies) makes
// the step refuse rather than corrupt the graph (a later removal or
// destroy used to never end); and a space whose step a library error cut
// short is stranded: every later call on it or its members is refused, and
// collecting them is safe.
const V = (x, y) => ({x, y});
const ROGUE = /a body that is not in it has shapes or constraints in it/;
const STRANDED = /left inconsistent by an error during a call to cpSpaceStep/;

function world(sleep) {
  const space = new cp.Space();
  space.setGravity(V(0, -100));
  if (sleep) space.setSleepTimeThreshold(0.5);
  space.addStaticShape(new cp.SegmentShape(space.getStaticBody(), V(-500, 0), V(500, 0), 1));
  return space;
}
function box(space, x, y) {
  const b = space.addBody(new cp.Body(1, cp.momentForBox(1, 10, 10)));
  b.setPos(V(x, y));
  const s = space.addShape(new cp.PolyShape(b, [-5, -5, -5, 5, 5, 5, 5, -5], V(0, 0)));
  return {b, s};
}
function steps(space, n) { for (let i = 0; i < n; i++) space.step(1 / 60); }

// ---- a body removed before its shape, under another body: the steps after
// it used to end in "Dangling contact graph pointers detected"
(function () {
  const space = world(true);
  const a = box(space, 0, 6), b = box(space, 0, 16);
  steps(space, 10);
  space.removeBody(a.b);                  // allowed: the shape may leave next
  assertThrows(() => space.step(1 / 60), ROGUE);
  assertThrows(() => cp.spaceStep(space.getHandle(), 1 / 60), ROGUE);
  assertEq(space.isLocked(), 0, 'the refused step left the space unlocked');
  space.removeShape(a.s);                 // the order completed: steps go on
  steps(space, 60);
  space.addBody(a.b);
  space.addShape(a.s);
  steps(space, 120);
  assertEq(b.b.isSleeping(), 1, 'the pile still falls asleep');
  // the case the fuzz met: removed while touching, stepped and stepped again
  space.removeBody(b.b);
  for (let i = 0; i < 5; i++) assertThrows(() => space.step(1 / 60), ROGUE);
  space.destroy();                        // ends: the graph was never corrupted
  assertEq(b.b.isRogue(), 1);
})();

// ---- shapes of a body never added, and joints to a loose body
(function () {
  const space = world(true);
  const inside = box(space, 0, 5);
  const loose = new cp.Body(1, 1);
  const j = space.addConstraint(new cp.PivotJoint(inside.b, loose, V(0, 0)));
  assertThrows(() => space.step(1 / 60), ROGUE);
  space.removeConstraint(j);
  steps(space, 5);
  const stray = space.addShape(new cp.CircleShape(loose, 3, V(0, 8)));
  assertThrows(() => space.step(1 / 60), ROGUE);
  space.addBody(loose);
  steps(space, 5);
  assert(stray.getSpace() === space);
  // a static body outside the space keeps its old meaning
  const wall = new cp.Body(Infinity, Infinity);
  space.addStaticShape(new cp.SegmentShape(wall, V(50, 0), V(50, 100), 1));
  steps(space, 5);
  space.destroy();
})();

// ---- without sleeping, bodies outside the space still work as before
(function () {
  const space = world(false);
  const a = box(space, 0, 5);
  steps(space, 10);
  space.removeBody(a.b);
  steps(space, 60);
  space.removeShape(a.s);
  space.addConstraint(new cp.PivotJoint(space.addBody(new cp.Body(1, 1)), new cp.Body(1, 1), V(0, 0)));
  steps(space, 10);
  space.destroy();
})();

// ---- a step cut short by a library error strands its space
(function () {
  const space = world(true);
  const a = box(space, 0, 5), b = box(space, 9, 5);
  const j = space.addConstraint(new cp.PinJoint(a.b, b.b, V(0, 0), V(0, 0)));
  const outside = new cp.Body(Infinity, Infinity);
  const wall = space.addStaticShape(new cp.SegmentShape(outside, V(50, 0), V(50, 100), 1));
  const handle = space.getHandle();
  const spare = new cp.CircleShape(a.b, 1, V(0, 0));      // not in the space
  const spareJoint = new cp.PivotJoint(b.b, new cp.Body(1, 1), V(0, 0));
  let separated = 0;
  space.addCollisionHandler(0, 0, null, null, null, () => { separated++; });
  steps(space, 10);
  a.b.setVel(V(1e308, 0));
  assertThrows(() => space.step(1e10), "Body's position is invalid.");
  // the space and everything in it are refused, with a catchable error
  assertThrows(() => space.step(1 / 60), STRANDED);
  assertThrows(() => space.destroy(), STRANDED);
  assertThrows(() => space.removeBody(a.b), STRANDED);
  assertThrows(() => space.getGravity(), STRANDED);
  assertThrows(() => a.b.setVel(V(1, 0)), STRANDED);
  assertThrows(() => a.b.activate(), STRANDED);
  assertThrows(() => b.s.setFriction(1), STRANDED);
  assertThrows(() => j.getA(), STRANDED);
  assertThrows(() => outside.activateStatic(null), STRANDED);
  assertThrows(() => wall.getBody(), STRANDED);
  // what is outside the space but would wake a stranded body
  assertThrows(() => spare.setFriction(1), 'Invalid private object');
  assertThrows(() => spareJoint.setMaxForce(1), 'Invalid private object');
  assertThrows(() => cp.spaceStep(handle, 1 / 60), 'Error processing arguments');
  assertThrows(() => cp.spaceFree(handle), 'Error processing arguments');
  assertThrows(() => cp.bodyActivate(a.b), 'Error processing arguments');
  assertThrows(() => new cp.Space().addShape(b.s), 'Error processing arguments');
  assertEq(separated, 0, 'no collision callback ran after the error');
  // another space goes on
  const other = world(true);
  const c = box(other, 0, 5);
  steps(other, 30);
  other.removeShape(c.s);
  other.removeBody(c.b);
  other.destroy();
})();

// the stranded objects can be collected without freeing what the space holds
__test.gc();
__test.gc();
(function () {
  const space = world(true);
  box(space, 0, 5);
  steps(space, 10);
})();
__test.gc();
__test.takeLog();
