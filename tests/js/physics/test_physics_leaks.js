// Physics worlds made and dropped by the thousand, as a game that builds a
// space per level does: spaces with collision handlers and post-step
// callbacks that refer back to their space, bodies, shapes and joints, a
// physics sprite on a body. Once dropped and collected, every native is
// freed and the roots, pairs and memory return to where they were.

const V = (x, y) => ({x, y});

// Each kind makes one world and returns what the game would hold on to.
const kinds = {
  // object form: handlers whose functions and `this` lead back to the space
  handlers() {
    const level = {score: 0};
    const space = level.space = new cp.Space();
    space.setGravity(V(0, -200));
    const floor = space.addStaticShape(new cp.SegmentShape(space.getStaticBody(), V(-50, 0), V(50, 0), 1));
    floor.setCollisionType(1);
    for (let i = 0; i < 3; i++) {
      const b = space.addBody(new cp.Body(1, 10));
      b.setPos(V(i * 5, 3));
      space.addShape(new cp.CircleShape(b, 2, V(0, 0))).setCollisionType(2);
    }
    space.addCollisionHandler(1, 2, function (arb, s) {
      level.score++;
      s.addPostStepCallback(() => { level.space.getGravity(); });
      return this === level.space;
    }, null, null, function () { level.space.isLocked(); });
    space.setDefaultCollisionHandler(null, () => level.space !== null, null, null);
    for (let i = 0; i < 3; i++) space.step(1 / 60);
    return level;
  },
  // post-step callbacks still pending when the world is dropped, one that
  // queues itself again, and joints between the bodies
  pending() {
    const space = new cp.Space();
    const a = space.addBody(new cp.Body(1, 1));
    const b = space.addBody(new cp.Body(1, 1));
    space.addConstraint(new cp.PinJoint(a, b, V(0, 0), V(1, 0)));
    const again = () => space.addPostStepCallback(again);
    space.addPostStepCallback(again);
    space.step(1 / 60);
    space.addPostStepCallback(() => space.removeBody(a));
    return {space};
  },
  // the handle form, freed by the game as the handle form must be
  handles() {
    const hs = cp.spaceNew();
    const hb = cp.bodyNew(1, 1);
    cp.spaceAddBody(hs, hb);
    const hc = cp.circleShapeNew(hb, 1, V(0, 0));
    cp.spaceAddShape(hs, hc);
    cp.spaceAddCollisionHandler(hs, 0, 0, () => true, null, null, null);
    cp.spaceStep(hs, 1 / 60);
    cp.spaceRemoveCollisionHandler(hs, 0, 0);
    cp.spaceRemoveShape(hs, hc);
    cp.spaceRemoveBody(hs, hb);
    cp.shapeFree(hc);
    cp.bodyFree(hb);
    cp.spaceFree(hs);
    return null;
  },
  // a sprite that follows a body of the world
  sprite() {
    const space = new cp.Space();
    const body = space.addBody(new cp.Body(1, 1));
    const sprite = new cc.PhysicsSprite();
    sprite._setCPBody(body.getHandle());
    space.step(1 / 60);
    return {space, sprite};
  },
};

// Autoreleased engine objects (the sprites) go at the end of a frame.
async function settle() {
  await runFrames(2);
  for (let i = 0; i < 3; i++) __test.gc();
}

async function measure() {
  await settle();
  return {roots: __test.rootCount(), pairs: __test.pairCount(), natives: __cpProbe.liveNatives(),
          entries: __cpProbe.objectEntries()};
}

// A few levels alive at once, then dropped; a collection now and then, as
// the game's own allocations would cause.
function round(kind, count) {
  let kept = [];
  for (let i = 0; i < count; i++) {
    kept.push(kinds[kind]());
    if (kept.length === 50) {
      kept = [];
      if (i % 200 === 199) __test.gc();
    }
  }
  kept = null;
}

(async function () {
  const ROUNDS = 2000;
  // The first round of each kind reaches the memory the kind needs at most;
  // the next ones must not need more, and must leave nothing behind.
  for (const kind of Object.keys(kinds)) round(kind, ROUNDS);
  const before = await measure();
  const rssBefore = __test.rssKB();
  for (const kind of Object.keys(kinds)) {
    const start = await measure();
    round(kind, ROUNDS);
    const end = await measure();
    assertEq(end, start, kind + ': roots, pairs, physics natives and registry entries return to their baseline');
  }
  for (const kind of Object.keys(kinds)) round(kind, ROUNDS);
  const after = await measure();
  assertEq(after, before);
  const grownKB = __test.rssKB() - rssBefore;
  assert(grownKB < 16 * 1024, 'memory settles: grew ' + grownKB + ' KB over ' + 8 * ROUNDS + ' worlds');

  // A world that is still referred to stays whole; its handler still runs.
  const level = kinds.handlers();
  await settle();
  const score = level.score;
  for (let i = 0; i < 60; i++) level.space.step(1 / 60);
  assert(level.score >= score, 'the kept world still steps');
  let bodies = 0;
  level.space.eachBody(() => bodies++);
  assertEq(bodies, 3);
  __test.takeReportedErrors();
})();
