// Fuzz of cc.PhysicsSprite and cc.PhysicsDebugNode: every method and static
// creator called with random counts and values (handles live, freed,
// destroyed, of the wrong kind, 0; spaces and bodies as objects) on paired,
// unpaired and wrong-class receivers must succeed or throw a catchable
// error. A destructive second part runs nodes in the frame loop, drawn every
// frame, while the arguments' conversions and callbacks free, destroy and
// empty their spaces, free their bodies, and remove, release and re-point
// the nodes in the middle of the call; a script drawing does the same in the
// middle of a frame. A debug node never shows a space that is gone. Run
// under a virtual X server, so that the frames are drawn.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/core/fixtures/hostile.js');
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const random = fuzzRandom(0x5EED0D06);
const pick = random.pick;
const V = (x, y) => ({ x, y });
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
__test.openView(320, 240);

// A space of each form with a floor, a ball and a box, and handles of every
// state.
function makeWorld() {
  const space = new cp.Space();
  space.setGravity(V(0, -100));
  space.addStaticShape(new cp.SegmentShape(space.getStaticBody(), V(0, 10), V(300, 10), 3));
  const ball = space.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 8, V(0, 0))));
  ball.setPos(V(60, 80));
  const ballShape = space.addShape(new cp.CircleShape(ball, 8, V(0, 0)));
  const box = space.addBody(new cp.Body(1, cp.momentForBox(1, 16, 16)));
  box.setPos(V(120, 80));
  const boxShape = space.addShape(new cp.PolyShape(box, [-8, -8, -8, 8, 8, 8, 8, -8], V(0, 0)));
  const hs = cp.spaceNew();
  const hb = cp.bodyNew(1, 1);
  cp.spaceAddBody(hs, hb);
  cp.bodySetPos(hb, V(200, 80));
  const hc = cp.circleShapeNew(hb, 6, V(0, 0));
  cp.spaceAddShape(hs, hc);
  const freed = cp.spaceNew(); cp.spaceFree(freed);
  const destroyed = cp.spaceNew(); cp.spaceDestroy(destroyed);
  const deadBody = cp.bodyNew(1, 1); cp.bodyFree(deadBody);
  return { space, ball, ballShape, box, boxShape, hs, hb, hc,
           handles: [space.getHandle(), hs, hb, ball.getHandle(), hc, freed, destroyed, deadBody, 0, -1, 2147483647] };
}
let world = makeWorld();

const instances = [cc.PhysicsDebugNode._create(world.space.getHandle()), cc.PhysicsDebugNode._create(world.hs),
                   new cc.PhysicsDebugNode(), new cc.PhysicsSprite(), cc.PhysicsSprite.create('physics/fixtures/ball.png'),
                   new cc.DrawNode(), new cc.Sprite(), new cc.Node()];
for (const n of instances) n.retain();
const plain = [0, 1, -1, NaN, Infinity, 1e10, '', 'x', '3', null, undefined, true, {}, [], V(1, 2),
               { x: 0, y: 0, width: 4, height: 4 }, 'physics/fixtures/ball.png', function () { return 1; },
               { valueOf() { throw new Error('valueOf'); } }, Object.create(cc.PhysicsDebugNode.prototype)];
function value() {
  const r = random();
  if (r < 0.35) return pick(world.handles);
  if (r < 0.5) return pick([world.space, world.ball, world.ballShape]);
  if (r < 0.7) return pick(instances);
  return pick(plain);
}

const calls = classCalls(cc, ['PhysicsSprite', 'PhysicsDebugNode']);
assert(calls.length >= 11, 'the natives are installed: ' + calls.length);
let made = 0, failed = 0;
for (let round = 0; round < 24; ++round) {
  const [m, f] = callNatives(random, calls, () => [pick(instances), pick(instances), {}, undefined, 3, cc.Node.prototype],
                             4, value);
  made += m; failed += f;
  if (round % 6 === 5) {
    __test.gc();
    world = makeWorld();
  }
}
expectMadeAndFailed(made, failed);


// The receiver's last owner let go, and the space or body freed, while the
// argument converts: the call finishes on the node it found, which dies
// after it; a handle freed meanwhile is refused.
async function ownersLetGo() {
  const scene = await runningScene();
  const rows = [
    ['_setSpace, the node removed', () => cc.PhysicsDebugNode._create(0), (n, h) => n._setSpace(h), true],
    ['_setSpace, the space freed', () => cc.PhysicsDebugNode._create(0), (n, h) => n._setSpace(h), false],
    ['_setCPBody, the sprite removed', () => new cc.PhysicsSprite(), (n, h, b) => n._setCPBody(b), true],
  ];
  const nodes = rows.map(([, make]) => {
    const n = make();
    scene.addChild(n);
    return n;
  });
  await runFrames(1);  // now only the scene holds them
  for (const [i, [what, , call, removeNode]] of rows.entries()) {
    const node = nodes[i];
    const hs = cp.spaceNew(), hb = cp.bodyNew(1, 1);
    const hostile = {
      valueOf() {
        if (removeNode) node.removeFromParent();
        else cp.spaceFree(hs);
        return what.startsWith('_setCPBody') ? hb : hs;
      },
    };
    let threw = null;
    try { call(node, hostile, hostile); } catch (e) { threw = e.message; }
    assertEq(threw, removeNode ? null : 'Error processing arguments', what);
    if (!removeNode) assertEq(node.getSpace(), 0, what + ': no space');
    if (__cpProbe.isLiveSpace(hs)) cp.spaceFree(hs);
    cp.bodyFree(hb);
  }
  assertThrows(() => cc.PhysicsDebugNode._create({ valueOf() { const h = cp.spaceNew(); cp.spaceFree(h); return h; } }),
               'Error processing arguments');
  return scene;
}

(async function () {
  const scene = await ownersLetGo();
  let victims = [];
  // What hostile code does to the physics: each act is bounded and swallows
  // its refusal (a space that a running call holds cannot be freed).
  const physicsActs = [
    () => cp.spaceFree(world.hs),
    () => cp.spaceDestroy(world.hs),
    () => world.space.removeShape(world.ballShape),
    () => { world.space.removeShape(world.boxShape); world.space.removeBody(world.box); },
    () => { cp.spaceRemoveShape(world.hs, world.hc); cp.spaceRemoveBody(world.hs, world.hb); cp.shapeFree(world.hc); cp.bodyFree(world.hb); },
    () => { world.space.step(1 / 60); cp.spaceStep(world.hs, 1 / 60); },
    () => { world = makeWorld(); __test.gc(); },
    () => pick(victims)._setSpace(pick([0, world.hs, world.space.getHandle()])),
    () => pick(victims).removeFromParent(),
    () => pick(victims).release(),
    () => __test.gc(),
  ];
  let depth = 0;
  function harm() {
    if (depth > 2) return;
    ++depth;
    try { pick(physicsActs)(); } catch (e) { /* refused or gone */ } finally { --depth; }
  }
  const nodeHostile = makeHostile(random, () => victims);
  const hostile = () => {
    const r = random();
    if (r < 0.3) return nodeHostile();
    if (r < 0.6) return { valueOf() { harm(); return pick(world.handles); } };
    if (r < 0.8) return { valueOf() { harm(); harm(); return world.space.getHandle(); }, toString() { harm(); return 'x'; } };
    return function () { harm(); return true; };
  };
  // A script drawing in the middle of every frame, before the nodes are drawn.
  const rt = cc.RenderTexture.create(32, 32);
  rt.setAutoDraw(true);
  const saboteur = new cc.GLNode();
  let frameActs = 0;
  saboteur.draw = function () { if (random() < 0.5) { ++frameActs; harm(); } };
  rt.addChild(saboteur);
  scene.addChild(rt, -1);
  scene.update = function () { if (random() < 0.3) harm(); };
  scene.scheduleUpdate();

  let failedHarmful = 0;
  for (let round = 0; round < 12; ++round) {
    world = makeWorld();
    victims = [];
    const spaces = [world.space.getHandle(), world.hs, world.space.getHandle(), 0];
    for (const h of spaces) {
      const n = cc.PhysicsDebugNode._create(h);
      scene.addChild(n);
      victims.push(n);
    }
    const held = cc.PhysicsDebugNode._create(world.hs);
    held.retain();
    victims.push(held);
    for (const b of [world.ball.getHandle(), world.hb]) {
      const s = new cc.PhysicsSprite();
      try { s._setCPBody(b); } catch (e) { /* gone already */ }
      scene.addChild(s);
      victims.push(s);
    }
    await runFrames(1);  // now only the scene and the retain hold them
    failedHarmful += callDestructive(random, calls, victims, instances, 3, hostile, value);
    await runFrames(2);
    // A debug node shows no space, or one not freed.
    for (const n of victims) {
      if (!(n instanceof cc.PhysicsDebugNode)) continue;
      let h;
      try { h = n.getSpace(); } catch (e) { continue; }  // released and gone
      assert(h === 0 || __cpProbe.isLiveSpace(h), 'round ' + round + ': a debug node shows a freed space (' + h + ')');
    }
    __test.gc();
  }
  assert(failedHarmful > 0, 'the destructive calls ran');
  assert(frameActs > 0, 'script ran in the middle of frames');
  __test.takeReportedErrors();
  scene.unscheduleUpdate();
})();
