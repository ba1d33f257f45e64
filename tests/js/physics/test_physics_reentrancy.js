// Script that runs inside a physics native (argument conversions, collision
// handlers, post-step callbacks, query and iteration callbacks) and frees,
// destroys, steps or removes what that native works on: every such call is
// refused with a catchable error or finds nothing freed; nothing crashes and
// every step returns.

const V = (x, y) => ({x, y});

function world() {
  const space = new cp.Space();
  space.setGravity(V(0, -100));
  const floor = space.addStaticShape(new cp.SegmentShape(space.getStaticBody(), V(-100, 0), V(100, 0), 1));
  floor.setCollisionType(1);
  const body = space.addBody(new cp.Body(1, 10));
  body.setPos(V(0, 4));
  const ball = space.addShape(new cp.CircleShape(body, 5, V(0, 0)));
  ball.setCollisionType(2);
  return {space, floor, body, ball};
}

function handleWorld() {
  const hs = cp.spaceNew();
  const hb = cp.bodyNew(1, 1);
  cp.spaceAddBody(hs, hb);
  const hc = cp.circleShapeNew(hb, 1, V(0, 0));
  cp.spaceAddShape(hs, hc);
  return {hs, hb, hc};
}

// ---- 1. the receiver or an argument dies while a later argument converts.
// Each row: a call whose conversion frees or destroys what the call works on,
// and the error the call ends with (the native looks at its natives only
// after every conversion).
const killedDuringConversion = [
  {what: 'cp.bodySetMass: the body is freed by the mass', expect: 'Error processing arguments',
   run() { const b = cp.bodyNew(1, 1); cp.bodySetMass(b, {valueOf() { cp.bodyFree(b); return 2; }}); }},
  {what: 'cp.spaceStep: the space is freed by the time step', expect: 'Error processing arguments',
   run() { const w = handleWorld(); cp.spaceStep(w.hs, {valueOf() { cp.spaceRemoveShape(w.hs, w.hc); cp.spaceFree(w.hs); return 1 / 60; }}); }},
  {what: 'cp.spaceAddShape: the shape is freed by its own id', expect: 'Error processing arguments',
   run() {
     const w = handleWorld();
     const loose = cp.circleShapeNew(w.hb, 1, V(0, 0));
     cp.spaceAddShape(w.hs, {valueOf() { cp.shapeFree(loose); return loose; }});
   }},
  {what: 'cp.bodySetPos: the body is freed by a getter', expect: 'Error processing arguments',
   run() { const b = cp.bodyNew(1, 1); cp.bodySetPos(b, {get x() { cp.bodyFree(b); return 1; }, y: 2}); }},
  {what: 'space.step: the space is destroyed by the time step', expect: 'Invalid private object',
   run() { const s = new cp.Space(); s.step({valueOf() { s.destroy(); return 1 / 60; }}); }},
  {what: 'space.step: a populated space is destroyed by the time step', expect: 'Invalid private object',
   run() { const w = world(); w.space.step({valueOf() { w.space.destroy(); return 1 / 60; }}); }},
  {what: 'body.setPos: the body is destroyed by a getter', expect: 'Invalid private object',
   run() { const b = new cp.Body(1, 1); b.setPos({get x() { b.destroy(); return 1; }, y: 2}); }},
  {what: 'body.sleepWithGroup-like object argument destroyed by a later number', expect: 'Error processing arguments',
   run() {
     const b = new cp.Body(1, 1);
     new cp.CircleShape(b, {valueOf() { b.destroy(); return 1; }}, V(0, 0));
   }},
  {what: 'new cp.PinJoint: the second body is destroyed by an anchor', expect: 'Error processing arguments',
   run() {
     const a = new cp.Body(1, 1), b = new cp.Body(1, 1);
     new cp.PinJoint(a, b, {get x() { b.destroy(); return 0; }, y: 0}, V(0, 0));
   }},
  {what: 'new cp.PolyShape: the body is destroyed by a vertex', expect: 'Error processing arguments',
   run() {
     const b = new cp.Body(1, 1);
     new cp.PolyShape(b, [{valueOf() { b.destroy(); return -1; }}, -1, -1, 1, 1, 1, 1, -1], V(0, 0));
   }},
  {what: 'space.pointQuery: the space is destroyed by the point', expect: 'Invalid private object',
   run() { const w = world(); w.space.pointQuery({get x() { w.space.destroy(); return 0; }, y: 0}, 0xffffffff, 0, () => {}); }},
  {what: 'space.segmentQueryFirst: the space is destroyed by the group', expect: 'Invalid private object',
   run() { const w = world(); w.space.segmentQueryFirst(V(-10, 0), V(10, 0), 0xffffffff, {valueOf() { w.space.destroy(); return 0; }}); }},
  {what: 'space.nearestPointQueryNearest: the space is destroyed by the layers', expect: 'Invalid private object',
   run() { const w = world(); w.space.nearestPointQueryNearest(V(0, 0), 10, {valueOf() { w.space.destroy(); return 1; }}, 0); }},
  {what: 'space.pointQueryFirst: the space is destroyed by the layers', expect: 'Invalid private object',
   run() { const w = world(); w.space.pointQueryFirst(V(0, 0), {valueOf() { w.space.destroy(); return 1; }}, 0); }},
  {what: 'space.addCollisionHandler: the space is destroyed by a type', expect: 'Invalid private object',
   run() { const s = new cp.Space(); s.addCollisionHandler({valueOf() { s.destroy(); return 1; }}, 2, null, null, null, null); }},
  {what: 'cp.spaceAddCollisionHandler: the space is freed by a type', expect: 'Error parsing arguments',
   run() { const hs = cp.spaceNew(); cp.spaceAddCollisionHandler(hs, {valueOf() { cp.spaceFree(hs); return 1; }}, 2, null, null, null, null); }},
  {what: 'cp.spaceRemoveCollisionHandler: the space is freed by a type', expect: 'Error parsing arguments',
   run() { const hs = cp.spaceNew(); cp.spaceRemoveCollisionHandler(hs, 1, {valueOf() { cp.spaceFree(hs); return 2; }}); }},
  {what: 'cp.spacePointQueryFirst: the space is freed by the layers', expect: 'Error processing arguments',
   run() { const w = handleWorld(); cp.spacePointQueryFirst(w.hs, V(0, 0), {valueOf() { cp.spaceRemoveShape(w.hs, w.hc); cp.spaceRemoveBody(w.hs, w.hb); cp.spaceFree(w.hs); return 1; }}, 0); }},
  {what: 'cp.pivotJointNew: a body is freed by the pivot', expect: 'Error processing arguments',
   run() { const a = cp.bodyNew(1, 1), b = cp.bodyNew(1, 1); cp.pivotJointNew(a, b, {get x() { cp.bodyFree(b); return 0; }, y: 0}); }},
  {what: 'cp.bodyGetUserData: the body is freed by its own id', expect: 'Error processing arguments',
   run() { const b = cp.bodyNew(1, 1); cp.bodyGetUserData({valueOf() { cp.bodyFree(b); return b; }}); }},
];
for (const row of killedDuringConversion) {
  assertThrows(() => row.run(), row.expect, row.what);
  __test.gc();
}
__test.takeLog();

// A space destroyed during a conversion can be made again, and one that a
// collection takes during a conversion is still held by the call.
(function () {
  const s = new cp.Space();
  assertThrows(() => s.step({valueOf() { s.destroy(); return 1 / 60; }}), 'Invalid private object');
  assert(s.init() === s, 'init after destroy gives the same object back');
  s.step(1 / 60);
  let w = world();
  const space = w.space;
  w = null;
  space.step({valueOf() { __test.gc(); __test.gc(); return 1 / 60; }});
  let bodies = 0;
  space.eachBody(() => bodies++);
  assertEq(bodies, 1, 'the members live on');
})();

// ---- 2. the space is in use while its post-step callbacks run and while
// every call that can run them is running: destroy and free are refused.
const inUse = 'Cannot destroy, free or initialise an object while a step, query or iteration that uses it is running';
(function () {
  const w = world();
  let err = null, ran = 0;
  w.space.addPostStepCallback(() => {
    ran++;
    try { w.space.destroy(); } catch (e) { err = e.message; }
  });
  w.space.step(1 / 60);
  assertEq(ran, 1);
  assert(err && err.indexOf(inUse) >= 0, 'destroy inside a post-step callback is refused: ' + err);
  w.space.step(1 / 60);
  w.space.destroy();
  assert(w.space.init() === w.space);
})();
(function () {
  // the same from a handler, a query, an iteration, and in the handle form
  const w = world();
  const errors = [];
  const tryDestroy = () => { try { w.space.destroy(); errors.push('destroyed'); } catch (e) { errors.push(e.message); } };
  w.space.addCollisionHandler(1, 2, () => { tryDestroy(); return true; }, null, null, null);
  for (let i = 0; i < 10; i++) w.space.step(1 / 60);
  w.space.pointQuery(V(0, 0), 0xffffffff, 0, tryDestroy);
  w.space.eachShape(tryDestroy);
  w.space.addPostStepCallback(tryDestroy);
  w.space.bbQuery({l: -1, b: -1, r: 1, t: 1}, 0xffffffff, 0, () => {});
  assert(errors.length >= 4, 'each callback tried: ' + errors.length);
  assert(errors.every(m => m !== 'destroyed'), 'never destroyed while in use: ' + errors.join(' | '));
  w.space.step(1 / 60);

  // the handle-form step holds its space too
  const s = new cp.Space();
  const id = s.getHandle();
  let handleErr = null;
  s.addPostStepCallback(() => { try { cp.spaceDestroy(id); } catch (e) { handleErr = e.message; } });
  cp.spaceStep(id, 1 / 60);
  assert(handleErr && handleErr.indexOf(inUse) >= 0, 'cp.spaceDestroy inside the drain is refused: ' + handleErr);
  s.step(1 / 60);
})();

// ---- 3. post-step callbacks queued outside a step run at the next step,
// query or iteration of the space, never in the middle of a removal
(function () {
  const w = world();
  const log = [];
  w.space.addPostStepCallback(() => {
    log.push('callback:' + w.space.containsShape(w.ball));
    w.space.removeShape(w.ball);
  });
  w.space.removeShape(w.ball);
  assertEq(log, [], 'nothing ran during the removal');
  w.space.step(1 / 60);
  assertEq(log, ['callback:0'], 'the callback ran after the next step');
  const reported = __test.takeReportedErrors();
  assert(reported.some(e => /Cannot remove a shape that was not added/.test(e)), 'its second removal was refused');

  // queries and iterations run pending callbacks at their end
  for (const run of [s => s.pointQuery(V(0, 0), 0xffffffff, 0, () => {}),
                     s => s.eachBody(() => {}),
                     s => s.segmentQueryFirst(V(0, 0), V(1, 1), 0xffffffff, 0),
                     s => s.nearestPointQueryNearest(V(0, 0), 5, 0xffffffff, 0),
                     s => s.pointQueryFirst(V(0, 0), 0xffffffff, 0)]) {
    let ran = 0;
    w.space.addPostStepCallback(() => ran++);
    run(w.space);
    assertEq(ran, 1, 'after ' + run);
  }

  // a separate callback inside a removal queues one that removes the shape again
  const v = world();
  let separated = 0;
  v.space.addCollisionHandler(1, 2, null, null, null, (arb, space) => {
    separated++;
    space.addPostStepCallback(() => { try { space.removeShape(v.ball); } catch (e) { log.push('refused'); } });
  });
  for (let i = 0; i < 5; i++) v.space.step(1 / 60);
  v.space.removeShape(v.ball);
  assertEq(separated, 1, 'the removal separated');
  v.space.step(1 / 60);
  assertEq(log[log.length - 1], 'refused');
})();

// ---- 4. a callback that queues itself again runs once per step
(function () {
  const w = world();
  let n = 0;
  const again = () => { n++; w.space.addPostStepCallback(again); };
  w.space.addPostStepCallback(again);
  w.space.step(1 / 60);
  assertEq(n, 1, 'once in the first step');
  w.space.step(1 / 60);
  w.space.step(1 / 60);
  assertEq(n, 3, 'once per step after that');
  // the same from inside a collision handler and a query
  let m = 0;
  const more = () => { m++; w.space.addPostStepCallback(more); w.space.pointQuery(V(0, 0), 0xffffffff, 0, () => {}); };
  w.space.addPostStepCallback(more);
  w.space.step(1 / 60);
  assert(m >= 1 && m <= 2, 'a query inside a callback does not run the new one again and again: ' + m);
})();

// ---- 5. what the callbacks do to other objects: removal and collection of
// members, freeing of handle-form natives, steps of other spaces
(function () {
  const w = world();
  const other = world();
  const extra = [];
  for (let i = 0; i < 5; i++) {
    const b = w.space.addBody(new cp.Body(1, 1));
    b.setPos(V(i * 3, 5));
    extra.push(w.space.addShape(new cp.CircleShape(b, 2, V(0, 0))));
  }
  w.space.setDefaultCollisionHandler(function (arb, space) {
    const shapes = arb.getShapes();
    space.addPostStepCallback(() => {
      for (const s of shapes) if (space.containsShape(s) && s !== w.floor) space.removeShape(s);
      __test.gc();
      other.space.step(1 / 60);
    });
    return true;
  }, null, null, function () { __test.gc(); });
  for (let i = 0; i < 60; i++) w.space.step(1 / 60);
  extra.length = 0;
  __test.gc();
  for (let i = 0; i < 10; i++) w.space.step(1 / 60);

  // a body iteration whose callback removes and frees what comes next
  const b = new cp.Body(1, 1);
  const s = new cp.Space();
  s.addBody(b);
  const shapes = [];
  for (let i = 0; i < 4; i++) shapes.push(s.addShape(new cp.CircleShape(b, 1, V(i, 0))));
  let seen = 0;
  b.eachShape(shape => {
    seen++;
    for (const t of shapes) if (t !== shape && s.containsShape(t)) s.removeShape(t);
    shapes.length = 0;
    __test.gc();
  });
  assertEq(seen, 1, 'shapes removed by an earlier callback are not reported');
})();
__test.takeReportedErrors();

// ---- 6. init after destroy makes the object fresh again, in both forms
(function () {
  const s = new cp.Space();
  s.addBody(new cp.Body(1, 1));
  s.destroy();
  assertThrows(() => s.step(1 / 60), 'Invalid private object');
  assert(s.init() === s);
  assertEq(s.getIterations(), 10, 'fresh settings');
  const b = s.addBody(new cp.Body(1, 1));
  s.step(1 / 60);
  assertEq(s.containsBody(b), 1);
  assertThrows(() => s.init(), 'Cannot initialise a space that is in use');
  const hs = cp.spaceNew();
  cp.spaceDestroy(hs);
  const again = cp.spaceInit(hs);
  assert(typeof again === 'number' && again > 0, 'the handle form gives a live id');
  cp.spaceStep(again, 1 / 60);
  cp.spaceFree(again);
  assertEq(__test.takeLog().filter(l => /Chipmunk (error|warning)/.test(l)), [], 'no library complaint');
})();

__test.gc();
__test.gc();
