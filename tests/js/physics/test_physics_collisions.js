// Collision handlers in both forms: order of callbacks, arguments, the
// begin/pre result rules, replacement and removal.

function makeWorld() {
  const space = new cp.Space();
  space.setGravity({x: 0, y: -200});
  const floor = new cp.SegmentShape(space.getStaticBody(), {x: -100, y: 0}, {x: 100, y: 0}, 0);
  floor.setCollisionType(1);
  space.addStaticShape(floor);
  const body = space.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 5, {x: 0, y: 0})));
  body.setPos({x: 0, y: 20});
  const ball = space.addShape(new cp.CircleShape(body, 5, {x: 0, y: 0}));
  ball.setCollisionType(2);
  return {space, floor, body, ball};
}
function run(space, n) { for (let i = 0; i < n; i++) space.step(1 / 60); }

// ---- object form: order, arguments, `this`, the arbiter's shapes in handler order
(function () {
  const w = makeWorld();
  const events = [];
  let seenThis = null, shapesOk = true, arbiters = [];
  w.space.addCollisionHandler(1, 2,
    function (arb, space) {
      events.push('begin'); seenThis = this;
      assert(arb instanceof cp.Arbiter, 'an arbiter object');
      assert(space === w.space, 'the space object itself');
      const s = arb.getShapes();
      shapesOk = shapesOk && s[0] === w.floor && s[1] === w.ball;
      const b = arb.getBodies();
      shapesOk = shapesOk && b[0] === w.space.getStaticBody() && b[1] === w.body;
      assertEq(arb.getCount() >= 1, true);
      assertEq(arb.isFirstContact(), 1, 'isFirstContact is the number 1');
      assertThrows(() => arb.getDepth(99), /Index error/, 'a contact index out of range is refused');
      arbiters.push(arb);
    },
    function (arb, space) { events.push('pre'); },
    function (arb, space) { events.push('post'); },
    function (arb, space) { events.push('separate'); });
  run(w.space, 30);
  assertEq(events[0], 'begin');
  assertEq(events[1], 'pre');
  assertEq(events[2], 'post');
  assert(shapesOk, 'getShapes/getBodies give the handler order (type 1 first)');
  assert(seenThis === w.space, 'callbacks run with the space as this');
  // the arbiter object is only usable during its callback
  assertThrows(() => arbiters[0].getCount(), 'Invalid private object');
  // separate when the ball is removed
  const n = events.length;
  w.space.removeShape(w.ball);
  assertEq(events[n], 'separate', 'removal separates');
  // removing the handler stops it
  w.space.addShape(w.ball);
  w.space.removeCollisionHandler(1, 2);
  events.length = 0;
  w.body.setPos({x: 0, y: 20});
  run(w.space, 30);
  assertEq(events.length, 0, 'a removed handler is not called');
})();

// ---- begin result rules: false rejects, anything else accepts, a throw rejects
(function () {
  for (const [ret, passes] of [[false, true], [undefined, false], [0, false], [null, false], ['x', false]]) {
    const w = makeWorld();
    w.space.addCollisionHandler(1, 2, function () { return ret; }, null, null, null);
    run(w.space, 90);
    const fell = w.body.getPos().y < -20;
    assertEq(fell, passes, 'begin returning ' + String(ret));
  }
  const w = makeWorld();
  let calls = 0;
  w.space.addCollisionHandler(1, 2, function () { calls++; throw new Error('boom'); }, null, null, null);
  __test.takeLog();
  run(w.space, 90);
  assert(w.body.getPos().y < -20, 'a throwing begin rejects the collision');
  assert(calls >= 1);
  const logText = __test.takeLog().join('\n');
  assert(logText.indexOf('Error calling collision callback: begin') >= 0, 'the failure is logged');
  __test.takeReportedErrors();
})();

// ---- pre returning false rejects the contact for that step
(function () {
  const w = makeWorld();
  w.space.addCollisionHandler(1, 2, null, function () { return false; }, null, null);
  run(w.space, 90);
  assert(w.body.getPos().y < -20, 'pre returning false lets the ball through');
})();

// ---- replacement: (2, 1) after (1, 2) replaces it; the new order holds
(function () {
  const w = makeWorld();
  const seen = [];
  w.space.addCollisionHandler(1, 2, function () { seen.push('first'); }, null, null, null);
  w.space.addCollisionHandler(2, 1, function (arb) {
    const s = arb.getShapes();
    seen.push(s[0] === w.ball && s[1] === w.floor ? 'second-ordered' : 'second-unordered');
  }, null, null, null);
  run(w.space, 30);
  assertEq(seen[0], 'second-ordered');
  assert(seen.indexOf('first') < 0, 'the replaced handler is never called');
})();

// ---- two spaces keep their own handlers
(function () {
  const a = makeWorld(), b = makeWorld();
  const hits = {a: 0, b: 0};
  a.space.addCollisionHandler(1, 2, function () { hits.a++; }, null, null, null);
  b.space.addCollisionHandler(1, 2, function () { hits.b++; }, null, null, null);
  a.space.removeCollisionHandler(1, 2);
  run(a.space, 30);
  run(b.space, 30);
  assertEq(hits.a, 0);
  assertEq(hits.b, 1);
})();

// ---- default handler and the pair (0, 0) coexist
(function () {
  const space = new cp.Space();
  space.setGravity({x: 0, y: -200});
  space.addStaticShape(new cp.SegmentShape(space.getStaticBody(), {x: -100, y: 0}, {x: 100, y: 0}, 0));
  const body = space.addBody(new cp.Body(1, 100));
  body.setPos({x: 0, y: 20});
  space.addShape(new cp.CircleShape(body, 5, {x: 0, y: 0}));
  const seen = [];
  space.setDefaultCollisionHandler(function () { seen.push('default'); }, null, null, null);
  space.addCollisionHandler(0, 0, function () { seen.push('pair'); }, null, null, null);
  space.removeCollisionHandler(0, 0);
  run(space, 30);
  assertEq(seen.join(), 'default', 'removing (0, 0) leaves the default handler');
})();

// ---- handle form: arbiter and space arrive as handle ids
(function () {
  const w = makeWorld();
  const spaceId = w.space.getHandle();
  const seen = [];
  cp.spaceAddCollisionHandler(spaceId, 1, 2, function (arb, space) {
    seen.push([typeof arb, space === spaceId, cp.arbiterGetCount(arb) >= 1]);
    const shapes = cp.arbiterGetShapes(arb);
    seen.push(shapes[0] === w.floor.getHandle() && shapes[1] === w.ball.getHandle());
  }, null, null, function (arb, space) { seen.push('sep'); });
  run(w.space, 30);
  assertEq(seen[0], ['number', true, true]);
  assertEq(seen[1], true);
  assertThrows(() => cp.spaceAddCollisionHandler(spaceId, 1, 2, null, null, null, null, 0), 'Invalid number of arguments');
  cp.spaceRemoveCollisionHandler(spaceId, 1, 2);
  w.space.removeShape(w.ball);
  assert(seen.indexOf('sep') < 0, 'removed before the separation: not called');
})();

// ---- callback values that are not functions are refused
(function () {
  const w = makeWorld();
  for (const bad of [1, 'x', true, {}]) {
    assertThrows(() => w.space.addCollisionHandler(1, 2, bad, null, null, null), 'Error parsing arguments');
    assertThrows(() => w.space.setDefaultCollisionHandler(null, bad, null, null), 'Error parsing arguments');
  }
  assertThrows(() => w.space.addCollisionHandler(1, 2, null, null, null), 'Invalid number of arguments');
  assertThrows(() => w.space.addCollisionHandler.call({}, 1, 2, null, null, null, null), 'Invalid private object');
  // a handler with all four callbacks null is still registered (and replaces)
  let called = 0;
  w.space.addCollisionHandler(1, 2, function () { called++; return false; }, null, null, null);
  w.space.addCollisionHandler(1, 2, null, null, null, null);
  run(w.space, 30);
  assertEq(called, 0);
  assert(w.body.getPos().y > 0, 'library defaults: the collision happens');
})();

// ---- changing handlers from inside a step is refused, not fatal
(function () {
  const w = makeWorld();
  let err = null;
  w.space.addCollisionHandler(1, 2, function (arb, space) {
    try { space.addCollisionHandler(3, 4, null, null, null, null); } catch (e) { err = String(e); }
    try { space.addBody(new cp.Body(1, 1)); } catch (e) { err += '|' + String(e); }
  }, null, null, null);
  run(w.space, 30);
  assert(err && /post-step callback/.test(err), 'locked space refusals: ' + err);
})();
