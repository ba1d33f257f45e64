// A restart of the VM tears the physics objects down and registers `cp`
// again; spaces with members, handlers and pending callbacks go without a
// script running and without a crash, and handle-form natives keep their ids.
const phase = __test.phase;
function populate() {
  const space = new cp.Space();
  space.setGravity({x: 0, y: -100});
  space.addStaticShape(new cp.SegmentShape(space.getStaticBody(), {x: -50, y: 0}, {x: 50, y: 0}, 0));
  for (let i = 0; i < 5; i++) {
    const b = space.addBody(new cp.Body(1, 1));
    b.setPos({x: i * 3, y: 2});
    b.setUserData({i: i});
    space.addShape(new cp.CircleShape(b, 2, {x: 0, y: 0}));
  }
  space.setDefaultCollisionHandler(function () { return true; }, null, null,
                                   function () { __test.stash('ran', 'separate'); });
  for (let i = 0; i < 60; i++) space.step(1 / 60);
  space.addPostStepCallback(function () { __test.stash('ran', 'post-step'); });
  return space;
}
if (phase === 0) {
  this.keep = populate();
  const h = cp.bodyNew(1, 1);
  cp.bodySetPos(h, {x: 7, y: 8});
  __test.stash('handle', String(h));
  __restartVM();
} else if (phase < 3) {
  assertEq(__test.stash('ran') || '', '', 'no script ran during the teardown');
  const h = Number(__test.stash('handle'));
  assertEq(cp.bodyGetPos(h).x, 7, 'a handle-form body lives on across the restart');
  __test.gc();
  this.keep = populate();
  __restartVM();
} else {
  assertEq(__test.stash('ran') || '', '', 'no script ran during the teardown');
  assertEq(typeof cp.Space, 'function');
}
