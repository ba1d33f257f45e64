// Fades, flips, follow, hide and jumps through their generated natives, run
// frame by frame on nodes of a running scene (1/60 s a frame; the first step
// of an action is at time 0, so an action of d seconds ends on frame 60*d+1).
(async function () {
  const director = cc.Director.getInstance();
  let host = director.getRunningScene();
  if (!host) {
    host = cc.Scene.create();
    director.runWithScene(host);
  }
  await runFrames(1);
  const node = (C) => {
    const n = new (C || cc.Node)();
    host.addChild(n);
    return n;
  };

  // --- fades: the opacity on the frames where it is due
  {
    const a = node(), b = node(), c = node(), d = node();
    a.setOpacity(0);
    a.runAction(cc.FadeIn.create(0.5));
    b.runAction(cc.FadeOut.create(0.5));
    c.setOpacity(100);
    c.runAction(cc.FadeTo.create(0.5, 200));
    d.runAction(cc.FadeTo.create(0.25, 300));  // the low byte of 300: 44
    await runFrames(16);
    assertEq(a.getOpacity(), 127, 'a fade in half-way');
    assertEq(b.getOpacity(), 127, 'a fade out half-way');
    assertEq(c.getOpacity(), 150);
    assertEq(d.getOpacity(), 44, 'the quarter-second fade is over');
    await runFrames(14);
    assert(a.getOpacity() < 255 && c.getOpacity() < 200, 'one frame before the end');
    await runFrames(1);
    assertEq([a.getOpacity(), b.getOpacity(), c.getOpacity()], [255, 0, 200]);
    assertEq(a.getNumberOfRunningActions() + b.getNumberOfRunningActions() + c.getNumberOfRunningActions(), 0);
    const e = node();
    e.runAction(cc.FadeTo.create(0.1, -1));  // -1 gives 255
    e.setOpacity(0);
    await runFrames(8);
    assertEq(e.getOpacity(), 255);

    // reverses and copies
    assert(cc.FadeIn.create(1).reverse() instanceof cc.FadeOut);
    assert(cc.FadeOut.create(1).reverse() instanceof cc.FadeIn);
    assert(cc.FadeIn.create(2).clone() instanceof cc.FadeIn);
    assertEq(cc.FadeIn.create(2).clone().getDuration(), 2);
    assertEq(cc.FadeTo.create(1, 10).reverse(), null, 'a fade to a value has no reverse');
    const fin = cc.FadeIn.create(1);
    fin.setReverseAction(cc.FadeTo.create(3, 7));
    const r = fin.reverse();
    assert(r instanceof cc.FadeTo && r.getDuration() === 3, 'the reverse set is copied');
    const fout = new cc.FadeOut();
    fout.setReverseAction(cc.FadeIn.create(1));
    const ft = new cc.FadeTo();
    assert(ft.initWithDuration(1, 20) === true);

    assertThrows(() => fin.setReverseAction(5), 'js_cocos2dx_FadeIn_setReverseAction : Error processing arguments');
    assertThrows(() => fin.setReverseAction({}), /^Invalid Native Object$/);
    assertThrows(() => fin.setReverseAction(cc.Hide.create()), 'js_cocos2dx_FadeIn_setReverseAction : Error processing arguments');
    assertThrows(() => cc.FadeOut.prototype.setReverseAction.call(fin, ft), 'js_cocos2dx_FadeOut_setReverseAction : Invalid Native Object');
    assertThrows(() => cc.FadeTo.create(1), /^js_cocos2dx_FadeTo_create : wrong number of arguments$/);
    assertThrows(() => cc.FadeTo.create(1, NaN), 'js_cocos2dx_FadeTo_create : Error processing arguments');
    assertThrows(() => ft.initWithDuration(1), 'js_cocos2dx_FadeTo_initWithDuration : wrong number of arguments: 1, was expecting 2');
  }

  // --- blinks are in the action classes' test; hide, and flips on a sprite
  {
    const n = node();
    n.runAction(cc.Hide.create());
    await runFrames(1);
    assertEq(n.isVisible(), false);
    assertEq(n.getNumberOfRunningActions(), 0, 'an instant action is done at once');
    const show = cc.Hide.create().reverse();
    assert(show instanceof cc.Show);
    n.runAction(show);
    await runFrames(1);
    assertEq(n.isVisible(), true);
    assert(cc.Hide.create().clone() instanceof cc.Hide);
    assertThrows(() => cc.Hide.create(1), /^js_cocos2dx_Hide_create : wrong number of arguments$/);

    // Flips change a sprite; a plain node has nothing to flip.
    const s = node(cc.Sprite);
    s.runAction(cc.FlipX.create(true));
    s.runAction(cc.FlipY.create(1));
    node().runAction(cc.FlipX.create(true));
    await runFrames(1);
    assertEq(__actions.flipped(s), [true, true]);
    const probe = new cc.Sprite();
    const fx = cc.FlipX.create(true), fy = cc.FlipY.create(false);
    assert(fx.reverse() instanceof cc.FlipX && fy.clone() instanceof cc.FlipY);
    const fl = new cc.FlipX();
    assert(fl.initWithFlipX('') === true);
    assert(new cc.FlipY().initWithFlipY(NaN) === true);
    assertThrows(() => cc.FlipX.create(), /^js_cocos2dx_FlipX_create : wrong number of arguments$/);
    assertThrows(() => fl.initWithFlipX(), 'js_cocos2dx_FlipX_initWithFlipX : wrong number of arguments: 0, was expecting 1');
    // The reverse of a flip undoes it.
    host.addChild(probe);
    probe.runAction(cc.Sequence.create(fx, cc.DelayTime.create(0.1), fx.reverse()));
    await runFrames(2);
    assertEq(__actions.flipped(probe), [true, false]);
    await runFrames(8);
    assertEq(__actions.flipped(probe), [false, false]);
  }

  // --- jumps: arcs of the given height, ending at the destination
  {
    const a = node(), b = node();
    b.setPosition(10, 10);
    a.runAction(cc.JumpBy.create(1, { x: 60, y: 0 }, 50, 2));
    b.runAction(cc.JumpTo.create(0.5, { x: 40, y: 10 }, 20, 1));
    const heights = [];
    for (let f = 0; f < 4; ++f) {
      await runFrames(f === 0 ? 16 : 15);
      heights.push(Math.round(a.getPosition().y * 1000) / 1000);
    }
    // At 1/4, 2/4, 3/4 and 4/4 of the time: the top of a jump, the ground,
    // the top, the ground.
    assertEq(heights, [50, 0, 50, 0]);
    assertClose(a.getPosition().x, 60, 1e-3);
    assertEq(a.getNumberOfRunningActions(), 0, 'the jump is over on frame 61');
    const p = b.getPosition();
    assertClose(p.x, 40, 1e-3);
    assertClose(p.y, 10, 1e-3);
    // Half-way through a single jump it is at its height above the line.
    const c = node();
    c.runAction(cc.JumpTo.create(0.5, { x: 30, y: 30 }, 20, 1));
    await runFrames(16);
    assertClose(c.getPosition().x, 15, 1e-3);
    assertClose(c.getPosition().y, 35, 1e-3);
    // A jump made with new and initialised.
    const j = new cc.JumpBy();
    assert(j.initWithDuration(0.25, { x: 10, y: 5 }, 4, 3) === true);
    const d = node();
    d.runAction(j);
    await runFrames(16);
    assertClose(d.getPosition().x, 10, 1e-3);
    assertClose(d.getPosition().y, 5, 1e-3);
    const back = cc.JumpBy.create(1, { x: 6, y: 2 }, 1, 1).reverse();
    assert(back instanceof cc.JumpBy);
    assertEq(cc.JumpTo.create(1, { x: 6, y: 2 }, 1, 1).reverse(), null, 'a jump to a place has no reverse');
    assert(cc.JumpTo.create(1, { x: 6, y: 2 }, 1, 1).clone() instanceof cc.JumpTo);
    let seen;
    cc.JumpTo.prototype._ctor = function () { seen = Array.prototype.slice.call(arguments); };
    const jt = new cc.JumpTo(1, { x: 1, y: 1 }, 2, 3);
    delete cc.JumpTo.prototype._ctor;
    assertEq(seen.length, 4);
    assertEq(jt.getDuration(), 0, 'constructed uninitialised');
    assertThrows(() => cc.JumpBy.create(1, { x: 1, y: 1 }, 2), /^js_cocos2dx_JumpBy_create : wrong number of arguments$/);
    assertThrows(() => cc.JumpBy.create(1, 5, 2, 3), 'js_cocos2dx_JumpBy_create : Error processing arguments');
    assertThrows(() => cc.JumpTo.create(1, { x: 1, y: 1 }, 2, NaN), 'js_cocos2dx_JumpTo_create : Error processing arguments');
    assertThrows(() => jt.initWithDuration(1, { x: 1, y: 1 }, 2), 'js_cocos2dx_JumpTo_initWithDuration : wrong number of arguments: 3, was expecting 4');
    assertThrows(() => cc.JumpTo.prototype.initWithDuration.call(j, 1, { x: 1, y: 1 }, 2, 1),
                 'js_cocos2dx_JumpTo_initWithDuration : Invalid Native Object');
  }

  // --- follow: the layer moves so that the followed node stays in the middle
  {
    const win = director.getWinSize();
    const layer = node();
    const hero = new cc.Node();
    layer.addChild(hero);
    hero.setPosition(100, 50);
    const f = cc.Follow.create(hero);
    assertEq(f.isBoundarySet(), false, 'one argument: no boundary');
    layer.runAction(f);
    await runFrames(1);
    assertClose(layer.getPosition().x, win.width / 2 - 100, 1e-3);
    assertClose(layer.getPosition().y, win.height / 2 - 50, 1e-3);
    hero.setPosition(300, 200);
    await runFrames(1);
    assertClose(layer.getPosition().x, win.width / 2 - 300, 1e-3);
    assertClose(layer.getPosition().y, win.height / 2 - 200, 1e-3);
    // Done once the followed node leaves the running scene.
    hero.removeFromParent();
    await runFrames(2);
    assertEq(layer.getNumberOfRunningActions(), 0);

    // Within a world rectangle the layer never shows what lies beyond it.
    const world = node();
    const walker = new cc.Node();
    world.addChild(walker);
    walker.setPosition(0, 0);
    const bounded = cc.Follow.create(walker, { x: 0, y: 0, width: win.width * 2, height: win.height * 2 });
    assert(bounded.isBoundarySet() === true);
    world.runAction(bounded);
    await runFrames(1);
    assertEq([world.getPosition().x, world.getPosition().y], [0, 0], 'at the corner the world stays put');
    walker.setPosition(win.width, win.height);
    await runFrames(1);
    assertClose(world.getPosition().x, -win.width / 2, 1e-3);
    walker.setPosition(win.width * 5, win.height * 5);
    await runFrames(1);
    assertClose(world.getPosition().x, -win.width, 1e-3);
    assertClose(world.getPosition().y, -win.height, 1e-3);
    bounded.setBoundarySet(false);
    assertEq(bounded.isBoundarySet(), false);
    world.stopAllActions();

    const g = new cc.Follow();
    assert(g.initWithTarget(walker) === true);
    assert(g.initWithTarget(walker, { x: 0, y: 0, width: 960, height: 640 }) === true);
    assert(g.isBoundarySet());
    assert(cc.Follow.create(walker).clone() instanceof cc.Follow);
    assertThrows(() => cc.Follow.create(walker, { x: 0, y: 0, width: 1, height: 1 }, 3),
                 /^js_cocos2dx_Follow_create : wrong number of arguments$/);
    assertThrows(() => cc.Follow.create(), /^js_cocos2dx_Follow_create : wrong number of arguments$/);
    assertThrows(() => cc.Follow.create(5, { x: 0, y: 0, width: 1, height: 1 }), 'js_cocos2dx_Follow_create : Error processing arguments');
    assertThrows(() => cc.Follow.create({}, 5), /^Invalid Native Object$/);
    assertThrows(() => g.initWithTarget(5), 'js_cocos2dx_Follow_initWithTarget : Error processing arguments');
    assertThrows(() => g.initWithTarget(), 'js_cocos2dx_Follow_initWithTarget : wrong number of arguments: 0, was expecting 1');
    assertThrows(() => g.initWithTarget(walker, {}, 1), 'js_cocos2dx_Follow_initWithTarget : wrong number of arguments: 3, was expecting 1');
  }

  // --- cc.FiniteTimeAction
  {
    assertThrows(() => new cc.FiniteTimeAction(), 'Constructor for the requested class is not available');
    const h = cc.Hide.create();
    assertEq(h.getDuration(), 0);
    h.setDuration('x');
    assert(Number.isNaN(h.getDuration()));
    assertThrows(() => h.setDuration(), 'js_cocos2dx_FiniteTimeAction_setDuration : wrong number of arguments: 0, was expecting 1');
  }
})();
