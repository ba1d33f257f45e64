// Post-step callbacks, queries and iterators, and the lifetime of objects
// that only a space refers to.

function world() {
  const space = new cp.Space();
  const bodies = [], shapes = [];
  for (let i = 0; i < 3; i++) {
    const b = space.addBody(new cp.Body(1, 10));
    b.setPos({x: i * 20, y: 0});
    const s = space.addShape(new cp.CircleShape(b, 5, {x: 0, y: 0}));
    bodies.push(b); shapes.push(s);
  }
  return {space, bodies, shapes};
}

// ---- post-step callbacks: once, after the step, in order; also from a handler
(function () {
  const w = world();
  const order = [];
  w.space.addPostStepCallback(function () { order.push('a:' + w.space.isLocked()); });
  w.space.addPostStepCallback(function () { order.push('b'); });
  const f = function () { order.push('f'); };
  w.space.addPostStepCallback(f);
  w.space.addPostStepCallback(f);
  assertEq(order.length, 0, 'nothing runs before the step');
  w.space.step(1 / 60);
  assertEq(order, ['a:0', 'b', 'f', 'f'], 'each queued call runs once, in order, unlocked');
  w.space.step(1 / 60);
  assertEq(order.length, 4, 'and never again');
  // a callback queued outside a step also runs after the next query
  w.space.addPostStepCallback(function () { order.push('q'); });
  w.space.pointQuery({x: 0, y: 0}, 0xffffffff, 0, function () {});
  assertEq(order[4], 'q');
  assertThrows(() => w.space.addPostStepCallback(5), 'Error processing arguments');
  assertThrows(() => w.space.addPostStepCallback(), 'Invalid number of arguments');
  // removing a shape from inside a collision: deferred with a post-step callback
  w.bodies[1].setPos({x: 2, y: 0});
  let removed = false;
  w.space.setDefaultCollisionHandler(function (arb, space) {
    const s = arb.getShapes()[1];
    space.addPostStepCallback(function () {
      if (space.containsShape(s)) { space.removeShape(s); removed = true; }
    });
    return true;
  }, null, null, null);
  w.space.step(1 / 60);
  assert(removed, 'the post-step callback removed the shape after the step');
})();

// ---- queries
(function () {
  const w = world();
  const hits = [];
  w.space.pointQuery({x: 20, y: 0}, 0xffffffff, 0, function (shape) { hits.push(shape); });
  assertEq(hits.length, 1);
  assert(hits[0] === w.shapes[1], 'the registered object comes back');
  assert(w.space.pointQueryFirst({x: 40, y: 1}, 0xffffffff, 0) === w.shapes[2]);
  assertEq(w.space.pointQueryFirst({x: 500, y: 500}, 0xffffffff, 0), null);

  const bb = [];
  w.space.bbQuery({l: -1, b: -1, r: 21, t: 1}, 0xffffffff, 0, function (s) { bb.push(s); });
  assertEq(bb.length, 2);

  const near = [];
  w.space.nearestPointQuery({x: 0, y: 10}, 6, 0xffffffff, 0, function (s, d, p) { near.push([s, d, p]); });
  assertEq(near.length, 1);
  assert(near[0][0] === w.shapes[0]);
  assertClose(near[0][1], 5, 1e-9, 'distance');
  assertClose(near[0][2].y, 5, 1e-9, 'nearest point');

  const seg = [];
  w.space.segmentQuery({x: -10, y: 0}, {x: 100, y: 0}, 0xffffffff, 0, function (s, t, n) { seg.push([s, t, n]); });
  assertEq(seg.length, 3);
  assertThrows(() => w.space.segmentQuery({x: 0, y: 0}, null, 0xffffffff, 0, function () {}), 'Not a valid JS object');

  const first = w.space.segmentQueryFirst({x: -10, y: 0}, {x: 100, y: 0}, 0xffffffff, 0);
  assert(first instanceof Object && first.shape instanceof cp.Shape, 'a SegmentQueryInfo');
  assertClose(first.t, 5 / 110, 1e-9);
  assertEq(first.n.x, -1);
  assert(first.shape !== first.shape, 'each read of shape is a new object');
  assertEq(first.shape.getHandle(), w.shapes[0].getHandle());
  assertEq(w.space.segmentQueryFirst({x: -10, y: 50}, {x: 100, y: 50}, 0xffffffff, 0), null);
  const nearest = w.space.nearestPointQueryNearest({x: 20, y: 8}, 10, 0xffffffff, 0);
  assertClose(nearest.d, 3, 1e-9);
  assertEq(w.space.nearestPointQueryNearest({x: 20, y: 8}, '10', 0xffffffff, 0), null, 'a string distance finds nothing');

  // layers filter the queries
  w.shapes[1].setLayers(2);
  const layered = [];
  w.space.pointQuery({x: 20, y: 0}, 1, 0, function (s) { layered.push(s); });
  assertEq(layered.length, 0);
  w.space.pointQuery({x: 20, y: 0}, 2, 0, function (s) { layered.push(s); });
  assertEq(layered.length, 1);

  // a throwing callback does not stop the query
  let calls = 0;
  w.space.bbQuery({l: -100, b: -100, r: 100, t: 100}, 0xffffffff, 0, function () { calls++; throw new Error('x'); });
  assertEq(calls, 3);
  __test.takeReportedErrors();
})();

// ---- iterators
(function () {
  const w = world();
  const bodies = [], shapes = [], constraints = [];
  const joint = w.space.addConstraint(new cp.PinJoint(w.bodies[0], w.bodies[1], {x: 0, y: 0}, {x: 0, y: 0}));
  assertEq(w.space.eachBody(function (b) { bodies.push(b); }), undefined);
  w.space.eachShape(function (s) { shapes.push(s); });
  w.space.eachConstraint(function (c) { constraints.push(c); });
  assertEq(bodies.length, 3, 'static body excluded');
  assert(w.bodies.every(b => bodies.indexOf(b) >= 0));
  assertEq(shapes.length, 3);
  assert(constraints[0] === joint);
  const own = [];
  w.bodies[0].eachShape(function (s) { own.push(s); });
  w.bodies[0].eachConstraint(function (c) { own.push(c); });
  assert(own[0] === w.shapes[0] && own[1] === joint);
  // handle-made shapes have no script objects: not reported
  const hs = cp.circleShapeNew(w.space.getStaticBody().getHandle(), 3, {x: 100, y: 100});
  cp.spaceAddShape(w.space.getHandle(), hs);
  let count = 0;
  w.space.eachShape(function () { count++; });
  assertEq(count, 3);
  assertThrows(() => w.space.eachBody(), 'Invalid number of arguments');
  assertThrows(() => w.space.eachBody(3), 'Error processing arguments');
})();

// ---- members referenced only by the space survive collections; compaction
// moves objects without breaking the registry
(function () {
  const space = new cp.Space();
  space.setGravity({x: 0, y: -10});
  (function () {
    for (let i = 0; i < 20; i++) {
      const b = space.addBody(new cp.Body(1, 1));
      b.setUserData({tag: 'b' + i});
      space.addShape(new cp.CircleShape(b, 1, {x: 0, y: 0})).setCollisionType(i);
      // a body kept alive only through its constraint in the space
      const loose = new cp.Body(1, 1);
      space.addConstraint(new cp.PivotJoint(b, loose, {x: 0, y: 0}));
    }
  })();
  for (let k = 0; k < 3; k++) { __test.gc(); space.step(1 / 60); }
  const tags = [];
  space.eachBody(function (b) { tags.push(b.getUserData().tag); });
  assertEq(tags.length, 20, 'bodies added to the space are alive');
  let constraints = 0;
  space.eachConstraint(function (c) { constraints++; assert(c.getB() instanceof cp.Body); });
  assertEq(constraints, 20);
  const st1 = space.getStaticBody();
  assert(st1 === space.getStaticBody(), 'the same static body object while it lives');
  // removed members can be collected; the registry keeps no object alive
  const before = __test.rootCount();
  const shapes = [];
  space.eachShape(function (s) { shapes.push(s); });
  for (const s of shapes) space.removeShape(s);
  assert(__test.rootCount() < before, 'removal drops the roots');
})();

// ---- a dropped space empties itself without running scripts
(function () {
  let called = 0;
  (function () {
    const w = world();
    w.bodies[1].setPos({x: 2, y: 0});
    w.space.setDefaultCollisionHandler(null, null, null, function () { called++; });
    w.space.step(1 / 60);
    w.space.addPostStepCallback(function () { called += 100; });
  })();
  __test.gc();
  __test.gc();
  assertEq(called, 0, 'no separate and no post-step callback ran during finalization');
})();
