// The shape of `cp`, accessors and methods round-tripping their values, the
// free functions on tables of values, handles, and the refusals that stand in
// for the library's fatal assertions.

// ---- registration
assertEq(Object.keys(cp).filter(k => typeof cp[k] === 'function' && !/^[A-Z]/.test(k)).length, 283);
assertEq(cp.spaceAddCollisionHandler.length, 8);
assertEq(cp.bodyNewStatic.length, 0);
assertEq(cp.pivotJointNew.length, 3);
assertEq(cp.Space.prototype.eachBody.length, 1);
assertEq(cp.Body.prototype.applyForce.length, 2);
assertEq(cp.Arbiter.prototype.getBodies.length, 2);
assertEq(cp.CircleShape.length, 0);
assertEq(delete cp.vadd, false, 'permanent');
const vadd = cp.vadd;
cp.vadd = 1; assertEq(cp.vadd, 1, 'not read-only'); cp.vadd = vadd;
assert(cp.Body.prototype.constructor === cp.Body);
assert(new cp.CircleShape(new cp.Body(1, 1), 1, {x: 0, y: 0}) instanceof cp.Shape);
assertEq(typeof cp.SegmentQueryInfo, 'object', 'a class without constructor binds its prototype');
assertThrows(() => new cp.Shape(), 'No constructor');
assertThrows(() => new cp.Shape(1), 'Invalid number of arguments');
assertThrows(() => new cp.PivotJoint(new cp.Body(1, 1), new cp.Body(1, 1)), 'Invalid number of arguments');

// ---- free functions on tables of values
const V = (x, y) => ({x, y});
const cases = [
  ['vadd', [V(1, 2), V(3, 4)], V(4, 6)],
  ['vsub', [V(1, 2), V(3, 4)], V(-2, -2)],
  ['vmult', [V(1, 2), 3], V(3, 6)],
  ['vdot', [V(1, 2), V(3, 4)], 11],
  ['vcross', [V(1, 2), V(3, 4)], -2],
  ['veql', [V(1, 2), V(1, 2)], 1],
  ['veql', [V(1, 2), V(1, 3)], 0],
  ['vlength', [V(3, 4)], 5],
  ['vlengthsq', [V(3, 4)], 25],
  ['vdist', [V(0, 0), V(3, 4)], 5],
  ['vneg', [V(1, -2)], V(-1, 2)],
  ['vperp', [V(1, 2)], V(-2, 1)],
  ['vrperp', [V(1, 2)], V(2, -1)],
  ['vnormalize_safe', [V(0, 0)], V(0, 0)],
  ['vlerp', [V(0, 0), V(10, 0), 0.25], V(2.5, 0)],
  ['vnear', [V(0, 0), V(1, 0), 2], 1],
  ['vclamp', [V(3, 4), 1], V(0.6, 0.8)],
  ['vproject', [V(2, 2), V(1, 0)], V(2, 0)],
  ['vrotate', [V(1, 0), V(0, 1)], V(0, 1)],
  ['vunrotate', [V(0, 1), V(0, 1)], V(1, 0)],
  ['vforangle', [0], V(1, 0)],
  ['vtoangle', [V(0, 1)], Math.PI / 2],
  ['fabs', [-3], 3], ['fclamp01', [2], 1], ['fclamp', [5, 0, 3], 3], ['flerp', [0, 10, 0.5], 5],
  ['flerpconst', [0, 10, 3], 3], ['fmax', [1, 2], 2], ['fmin', [1, 2], 1],
  ['bBArea', [{l: 0, b: 0, r: 2, t: 3}], 6],
  ['bBNew', [1, 2, 3, 4], {l: 1, b: 2, r: 3, t: 4}],
  ['bBContainsVect', [{l: 0, b: 0, r: 2, t: 2}, V(1, 1)], 1],
  ['bBIntersects', [{l: 0, b: 0, r: 2, t: 2}, {l: 3, b: 3, r: 4, t: 4}], 0],
  ['bBMerge', [{l: 0, b: 0, r: 1, t: 1}, {l: 2, b: 2, r: 3, t: 3}], {l: 0, b: 0, r: 3, t: 3}],
  ['bBExpand', [{l: 0, b: 0, r: 1, t: 1}, V(2, -1)], {l: 0, b: -1, r: 2, t: 1}],
  ['bBClampVect', [{l: 0, b: 0, r: 1, t: 1}, V(5, -5)], V(1, 0)],
  ['bBNewForCircle', [V(1, 1), 1], {l: 0, b: 0, r: 2, t: 2}],
  ['areaForCircle', [0, 1], Math.PI],
  ['momentForBox', [1, 2, 2], 8 / 12],
  ['momentForCircle', [1, 0, 1, V(0, 0)], 0.5],
  ['areaForPoly', [[-1, -1, -1, 1, 1, 1, 1, -1]], 4],
  ['centroidForPoly', [[-1, -1, -1, 1, 1, 1, 1, -1]], V(0, 0)],
];
for (const [name, args, expected] of cases) {
  const got = cp[name].apply(cp, args);
  if (typeof expected === 'number') assertClose(got, expected, 1e-9, name);
  else for (const k of Object.keys(expected)) assertClose(got[k], expected[k], 1e-9, name + '.' + k);
}
assert(Number.isNaN(cp.areaForCircle('x', 1)), 'number arguments accept NaN');
assertThrows(() => cp.fmax(1), 'Invalid number of arguments');
assertThrows(() => cp.fmax(1, 2, 3), 'Invalid number of arguments');
assertThrows(() => cp.bodyGetMass(undefined), 'Error processing arguments');
assertThrows(() => cp.areaForPoly([1, 2, 3]), 'Array lenght should be even');
assertThrows(() => cp.areaForPoly('x'), 'Object must be an array');
assertThrows(() => cp.vadd(null, V(1, 1)), 'Not a valid JS object');
const half = cp.vadd({x: 1}, V(0, 0));
assert(half.x === 1 && Number.isNaN(half.y), 'a missing coordinate converts to NaN');
assertThrows(() => cp.recenterPoly([0, 0]), /.+/);
const r = cp.vadd(V(1, 2), V(3, 4));
assertEq(delete r.x, false, 'vector properties are permanent');

// ---- handles: ids, kinds, life
(function () {
  const b = cp.bodyNew(1, 1);
  assertEq(cp.bodyGetMass(b), 1);
  cp.bodySetMass(b, 3);
  assertEq(cp.bodyGetMass(b), 3);
  assertEq(cp.bodyGetSpace(b), 0, 'no space gives 0');
  const s = cp.circleShapeNew(b, 2, V(0, 0));
  assertThrows(() => cp.bodyGetMass(s), 'Error processing arguments', 'a shape id is not a body');
  assertThrows(() => cp.bodyGetMass(123456), 'Error processing arguments', 'an unknown id');
  assertThrows(() => cp.bodyGetMass(0), 'Error processing arguments', 'the null id');
  cp.shapeSetLayers(s, 4294967295);
  assertEq(cp.shapeGetLayers(s), 4294967295);
  cp.shapeSetGroup(s, -1);
  assertEq(cp.shapeGetGroup(s), 4294967295);
  cp.shapeSetCollisionType(s, 4294967295);
  assertEq(cp.shapeGetCollisionType(s), 4294967295, 'collision types are unsigned: the low 32 bits');
  cp.shapeSetSensor(s, 7);
  assertEq(cp.shapeGetSensor(s), 7, 'the sensor flag is stored unchanged');
  const j1 = cp.pivotJointNew(b, cp.bodyNew(1, 1), V(0, 0));
  const j2 = cp.pivotJointNew(b, cp.bodyNew(1, 1), V(0, 0), V(1, 1));
  assert(j1 > 0 && j2 > 0 && j1 !== j2);
  assertEq(cp.pivotJointGetAnchr2(j2).x, 1);
  assertThrows(() => cp.pivotJointNew(b, b), 'Invalid number of arguments');
  assertThrows(() => cp.pinJointGetDist(j1), /not a cpPinJoint/, 'joint kind checked before the library');
  assertThrows(() => cp.circleShapeGetRadius(cp.boxShapeNew(b, 1, 1)), /not a circle/);
  // the object form and the handle form meet through getHandle and cp.Base
  const body = new cp.Body(2, 3);
  assertEq(cp.bodyGetMass(body.getHandle()), 2);
  const view = new cp.Base(body.getHandle());
  assertEq(view.getHandle(), body.getHandle());
  assertThrows(() => cp.bodyFree(body.getHandle()), /owned by a script object/);
  // A joint in use keeps its bodies; once destroyed it uses them no more.
  const ja = cp.bodyNew(1, 1), jb = cp.bodyNew(1, 1);
  const joint = cp.pinJointNew(ja, jb, { x: 0, y: 0 }, { x: 1, y: 0 });
  assertThrows(() => cp.bodyFree(ja), /still use/);
  cp.constraintDestroy(joint);
  cp.bodyFree(ja);
  cp.bodyFree(jb);
  // A joint and a shape made by handle with a body that a collection then
  // frees (its object dropped) use no new body the allocator gives the same
  // address (it usually gives the freed one back at once).
  (function () {
    const anchor = cp.bodyNew(1, 1);
    let doomed = new cp.Body(1, 1);
    const dangling = cp.pinJointNew(doomed.getHandle(), anchor, { x: 0, y: 0 }, { x: 1, y: 0 });
    const strayShape = cp.circleShapeNew(doomed.getHandle(), 1, { x: 0, y: 0 });
    doomed = null;
    __test.gc();
    for (let i = 0; i < 8; i++) cp.bodyFree(cp.bodyNew(1, 1));
    assert(dangling && strayShape, 'made by handle');
    assertThrows(() => cp.bodyFree(anchor), /still use/, 'the joint still uses its other body');
  })();
  // A shape given a body made after it uses that body, and no longer the one
  // it was made with.
  (function () {
    const first = cp.bodyNew(1, 1);
    const shape = cp.circleShapeNew(first, 1, { x: 0, y: 0 });
    const later = cp.bodyNew(1, 1);
    cp.shapeSetBody(shape, later);
    assertThrows(() => cp.bodyFree(later), /still use/);
    cp.bodyFree(first);
    cp.shapeFree(shape);
    cp.bodyFree(later);
  })();
})();

// ---- accessors and methods round-trip
(function () {
  const body = new cp.Body(2, 5);
  const pairs = [
    ['Pos', V(1, 2)], ['Vel', V(3, 4)], ['Force', V(5, 6)], ['Angle', 0.5], ['AngVel', 2],
    ['Torque', 3], ['Mass', 7], ['Moment', 9], ['VelLimit', 100], ['AngVelLimit', 50],
  ];
  for (const [name, v] of pairs) {
    body['set' + name](v);
    const got = body['get' + name]();
    if (typeof v === 'number') assertClose(got, v, 1e-12, name);
    else { assertClose(got.x, v.x, 1e-12, name); assertClose(got.y, v.y, 1e-12, name); }
  }
  assertEq(body.vx, 3); assertEq(body.vy, 4);
  assertClose(body.m_inv, 1 / 7, 1e-12); assertClose(body.i_inv, 1 / 9, 1e-12);
  assertClose(body.getRot().x, Math.cos(0.5), 1e-12);
  assertEq(body.isRogue(), 1, 'the number 1, not true');
  assertEq(body.isStatic(), 0);
  assertEq(body.init(1, 1), body, 'init returns the same object');
  const st = new cp.Body(Infinity, Infinity);
  assertEq(st.isStatic(), 1, 'Infinity, Infinity makes a static body');
  const heavy = new cp.Body(Infinity, 1);
  assertEq(heavy.isStatic(), 0, 'Infinity mass alone is an ordinary body');
  assertEq(heavy.getMass(), Infinity);
  const ud = {a: 1};
  body.setUserData(ud);
  assert(body.getUserData() === ud);
  body.setUserData(5);
  assertEq(typeof body.getUserData(), 'object', 'a number is stored as its wrapper');
  body.setUserData(null);
  assertEq(body.getUserData(), null);
  assertEq(cp.bodyGetUserData(body.getHandle()), null);

  const sbody = new cp.Body(1, 1);
  const shape = new cp.CircleShape(sbody, 2, V(1, 0));
  shape.cacheBB();
  for (const [name, v] of [['Elasticity', 0.5], ['Friction', 0.7], ['SurfaceVelocity', V(1, 1)],
                           ['CollisionType', 7], ['Group', 3], ['Layers', 5], ['Sensor', 1]]) {
    shape['set' + name](v);
    const got = shape['get' + name]();
    if (typeof v === 'number') assertEq(got, v, name); else assertEq(got.x, v.x, name);
  }
  shape.setSensor(true);
  assertEq(shape.getSensor(), 1);
  assertEq(shape.getRadius(), 2);
  assertEq(shape.getOffset().x, 1);
  assert(shape.getBody() === sbody);
  const q = shape.segmentQuery(V(-10, 0), V(10, 0));
  assertClose(shape.nearestPointQuery(V(10, 0)).d, 7, 1e-9);
  shape.bb_l = 3; assertEq(shape.bb_l, 3);
  shape.bb_r = 2.5; assertEq(shape.bb_r, 2.5);
  assertEq(shape.active(), false);
  assert(q.t > 0 && q.t < 1);
  q.t = 0.25;
  assertEq(q.hitPoint(V(0, 0), V(10, 0)).x, 2.5);
  q.t = 0.1;
  assertEq(q.hitDist(V(0, 0), V(1, 0)), 0.10000000149011612);
  assertEq(shape.segmentQuery(V(-10, 50), V(10, 50)), null);
  assertThrows(() => cp.SegmentShape.prototype.getA.call(shape), /not a segment shape/);

  const seg = new cp.SegmentShape(body, V(0, 0), V(10, 0), 1);
  assertEq(seg.getB().x, 10);
  assertEq(seg.getRadius(), 1);
  assertEq(typeof seg.a_tangent.x, 'number');
  const poly = new cp.PolyShape(body, [-1, -1, -1, 1, 1, 1, 1, -1], V(0, 0));
  assertEq(poly.getNumVerts(), 4);
  assertEq(poly.verts.length, 8);
  const planes = poly.planes;
  assertEq(planes.length, 4);
  assert(poly.planes[0] === planes[0], 'the same plane objects while they live');
  assertClose(planes[0].d, 1, 1e-12);
  assertThrows(() => poly.getVert(4), /Index out of range/);

  const a = new cp.Body(1, 1), b = new cp.Body(1, 1);
  const spring = new cp.DampedSpring(a, b, V(0, 0), V(1, 0), 5, 10, 1);
  for (const [name, v] of [['Anchr1', V(1, 2)], ['Anchr2', V(3, 4)], ['RestLength', 6], ['Stiffness', 11], ['Damping', 2]]) {
    spring['set' + name](v);
    const got = spring['get' + name]();
    if (typeof v === 'number') assertEq(got, v, name); else assertEq(got.y, v.y, name);
  }
  assert(spring.getA() === a && spring.getB() === b);
  spring.setMaxForce(100); assertEq(spring.getMaxForce(), 100);
  assertThrows(() => spring.setMaxForce(-1), 'maxForce must be positive.');
  const pin = new cp.PinJoint(a, b, V(0, 0), V(0, 0));
  pin.setDist('x');
  assert(Number.isNaN(pin.getDist()), 'number setters accept NaN');
  assertThrows(() => cp.PinJoint.prototype.getDist.call(spring), /not a cpPinJoint/);
  assertThrows(() => new cp.SimpleMotor(a, b, 1).getRate(1), 'Invalid number of arguments');

  const space = new cp.Space();
  for (const [name, v] of [['Gravity', V(0, -9)], ['Damping', 0.9], ['Iterations', 7], ['IdleSpeedThreshold', 1],
                           ['SleepTimeThreshold', 2], ['CollisionSlop', 0.2], ['CollisionBias', 0.3],
                           ['CollisionPersistence', 4], ['EnableContactGraph', 1]]) {
    space['set' + name](v);
    const got = space['get' + name]();
    if (typeof v === 'number') assertClose(got, v, 1e-12, name); else assertEq(got.y, v.y, name);
  }
  space.setIterations(10.9);
  assertEq(space.getIterations(), 10);
  assertThrows(() => space.setIterations(NaN), 'Error processing arguments');
  assertThrows(() => space.useSpatialHash(1), 'Invalid number of arguments');
  assertEq(space.isLocked(), 0);
})();

// ---- what the library would abort on is refused with a script error
(function () {
  const space = new cp.Space();
  const body = space.addBody(new cp.Body(1, 1));
  const guards = [
    [() => body.setPos(V(NaN, 0)), /position is invalid/],
    [() => body.setVel(V(Infinity, 0)), /velocity is invalid/],
    [() => body.setAngle(NaN), /angle is invalid/],
    [() => body.setMass(-1), /Mass must be positive/],
    [() => body.setMoment(0), /Moment of Inertia must be positive/],
    [() => new cp.Body(-1, 1), /Mass must be positive/],
    [() => body.sleep(), /Sleeping is not enabled/],
    [() => new cp.Body(1, 1).sleep(), /Rogue/],
    [() => body.activateStatic(new cp.CircleShape(body, 1, V(0, 0))), /non-static body/],
    [() => space.addBody(body), /already added/],
    [() => new cp.Space().removeBody(body), /not added/],
    [() => space.step(NaN), /finite/],
    [() => space.setIterations(0), /Iterations must be positive/],
    [() => space.removeBody(space.getStaticBody()), /designated static body/],
    [() => new cp.CircleShape(body, 1, V(0, 0)).setElasticity(-1), /Elasticity must be positive/],
    [() => body.destroy(), /in a space/],
  ];
  for (const [fn, pattern] of guards) assertThrows(fn, pattern);
  // a body with no mass in a space is refused at the step, not fatal
  const ghost = space.addBody(new cp.Body(1, 1));
  cp.bodySetMass(ghost.getHandle(), 2);
  space.step(0.01);
  // destroy then finalization frees once
  const lone = new cp.Body(1, 1);
  lone.destroy();
  assertThrows(() => lone.getMass(), 'Invalid private object', 'a destroyed body is refused');
  assertEq(lone.init(1, 2), lone, 'init brings it back');
  assertEq(lone.getMoment(), 2);
  const s2 = new cp.CircleShape(lone, 1, V(0, 0));
  s2.destroy();
  assertThrows(() => s2.getRadius(), 'Invalid private object');
  __test.gc();
  // methods borrowed onto foreign objects are refused
  assertThrows(() => cp.Body.prototype.getMass.call({}), 'Invalid private object');
  assertThrows(() => cp.Body.prototype.getMass.call(space), 'Invalid private object');
  assertThrows(() => cp.Body.prototype.getMass.call(cp.Body.prototype), 'Invalid private object');
  assertThrows(() => cp.Shape.prototype.bb_l, /Invalid private object/);
  // a body whose space is unknown wraps null; its methods refuse
  const rogue = new cp.Body(1, 1).getSpace();
  assert(rogue instanceof cp.Space);
  assertThrows(() => rogue.step(1), 'Invalid private object');
})();
