// The native memory behind physics objects that scripts own is told to the
// collector, so that a game making and dropping them every frame is
// collected as that memory grows, not only when its script heap grows; the
// frees a collection inside a physics call leaves for later all run as the
// call returns; and everything told is taken back when the objects are
// collected.

const V = (x, y) => ({x, y});

async function settle() {
  await runFrames(2);
  for (let i = 0; i < 2; i++) __test.gc();
}

function counts() {
  return {told: __test.nativeMemoryTold(), roots: __test.rootCount(), pairs: __test.pairCount(),
          natives: __cpProbe.liveNatives(), entries: __cpProbe.objectEntries()};
}

const octagon = [];
for (let i = 0; i < 8; i++) octagon.push(V(Math.cos(i * Math.PI / 4) * 5, Math.sin(i * Math.PI / 4) * 5));

// Each row makes one script-owned object from `w` (a space with a body and
// a shape in it, made for the row) and gives the least the collector must
// be told for it: the library's own block for the native.
const owners = [
  ['body', () => new cp.Body(1, 1), 272],
  ['circle shape', w => new cp.CircleShape(w.body, 6, V(0, 0)), 232],
  ['segment shape', w => new cp.SegmentShape(w.body, V(0, 0), V(5, 0), 1), 328],
  ['polygon of eight vertices', w => new cp.PolyShape(w.body, octagon.flatMap(p => [p.x, p.y]), V(0, 0)), 600 + 512],
  ['pin joint', w => new cp.PinJoint(w.body, w.other, V(0, 0), V(1, 0)), 216],
  ['damped spring', w => new cp.DampedSpring(w.body, w.other, V(0, 0), V(1, 0), 2, 10, 1), 248],
  ['space', () => new cp.Space(), 7 * 1024],
  ['segment query record', w => w.space.segmentQueryFirst(V(-20, 0), V(20, 0), 0xffffffff, 0), 48],
  ['nearest point record', w => w.space.nearestPointQueryNearest(V(0, 8), 10, 0xffffffff, 0), 48],
];

function world() {
  const space = new cp.Space();
  const body = space.addBody(new cp.Body(1, 1));
  const other = space.addBody(new cp.Body(1, 1));
  space.addShape(new cp.CircleShape(body, 3, V(0, 0)));
  space.step(1 / 60);
  return {space, body, other};
}

async function toldPerOwner() {
  for (const [what, make, least] of owners) {
    let w = world();
    const before = counts();
    let kept = [];
    for (let i = 0; i < 10; i++) kept.push(make(w));
    assert(kept.every(o => o !== null), what + ': made');
    const told = (__test.nativeMemoryTold() - before.told) / kept.length;
    assert(told >= least && told < least + 80 * 1024, what + ': told ' + told + ' bytes, at least ' + least);
    // Objects handed out for natives the script does not own tell nothing.
    const lent = [w.space.getStaticBody(), new cp.Base(w.body.getHandle())];
    assert(lent.every(o => o !== null));
    assertEq(__test.nativeMemoryTold() - before.told, told * kept.length, what + ': lent objects tell nothing');
    kept = null;
    w = null;
    await settle();
    const after = counts();
    assert(after.told < before.told, what + ': the world itself is taken back too');
  }
}

// A game's frame that makes two bodies with a shape each and drops them,
// with no collection asked for: the collector must run on its own, as the
// told memory grows, and keep the live natives far below all made.
function churnWithoutAsking(pairs) {
  const start = __cpProbe.liveNatives();
  let peak = 0;
  for (let i = 0; i < pairs; i++) {
    new cp.CircleShape(new cp.Body(1, 1), 6, V(0, 0));
    if (i % 500 === 0) peak = Math.max(peak, __cpProbe.liveNatives() - start);
  }
  return peak;
}

function dropBodies(n) {
  let kept = [];
  for (let i = 0; i < n; i++) kept.push(new cp.Body(1, 1));
  kept = null;
}

// 100 000 bodies freed by a collection outside any physics call, then as
// many collected inside a step (a post-step callback collects): those wait,
// every one, for the step's end and are all freed as it returns.
// (bench_physics times both.)
function freesInsideAStep(n) {
  const space = new cp.Space();
  const start = __cpProbe.liveNatives();
  dropBodies(n);
  __test.gc();
  assertEq(__cpProbe.liveNatives(), start, 'freed by a collection outside physics calls');

  dropBodies(n);
  let waiting = 0;
  space.addPostStepCallback(() => { __test.gc(); waiting = __cpProbe.pendingFrees(); });
  space.step(1 / 60);
  assert(waiting >= n, 'the collection inside the step left ' + waiting + ' frees for its end');
  assertEq(__cpProbe.pendingFrees(), 0);
  assertEq(__cpProbe.liveNatives(), start, 'freed once the step returned');
}

(async function () {
  await settle();
  const baseline = counts();

  await toldPerOwner();
  await settle();
  assertEq(counts(), baseline, 'told memory, roots, pairs, natives and registry entries return to their baseline');

  const made = 2 * 150000;
  const peak = churnWithoutAsking(made / 2);
  assert(peak < made / 2, 'collected as the native memory grew: ' + peak + ' of ' + made + ' natives alive at most');
  await settle();
  assertEq(counts(), baseline, 'after the churn');

  freesInsideAStep(100000);
  await settle();
  assertEq(counts(), baseline, 'after the frees inside a step');
})();
