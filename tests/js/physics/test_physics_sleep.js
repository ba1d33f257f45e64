// Sleeping bodies: put to sleep by script, alone or in a group, woken by
// contact, by removal and by their group; and the sleep calls that would
// corrupt the space's sleeping groups, refused with an error.
const V = (x, y) => ({x, y});

function world(threshold) {
  const space = new cp.Space();
  space.setGravity(V(0, -100));
  space.setSleepTimeThreshold(threshold);
  space.addStaticShape(new cp.SegmentShape(space.getStaticBody(), V(-500, 0), V(500, 0), 0));
  return space;
}
function box(space, x, y) {
  const b = space.addBody(new cp.Body(1, cp.momentForBox(1, 10, 10)));
  b.setPos(V(x, y));
  space.addShape(new cp.PolyShape(b, [-5, -5, -5, 5, 5, 5, 5, -5], V(0, 0)));
  return b;
}
function steps(space, n) { for (let i = 0; i < n; i++) space.step(1 / 60); }

// ---- a sleeping body stays put and wakes when something lands on it
(function () {
  const space = world(100);
  const low = box(space, 0, 5);
  steps(space, 30);
  low.sleep();
  assertEq(low.isSleeping(), 1, 'slept by script');
  const y = low.getPos().y;
  steps(space, 30);
  assertEq(low.isSleeping(), 1, 'nothing woke it');
  assertClose(low.getPos().y, y, 1e-9, 'a sleeping body does not move');
  const top = box(space, 0, 40);
  for (let i = 0; i < 120 && low.isSleeping(); i++) space.step(1 / 60);
  assertEq(low.isSleeping(), 0, 'woken by the falling box');
  steps(space, 120);
  assert(top.getPos().y > low.getPos().y + 9, 'the boxes stack');
})();

// ---- groups: a group is named by a sleeping body and wakes as a whole
(function () {
  const space = world(100);
  const a = box(space, -100, 5), b = box(space, 0, 5), c = box(space, 100, 5);
  steps(space, 30);
  assertThrows(() => b.sleepWithGroup(a), /non-sleeping body as a group/, 'the group must be asleep');
  a.sleep();
  b.sleepWithGroup(a);
  cp.bodySleepWithGroup(c.getHandle(), b.getHandle());
  assertEq([a, b, c].map(x => x.isSleeping()).join(), '1,1,1');
  b.sleepWithGroup(a);                   // again, same group: nothing changes
  assertThrows(() => b.sleep(), /already sleeping and it's group cannot be reassigned/);
  const other = box(space, 200, 5);
  steps(space, 30);
  other.sleep();
  assertThrows(() => c.sleepWithGroup(other), /cannot be reassigned/);
  c.activate();
  assertEq([a, b, c, other].map(x => x.isSleeping()).join(), '0,0,0,1', 'the whole group woke, the other did not');
  // a body of another space cannot name the group
  const space2 = world(100);
  const far = box(space2, 0, 5);
  steps(space2, 5);
  far.sleep();
  assertThrows(() => a.sleepWithGroup(far), /non-sleeping body as a group/);
})();

// ---- refused: touching or jointed to a body that is not in the same group
(function () {
  const space = world(100);
  const low = box(space, 0, 5), high = box(space, 0, 15);
  steps(space, 60);
  assertThrows(() => high.sleep(), /touching an awake body/, 'resting on an awake body');
  assertThrows(() => cp.bodySleep(low.getHandle()), /touching an awake body/);
  assertEq(low.isSleeping() + high.isSleeping(), 0, 'nothing changed');

  const p = box(space, 100, 5), q = box(space, 140, 5);
  space.addConstraint(new cp.PinJoint(p, q, V(0, 0), V(0, 0)));
  steps(space, 5);
  assertThrows(() => p.sleep(), /jointed to an awake body/);
  const r = box(space, 300, 5);
  steps(space, 5);
  r.sleep();
  assertThrows(() => q.sleepWithGroup(r), /jointed to an awake body or a body of another sleeping group/);

  // the space still sleeps the pile and the jointed pair on its own
  space.setSleepTimeThreshold(0.3);
  steps(space, 400);
  assertEq([low, high, p, q].map(x => x.isSleeping()).join(), '1,1,1,1', 'the space put them to sleep');
  high.sleepWithGroup(low);              // already in that group
  steps(space, 10);
})();

// ---- other refusals (as the library's checks)
(function () {
  const space = world(Infinity);
  const b = box(space, 0, 5);
  assertThrows(() => b.sleep(), /Sleeping is not enabled/);
  assertThrows(() => new cp.Body(1, 1).sleep(), /Rogue/);
  assertThrows(() => space.getStaticBody().sleep(), /Rogue/);
  space.setSleepTimeThreshold(1);
  const inStep = [];
  space.addCollisionHandler(0, 0, null, null, () => {
    try { b.sleep(); inStep.push('slept'); } catch (e) { inStep.push(e.message); }
  }, null);
  steps(space, 30);
  assert(inStep.length > 0 && inStep.every(m => /during a query or a call to cpSpaceStep/.test(m)), inStep[0]);
  b.sleep();
  assertEq(b.isSleeping(), 1);
})();

// ---- sleeping members leave the space and are freed safely
(function () {
  const space = cp.spaceNew();
  cp.spaceSetGravity(space, V(0, -100));
  cp.spaceSetSleepTimeThreshold(space, 0.2);
  cp.spaceAddStaticShape(space, cp.segmentShapeNew(cp.spaceGetStaticBody(space), V(-100, 0), V(100, 0), 0));
  const mk = (x) => {
    const b = cp.bodyNew(1, cp.momentForBox(1, 10, 10));
    cp.spaceAddBody(space, b);
    cp.bodySetPos(b, V(x, 5));
    const s = cp.boxShapeNew(b, 10, 10);
    cp.spaceAddShape(space, s);
    return {b, s};
  };
  const a = mk(0), b = mk(30), c = mk(-30);
  const j = cp.pinJointNew(a.b, b.b, V(0, 0), V(0, 0));
  cp.spaceAddConstraint(space, j);
  for (let i = 0; i < 300; i++) cp.spaceStep(space, 1 / 60);
  assertEq([a, b, c].map(x => cp.bodyIsSleeping(x.b)).join(), '1,1,1', 'all asleep');
  // a joint leaves while its bodies sleep: they wake
  cp.spaceRemoveConstraint(space, j);
  cp.constraintFree(j);
  assertEq(cp.bodyIsSleeping(a.b) + cp.bodyIsSleeping(b.b), 0, 'removing the joint woke its bodies');
  for (let i = 0; i < 300; i++) cp.spaceStep(space, 1 / 60);
  assertEq(cp.bodyIsSleeping(a.b), 1);
  // a shape and then its body leave while asleep
  cp.spaceRemoveShape(space, a.s);
  cp.shapeFree(a.s);
  assertEq(cp.bodyIsSleeping(a.b), 0, 'removing the shape woke the body');
  cp.spaceRemoveBody(space, a.b);
  cp.bodyFree(a.b);
  assertThrows(() => cp.bodySleep(c.b), /already sleeping/, 'already asleep: as the library, refused');
  assertThrows(() => cp.bodySleepWithGroup(b.b, c.b), /cannot be reassigned/);
  cp.spaceRemoveBody(space, c.b);
  assertEq(cp.bodyIsSleeping(c.b), 0, 'removing the body woke it');
  cp.spaceRemoveShape(space, c.s);
  cp.shapeFree(c.s);
  cp.bodyFree(c.b);
  for (let i = 0; i < 60; i++) cp.spaceStep(space, 1 / 60);
  cp.spaceFree(space);                   // b is still in it, asleep
})();
