// Studio links a script sets to objects that then die, and links re-pointed
// while their holder runs: a timeline and its frames keep their node, a
// frame forgets its timeline and a timeline its action when those go; a
// tween, display manager, skin or collider detector pointed at a bone that
// dies reads null and poses nothing; the bone tree refuses a ring at any
// depth, and removing a long chain of bones recursively does not exhaust the
// native stack.
const pt = (x, y) => ({ x, y });

async function collect() {
  __test.gc();
  await runFrames(2);
  __test.gc();
}

(async function () {
  const scene = new cc.Scene();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  // --- timeline and frame links to objects that die
  // A timeline or frame is kept by a paused action a node runs (scripts
  // cannot retain them); the target is made in a closure and lives only
  // through the link, so it dies with the frame's autorelease pool unless
  // the link owns it.
  function carrier() {
    const node = new cc.Node();
    scene.addChild(node);
    const action = ccs.ActionTimeline.create();
    action.setDuration(10);
    node.runAction(action);
    const t = ccs.Timeline.create();
    action.addTimeline(t);
    return { node, action, t };
  }
  function frameIn(t, Kind, set) {
    const f = Kind.create();
    f.setFrameIndex(0);
    set(f);
    t.addFrame(f);
    return f;
  }
  const linkRows = [
    ['Timeline.setNode keeps the node', (c) => {
      frameIn(c.t, ccs.PositionFrame, (f) => f.setPosition(pt(7, 8)));
      (function () { c.t.setNode(new cc.Node()); })();
    }, (c) => {
      c.t.gotoFrame(0);
      const node = c.t.getNode();
      assert(node instanceof cc.Node && node !== c.node, 'the timeline still has its node');
      assertEq(node.getPosition(), pt(7, 8), 'and its frame moved it');
    }],
    ['Frame.setNode keeps the node', (c) => {
      c.f = frameIn(c.t, ccs.RotationFrame, (f) => f.setRotation(30));
      (function () { c.f.setNode(new cc.Node()); })();
    }, (c) => {
      c.t.gotoFrame(0);
      assertEq(c.f.getNode().getRotation(), 30, 'the frame wrote to the node it keeps');
    }],
    ['TextureFrame.setNode keeps the sprite', (c) => {
      c.f = frameIn(c.t, ccs.TextureFrame, (f) => f.setTextureName('none.png'));
      (function () { c.f.setNode(new cc.Sprite()); })();
    }, (c) => {
      c.t.gotoFrame(0);
      assert(c.f.getNode() instanceof cc.Sprite);
    }],
    ['Frame.setTimeline forgets a timeline that dies', (c) => {
      c.f = frameIn(c.t, ccs.EventFrame, (f) => f.setEvent('e'));
      (function () { c.f.setTimeline(ccs.Timeline.create()); })();
    }, (c) => {
      assertEq(c.f.getTimeline(), null, 'the dead timeline reads null');
      c.t.gotoFrame(0);
    }],
    ['Timeline.setActionTimeline forgets an action that dies', (c) => {
      frameIn(c.t, ccs.EventFrame, (f) => f.setEvent('e'));
      (function () { c.t.setActionTimeline(ccs.ActionTimeline.create()); })();
    }, (c) => {
      assertEq(c.t.getActionTimeline(), null, 'the dead action reads null');
      c.t.gotoFrame(0);
    }],
    ['a timeline pointed elsewhere keeps its link when its first action dies', (c) => {
      (function () {
        const first = ccs.ActionTimeline.create();
        first.addTimeline(c.t);
        c.t.setActionTimeline(c.action);
      })();
    }, (c) => {
      assert(c.t.getActionTimeline() === c.action, 'the link names the action that still lives');
    }],
  ];
  for (const [what, link, check] of linkRows) {
    const c = carrier();
    link(c);
    await collect();
    check(c);
    c.node.removeFromParent();
  }

  // A running timeline whose own frame-event callback re-points its node
  // (to a node that then dies), drops its timelines and the action itself.
  const reentryRows = [
    ['re-point the node', (action, t) => { t.setNode(new cc.Node()); }],
    ['re-point every frame\'s node', (action, t) => { for (const f of t.getFrames()) f.setNode(new cc.Node()); }],
    ['remove the timeline', (action, t) => { action.removeTimeline(t); }],
    ['replace the listener', (action) => { action.setFrameEventCallFunc(() => {}); }],
    ['re-point the frames\' timeline', (action, t) => { for (const f of t.getFrames()) f.setTimeline(ccs.Timeline.create()); }],
    ['stop the action and remove its node', (action, t, node) => { node.stopAllActions(); node.removeFromParent(); }],
  ];
  for (const [what, hostile] of reentryRows) {
    let calls = 0;
    (function () {
      const node = new cc.Node();
      scene.addChild(node);
      const action = ccs.ActionTimeline.create();
      action.setDuration(20);
      const t = ccs.Timeline.create();
      for (const [i, Kind] of [[0, ccs.EventFrame], [1, ccs.PositionFrame], [2, ccs.EventFrame], [4, ccs.ScaleFrame]]) {
        const f = Kind.create();
        f.setFrameIndex(i);
        if (f.setEvent) f.setEvent('e' + i);
        t.addFrame(f);
      }
      action.addTimeline(t);
      action.setFrameEventCallFunc(() => {
        calls++;
        hostile(action, t, node);
        __test.gc();
      });
      node.runAction(action);
      action.gotoFrameAndPlay(0);
    })();
    await collect();
    await runFrames(10);
    assert(calls > 0, what + ': the event was told');
  }

  // --- bone links to a bone that dies
  // The armature from a file plays a movement, so every bone's tween poses
  // its bone each frame; each row points one link of the arm bone at a bone
  // that is never added anywhere.
  const dm = ccs.ArmatureDataManager.getInstance();
  dm.addArmatureFileInfo(__test.env('LV_TEST_SOURCE_DIR') + '/js/studio/fixtures/walker.json');
  const boneRows = [
    ['Tween.init', (arm) => { arm.getTween().init(ccs.Bone.create('lost')); }, () => {}],
    ['DisplayManager.init', (arm) => { arm.getDisplayManager().init(ccs.Bone.create('lost')); }, (arm) => {
      arm.changeDisplayWithIndex(0, true);
      arm.addDisplay(new cc.Sprite(), 1);
      arm.changeDisplayWithIndex(1, true);
    }],
    ['Skin.setBone', (arm, skin) => { skin.setBone(ccs.Bone.create('lost')); }, (arm, skin) => {
      assertEq(skin.getBone(), null, 'the skin forgets the dead bone');
      skin.updateArmatureTransform();
    }],
    ['ColliderDetector.setBone', (arm, skin, detector) => { detector.setBone(ccs.Bone.create('lost')); }, (arm, skin, detector) => {
      assertEq(detector.getBone(), null, 'the detector forgets the dead bone');
    }],
  ];
  for (const [what, link, after] of boneRows) {
    const walker = ccs.Armature.create('walker');
    scene.addChild(walker);
    walker.getAnimation().playWithIndex(0);
    const arm = walker.getBone('arm');
    const skin = ccs.Skin.create();
    scene.addChild(skin);
    const detector = ccs.ColliderDetector.create();
    arm.getDisplayManager().getDecorativeDisplayByIndex(0).setColliderDetector(detector);
    (function () { link(arm, skin, detector); })();
    await collect();
    after(arm, skin, detector);
    await runFrames(3);
    walker.getAnimation().gotoAndPlay(2);
    walker.removeFromParent();
    skin.removeFromParent();
  }

  // --- the bone tree refuses a ring at any depth
  const armature = ccs.Armature.create();
  scene.addChild(armature);
  const chain = [];
  for (let i = 0; i < 100; i++) {
    const b = ccs.Bone.create('b' + i);
    armature.addBone(b, i ? 'b' + (i - 1) : '');
    chain.push(b);
  }
  const ringRows = [
    // [child index, parent index]: the parent is the child's descendant
    [0, 1], [0, 63], [0, 64], [0, 65], [0, 99], [10, 99], [50, 51],
  ];
  for (const [child, parent] of ringRows) {
    chain[parent].addChildBone(chain[child]);
    assert(chain[child].getParentBone() !== chain[parent], 'a ring through ' + (parent - child) + ' bones is refused');
    chain[child].setParentBone(chain[parent]);
    assert(chain[child].getParentBone() !== chain[parent], 'setParentBone refuses it too');
  }
  assertEq(chain[99].getParentBone(), chain[98], 'the chain is intact');
  armature.removeBone(chain[0], true);
  assertEq(armature.getBone('b99'), null, 'the whole chain left');

  // A long chain, removed recursively, and its bones posed after.
  const long = ccs.Armature.create();
  scene.addChild(long);
  let prev = '';
  for (let i = 0; i < 20000; i++) {
    long.addBone(ccs.Bone.create('c' + i), prev);
    prev = 'c' + i;
  }
  const tip = long.getBone(prev);
  long.removeBone(long.getBone('c0'), true);
  assertEq([long.getBone('c0'), tip.getParentBone()], [null, null]);
  await runFrames(2);
})();
