// A body falls under gravity and comes to rest on a static segment, driven
// through the object form and through the handle form.

// ---- object form
(function () {
  const space = new cp.Space();
  space.setGravity(cp.v ? cp.v(0, -100) : {x: 0, y: -100});
  space.setIterations(10);
  const floor = space.addStaticShape(new cp.SegmentShape(space.getStaticBody(), {x: -100, y: 0}, {x: 100, y: 0}, 0));
  floor.setFriction(1);
  floor.setElasticity(0);

  const body = space.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 5, {x: 0, y: 0})));
  body.setPos({x: 0, y: 50});
  const ball = space.addShape(new cp.CircleShape(body, 5, {x: 0, y: 0}));
  ball.setFriction(1);
  ball.setElasticity(0);

  let lowest = 50;
  for (let i = 0; i < 600; i++) {
    space.step(1 / 60);
    lowest = Math.min(lowest, body.getPos().y);
  }
  const p = body.getPos();
  assert(lowest < 40, 'the body fell (lowest ' + lowest + ')');
  assertClose(p.y, 5, 0.5, 'the ball rests on the floor');
  assertClose(p.x, 0, 0.01, 'and did not slide');
  assert(Math.abs(body.getVel().y) < 0.5, 'at rest: ' + body.getVel().y);
  assertEq(body.isRogue(), 0, 'a body in a space is not rogue');
  assertEq(space.containsBody(body), 1);
  assertEq(ball.active(), true);
})();

// ---- handle form
(function () {
  const space = cp.spaceNew();
  assert(typeof space === 'number' && space > 0, 'spaceNew gives a positive id');
  cp.spaceSetGravity(space, {x: 0, y: -100});
  const floor = cp.segmentShapeNew(cp.spaceGetStaticBody(space), {x: -100, y: 0}, {x: 100, y: 0}, 0);
  assertEq(cp.spaceAddStaticShape(space, floor), floor, 'add returns the handle added');
  const body = cp.bodyNew(1, cp.momentForBox(1, 10, 10));
  cp.spaceAddBody(space, body);
  cp.bodySetPos(body, {x: 0, y: 30});
  const box = cp.boxShapeNew(body, 10, 10);
  cp.spaceAddShape(space, box);
  for (let i = 0; i < 600; i++) cp.spaceStep(space, 1 / 60);
  assertClose(cp.bodyGetPos(body).y, 5, 0.5, 'the box rests on the floor');
  assertEq(cp.bodyGetSpace(body), space);
  assertEq(cp.shapeGetBody(box), body);

  // handle-form teardown: members must leave before they are freed
  assertThrows(() => cp.bodyFree(body), /in a space/);
  cp.spaceRemoveShape(space, box);
  cp.spaceRemoveBody(space, body);
  assertThrows(() => cp.bodyFree(body), /shapes or constraints/);
  cp.shapeFree(box);
  cp.bodyFree(body);
  assertThrows(() => cp.bodyGetMass(body), 'Error processing arguments', 'a freed handle is refused');
  cp.spaceRemoveStaticShape(space, floor);
  cp.shapeFree(floor);
  cp.spaceFree(space);
  assertThrows(() => cp.spaceStep(space, 1), 'Error processing arguments');
})();

// ---- forces stay until reset (like the interface scripts were written for)
(function () {
  const space = new cp.Space();
  const body = space.addBody(new cp.Body(1, 1));
  body.applyForce({x: 10, y: 0}, {x: 0, y: 0});
  space.step(0.5);
  space.step(0.5);
  assertClose(body.getVel().x, 10, 1e-9, 'the force acted in both steps');
  assertEq(body.getForce().x, 10);
  body.resetForces();
  space.step(0.5);
  assertClose(body.getVel().x, 10, 1e-9, 'no force after reset');
  // velocity limits
  body.setVelLimit(3);
  assertEq(body.getVelLimit(), 3);
  space.step(0.1);
  assertClose(body.getVel().x, 3, 1e-9, 'velocity clamped to the limit');
})();
