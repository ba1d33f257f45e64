// Fuzz of the physics namespace: every function on `cp`, every class
// constructor and every method and accessor of every cp class, called with
// wrong counts, wrong types, dead handles, destroyed objects, objects of the
// wrong kind, foreign `this`, null/undefined/NaN/huge numbers, and from
// inside collision and post-step callbacks (a locked space). Destructive
// values take part too: objects whose valueOf, toString and getters, and
// callbacks that, call back into the API while the call runs (free, destroy,
// step, remove, queue post-step callbacks, collect garbage).
//
// What must hold: the process never ends, every failure is a catchable
// Error, and no native returns success with an exception left pending (a
// probe call after every successful call would throw it).
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');

// LV_FUZZ_SEED picks the run. Seeds 8, 10 and 16 once corrupted the sleeping
// groups (script sleep calls on bodies touching awake ones: crash on wake,
// endless contact list); test_physics_sleep.js covers that directly. Seed 10
// once corrupted the contact graph (a body removed before its shape, then
// steps with sleeping on: the library asserted part-way through a step and
// the space's destroy never ended); test_physics_contact_graph.js covers it.
// ---- a reproducible random source
const rnd = fuzzRandom(Number(__test.env('LV_FUZZ_SEED') || 20240611) >>> 0);
const pick = rnd.pick;
const V = (x, y) => ({x, y});
// LV_FUZZ_SKIP: a pattern of names left out (to narrow down a finding).
// LV_FUZZ_ACTS: a bit mask of the destructive acts below that may run;
// LV_FUZZ_TRACE: log each act (both for narrowing down a finding).
const skip = __test.env('LV_FUZZ_SKIP') ? new RegExp(__test.env('LV_FUZZ_SKIP')) : null;

// ---- values
const throwingValueOf = {valueOf() { throw new Error('valueOf'); }, toString() { throw new Error('toString'); }};
const throwingGetter = {get x() { throw new Error('getter'); }, y: 1, get l() { throw new Error('getter'); }};
const primitives = [
  undefined, null, NaN, Infinity, -Infinity, 0, -0, 1, -1, 0.5, 3, 7, 100, 2147483647, -2147483648, 4294967295,
  2 ** 53, 1e308, -1e308, 1e-308, true, false, '', 'x', '12', [], [1, 2], [0, 0, 10, 0, 10, 10, 0, 10], [1, 2, 3],
  [NaN, 0, 1, 1, 0, 1], {}, V(1, 2), V(0, 0), V(NaN, 0), V(1e308, 1e308), V(-Infinity, 1), {x: 1},
  {l: 0, b: 0, r: 1, t: 1}, {l: NaN, b: 0, r: 1, t: 1}, {l: 1e308, b: -1e308, r: -1e308, t: 1e308},
  throwingValueOf, throwingGetter, Symbol('s'), 10n, function () {}, new Float32Array(4), Object.create(null),
];
// Parameters that bound the time of a step rather than its safety (solver
// iterations, spatial-hash cells): they get sane magnitudes only.
const timeBound = /^(setIterations|spaceSetIterations|useSpatialHash|spaceUseSpatialHash)$/;
const tame = [undefined, null, NaN, 0, -1, 1, 10, 50, 'x', {}, V(1, 1), -2147483648];

let depth = 0;
let calls = 0, failures = 0, successes = 0;
let pool = [];        // world values of the current round (objects and handles)
let caught = [];      // arbiters and other values met inside callbacks
let world = null;

// ---- destruction from inside a call
// Each act undoes something the running call may be working on; a failure
// (a refusal) is expected and swallowed, so that the conversion goes on.
let havoc = 0, havocDepth = 0;
const acts = [
  () => __test.gc(),
  () => world.space.step(1 / 60),
  () => cp.spaceStep(world.hs, 1 / 60),
  () => world.space.destroy(),
  () => cp.spaceDestroy(world.hs),
  () => world.space.init(),
  () => { const o = pick(pool); if (o && typeof o.destroy === 'function') o.destroy(); },
  () => { const o = pick(pool); if (o && typeof o.init === 'function') o.init(1, 1); },
  () => { const o = pick(pool); if (o instanceof cp.Shape) world.space.removeShape(o); },
  () => { const o = pick(pool); if (o instanceof cp.Body) world.space.removeBody(o); },
  () => { const o = pick(pool); if (o instanceof cp.Constraint) world.space.removeConstraint(o); },
  () => cp.spaceRemoveShape(world.hs, pick(pool)),
  () => cp.bodyFree(pick(pool)),
  () => cp.shapeFree(pick(pool)),
  () => cp.constraintFree(pick(pool)),
  () => cp.spaceFree(pick(pool)),
  () => world.space.addPostStepCallback(pick(destructiveCallbacks)),
  () => world.space.eachBody(pick(destructiveCallbacks)),
  () => world.space.pointQuery(V(0, 5), 0xffffffff, 0, pick(destructiveCallbacks)),
  () => { pool.splice(Math.floor(rnd() * pool.length), 1); __test.gc(); },
];
const actMask = Number(__test.env('LV_FUZZ_ACTS') || -1);
const trace = !!__test.env('LV_FUZZ_TRACE');
function wreck() {
  if (havocDepth > 2 || !world) return;
  havocDepth++;
  havoc++;
  const i = Math.floor(rnd() * acts.length);
  if (trace) console.log('act ' + i + ' depth ' + depth);
  try { if (actMask & (1 << i)) acts[i](); } catch (e) { if (trace) console.log('refused ' + e.message); } finally { havocDepth--; }
}
const destructiveCallbacks = [
  function () { wreck(); return true; },
  function () { wreck(); wreck(); return false; },
  function () { wreck(); throw new Error('callback after havoc'); },
];
const destructive = [
  {valueOf() { wreck(); return 1; }},
  {valueOf() { wreck(); return 0.5; }, toString() { wreck(); return '3'; }},
  {get x() { wreck(); return 1; }, get y() { wreck(); return 2; }},
  {get l() { wreck(); return 0; }, b: 0, get r() { wreck(); return 1; }, t: 1},
  {valueOf() { wreck(); return pool.length ? pool[0] : 0; }},
  {get length() { wreck(); return 4; }, 0: 1, 1: 2, 2: 3, 3: 4},
  [{valueOf() { wreck(); return 0; }}, 0, 10, 0, 10, 10, 0, 10],
];

const callbacks = [
  () => true,
  () => false,
  () => 0,
  function () { throw new Error('callback'); },
  function (...a) { return chaos(a, this); },
  function (...a) { chaos(a, this); return true; },
  ...destructiveCallbacks,
];

function value(name) {
  if (timeBound.test(name)) return pick(tame);
  const r = rnd();
  if (r < 0.40 && pool.length) return pick(pool);
  if (r < 0.50 && caught.length) return pick(caught);
  if (r < 0.58) return pick(callbacks);
  if (r < 0.66) return pick(destructive);
  return pick(primitives);
}

function argsFor(name, declared) {
  const n = Math.floor(rnd() * (declared + 3));
  const a = [];
  for (let i = 0; i < n; i++) a.push(value(name));
  return a;
}

// One call: any failure must be a catchable Error; a success must leave no
// exception pending (the probe, a native that checks, would throw it).
function attempt(label, fn) {
  calls++;
  let ok = false;
  try {
    fn();
    ok = true;
  } catch (e) {
    failures++;
    if (!(e instanceof Error))
      throw new Error(label + ' threw a non-Error: ' + String(e));
  }
  if (ok) {
    successes++;
    try {
      cp.fabs(1);
    } catch (e) {
      throw new Error(label + ' returned with an exception pending: ' + e);
    }
  }
}

// ---- what there is to call
const fnNames = Object.keys(cp).filter(k => typeof cp[k] === 'function' && !/^[A-Z]/.test(k)).sort();
const classNames = Object.getOwnPropertyNames(cp).filter(k => /^[A-Z]/.test(k)).sort();
assertEq(fnNames.length + (skip ? 1000 : 0) >= 283, true, 'every function of cp is fuzzed');
assertEq(classNames.length, 22, 'every class of cp is fuzzed');

if (skip) fnNames.splice(0, fnNames.length, ...fnNames.filter(n => !skip.test(n)));
const members = [];  // {cls, name, kind: 'method'|'get'|'set', fn, length}
for (const cls of classNames) {
  const proto = typeof cp[cls] === 'function' ? cp[cls].prototype : cp[cls];
  for (const name of Object.getOwnPropertyNames(proto)) {
    if (name === 'constructor' || (skip && skip.test(name))) continue;
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof d.value === 'function') members.push({cls, name, kind: 'method', fn: d.value, length: d.value.length});
    if (d.get) members.push({cls, name, kind: 'get', fn: d.get, length: 0});
    if (d.set) members.push({cls, name, kind: 'set', fn: d.set, length: 1});
  }
}
assert(members.length > 250, 'methods and accessors found: ' + members.length);

// ---- a world with one of everything, live, borrowed, destroyed and dead
function tryMake(f) { try { return f(); } catch (e) { return undefined; } }

function makeWorld() {
  const vals = [];
  const keep = x => { if (x !== undefined && x !== null) vals.push(x); return x; };
  const space = keep(new cp.Space());
  space.setGravity(V(0, -100));
  space.setSleepTimeThreshold(0.5);
  const sb = keep(space.getStaticBody());
  keep(space.addShape(new cp.SegmentShape(sb, V(-100, 0), V(100, 0), 1)));
  const b1 = keep(space.addBody(new cp.Body(1, 10)));
  const b2 = keep(space.addBody(new cp.Body(2, 20)));
  b1.setPos(V(0, 5));
  b2.setPos(V(3, 8));
  const c1 = keep(space.addShape(new cp.CircleShape(b1, 5, V(0, 0))));
  keep(space.addShape(new cp.PolyShape(b2, [-2, -2, -2, 2, 2, 2, 2, -2], V(0, 0))));
  keep(new cp.SegmentShape(b1, V(0, 0), V(1, 1), 1));     // not in the space
  keep(new cp.Body(1, 1));                                  // rogue
  keep(new cp.Body(Infinity, Infinity));                    // static
  const joints = [
    () => new cp.PinJoint(b1, b2, V(0, 0), V(0, 0)),
    () => new cp.SlideJoint(b1, b2, V(0, 0), V(0, 0), 1, 2),
    () => new cp.PivotJoint(b1, b2, V(1, 1)),
    () => new cp.GrooveJoint(b1, b2, V(0, 0), V(1, 0), V(0, 0)),
    () => new cp.DampedSpring(b1, b2, V(0, 0), V(0, 0), 1, 1, 1),
    () => new cp.DampedRotarySpring(b1, b2, 0, 1, 1),
    () => new cp.RotaryLimitJoint(b1, b2, 0, 1),
    () => new cp.RatchetJoint(b1, b2, 0, 1),
    () => new cp.GearJoint(b1, b2, 0, 1),
    () => new cp.SimpleMotor(b1, b2, 1),
  ];
  joints.forEach((make, i) => {
    const j = keep(tryMake(make));
    if (j && i % 2 === 0) tryMake(() => space.addConstraint(j));
  });
  // a step so that arbiters exist, with handlers that record them
  space.addCollisionHandler(0, 0, (arb) => { caught.push(arb); return true; }, null, null, null);
  space.step(1 / 60);
  // destroyed objects (their natives' insides are released)
  for (const make of [() => new cp.Body(1, 1), () => new cp.CircleShape(new cp.Body(1, 1), 1, V(0, 0)),
                      () => new cp.PinJoint(new cp.Body(1, 1), new cp.Body(1, 1), V(0, 0), V(0, 0)),
                      () => new cp.Space()]) {
    const o = keep(tryMake(make));
    if (o && typeof o.destroy === 'function') tryMake(() => o.destroy());
  }
  // handle-form natives: live, destroyed and freed ids
  const hs = cp.spaceNew();
  const hb = cp.bodyNew(1, 1);
  cp.spaceAddBody(hs, hb);
  const hc = cp.circleShapeNew(hb, 1, V(0, 0));
  cp.spaceAddShape(hs, hc);
  const hj = cp.pinJointNew(hb, cp.spaceGetStaticBody(hs), V(0, 0), V(0, 0));
  vals.push(hs, hb, hc, hj, cp.spaceGetStaticBody(hs), cp.boxShapeNew(cp.bodyNew(1, 1), 1, 1));
  const deadBody = cp.bodyNew(1, 1); cp.bodyFree(deadBody);
  const deadSpace = cp.spaceNew(); cp.spaceFree(deadSpace);
  const destroyedSpace = cp.spaceNew(); cp.spaceDestroy(destroyedSpace);
  vals.push(deadBody, deadSpace, destroyedSpace);
  // handles of the objects too (they name owned natives)
  for (const o of vals.slice()) if (o && typeof o === 'object' && typeof o.getHandle === 'function') {
    const h = tryMake(() => o.getHandle());
    if (typeof h === 'number') vals.push(h);
  }
  return {vals, space, hs};
}

// Calls something random from inside a callback (the space is locked).
function chaos(args, self) {
  if (depth > 1) return true;
  depth++;
  try {
    for (const a of args) if (a !== undefined && a !== null && typeof a !== 'function') caught.push(a);
    if (self && typeof self === 'object') caught.push(self);
    for (let i = 0; i < 3; i++) {
      if (rnd() < 0.5) {
        const name = pick(fnNames);
        attempt('cp.' + name + ' (in a callback)', () => cp[name](...argsFor(name, cp[name].length)));
      } else {
        const m = pick(members);
        const self2 = value(m.name);
        attempt(m.cls + '.' + m.name + ' (in a callback)', () => m.fn.apply(self2, argsFor(m.name, m.length)));
      }
    }
  } finally {
    depth--;
  }
  return rnd() < 0.5;
}

// Steps the world's spaces, so handlers, post-step callbacks and arbiters run.
function stepWorld(w) {
  attempt('step', () => w.space.step(1 / 60));
  attempt('spaceStep', () => cp.spaceStep(w.hs, 1 / 60));
}

const ROUNDS_PER_TARGET = Number(__test.env('LV_FUZZ_ROUNDS') || 24);
function freshWorld() {
  world = makeWorld();
  pool = world.vals;
  if (caught.length > 200) caught = caught.slice(-50);
}

// ---- 1. functions of cp: systematic shapes, then random arguments
freshWorld();
fnNames.forEach((name, index) => {
  const f = cp[name];
  const len = f.length;
  if (index % 20 === 0) freshWorld();
  // every count from none to two past the declared one, all undefined, all null
  for (let n = 0; n <= len + 2; n++) {
    attempt('cp.' + name + '(undefined x' + n + ')', () => f(...new Array(n).fill(undefined)));
    attempt('cp.' + name + '(null x' + n + ')', () => f(...new Array(n).fill(null)));
  }
  // each position given each world value, the others sane-ish
  for (let pos = 0; pos < len; pos++) {
    for (const v of pool) {
      if (timeBound.test(name)) break;
      const a = new Array(len).fill(0).map(() => value(name));
      a[pos] = v;
      attempt('cp.' + name, () => f(...a));
    }
  }
  for (let r = 0; r < ROUNDS_PER_TARGET; r++) attempt('cp.' + name, () => f(...argsFor(name, len)));
  if (index % 10 === 0) stepWorld(world);
});

// ---- 2. constructors of the classes
for (const cls of classNames) {
  if (typeof cp[cls] !== 'function') continue;
  for (let r = 0; r < ROUNDS_PER_TARGET * 2; r++) {
    const a = argsFor(cls, 8);
    attempt('new cp.' + cls, () => new cp[cls](...a));
    attempt('cp.' + cls + '()', () => cp[cls](...a));
  }
}

// ---- 3. methods and accessors with every kind of `this`
freshWorld();
members.forEach((m, index) => {
  if (index % 25 === 0) freshWorld();
  const label = 'cp.' + m.cls + '.' + m.name + (m.kind === 'method' ? '' : ' (' + m.kind + ')');
  const thisValues = pool.concat([undefined, null, 0, 'x', {}, cp, cp[m.cls], throwingValueOf]);
  for (const self of thisValues) attempt(label, () => m.fn.apply(self, argsFor(m.name, m.length)));
  for (let r = 0; r < ROUNDS_PER_TARGET; r++) {
    const self = rnd() < 0.7 ? pick(pool) : value(m.name);
    attempt(label, () => m.fn.apply(self, argsFor(m.name, m.length)));
  }
  if (index % 10 === 0) stepWorld(world);
});

// ---- 4. callbacks everywhere, then collections in between steps
freshWorld();
for (let round = 0; round < 30; round++) {
  const s = world.space;
  attempt('addCollisionHandler', () => s.addCollisionHandler(pick([0, 1, 2]), pick([0, 1, 2]), pick(callbacks),
                                                             pick(callbacks), pick(callbacks), pick(callbacks)));
  attempt('setDefaultCollisionHandler', () => s.setDefaultCollisionHandler(pick(callbacks), pick(callbacks),
                                                                           pick(callbacks), pick(callbacks)));
  attempt('cp.spaceAddCollisionHandler', () => cp.spaceAddCollisionHandler(world.hs, 0, 0, pick(callbacks),
                                                                            pick(callbacks), pick(callbacks),
                                                                            pick(callbacks)));
  attempt('addPostStepCallback', () => s.addPostStepCallback(pick(callbacks)));
  attempt('pointQuery', () => s.pointQuery(V(0, 5), 0xffffffff, 0, pick(callbacks)));
  attempt('segmentQuery', () => s.segmentQuery(V(-50, 5), V(50, 5), 0xffffffff, 0, pick(callbacks)));
  attempt('bbQuery', () => s.bbQuery({l: -50, b: -50, r: 50, t: 50}, 0xffffffff, 0, pick(callbacks)));
  attempt('eachBody', () => s.eachBody(pick(callbacks)));
  attempt('eachShape', () => s.eachShape(pick(callbacks)));
  for (let i = 0; i < 5; i++) stepWorld(world);
  if (round % 5 === 4) {
    __test.gc();
    freshWorld();
  }
}

// Errors thrown by callbacks go to the host's reporter by design; they are
// expected here.
__test.takeReportedErrors();
__test.takeLog();
world = null;
pool = [];
caught = [];
__test.gc();
__test.gc();

assert(calls > 20000, 'calls made: ' + calls);
assert(havoc > 1000, 'destructive conversions and callbacks ran: ' + havoc);
assert(failures > 0 && successes > 0, 'failures ' + failures + ', successes ' + successes);
