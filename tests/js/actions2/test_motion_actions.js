// Movement, rotation, scale, skew, tint, visibility, progress, sequencing,
// speed and targeted actions through their generated natives, run frame by
// frame on nodes of a running scene (1/60 s a frame; the first step of an
// action is at time 0, so an action of d seconds ends on frame 60*d+1).
(async function () {
  const director = cc.Director.getInstance();
  let host = director.getRunningScene();
  if (!host) {
    host = cc.Scene.create();
    director.runWithScene(host);
  }
  await runFrames(1);
  const node = () => {
    const n = new cc.Node();
    host.addChild(n);
    return n;
  };
  const r3 = (v) => Math.round(v * 1000) / 1000 + 0;
  const pos3 = (n) => { const p = n.getPosition3D(); return [r3(p.x), r3(p.y), r3(p.z)]; };
  const col = (n) => { const c = n.getColor(); return [c.r, c.g, c.b]; };

  // --- each family reaches its end state on the frame it is due, not before
  const cases = [
    // [label, seconds, setup(node), action, read(node), end state]
    ['MoveBy 2D', 0.5, (n) => n.setPosition(10, 20), () => cc.MoveBy.create(0.5, { x: 30, y: -20 }), pos3, [40, 0, 0]],
    ['MoveBy 3D', 0.5, (n) => n.setPosition(10, 20), () => cc.MoveBy.create(0.5, { x: 1, y: 2, z: 3 }), pos3, [11, 22, 3]],
    ['MoveTo 2D', 0.25, (n) => n.setPosition(5, 5), () => cc.MoveTo.create(0.25, { x: 100, y: 50 }), pos3, [100, 50, 0]],
    ['MoveTo 3D', 0.25, () => {}, () => cc.MoveTo.create(0.25, { x: 1, y: 2, z: -7 }), pos3, [1, 2, -7]],
    ['MoveBy init', 0.5, () => {}, () => { const a = new cc.MoveBy(); assert(a.initWithDuration(0.5, { x: 6, y: 6 }) === true); return a; }, pos3, [6, 6, 0]],
    ['RotateBy angle', 0.5, (n) => n.setRotation(10), () => cc.RotateBy.create(0.5, 90), (n) => r3(n.getRotation()), 100],
    ['RotateBy x y', 0.5, () => {}, () => cc.RotateBy.create(0.5, 30, 60), (n) => [r3(n.getRotationX()), r3(n.getRotationY())], [30, 60]],
    ['RotateBy 3D', 0.5, () => {}, () => cc.RotateBy.create(0.5, { x: 10, y: 20, z: 30 }), (n) => { const r = n.getRotation3D(); return [r3(r.x), r3(r.y), r3(r.z)]; }, [10, 20, 30]],
    ['RotateTo short way', 0.5, (n) => n.setRotation(350), () => cc.RotateTo.create(0.5, 10), (n) => r3(n.getRotation()), 370],
    ['RotateTo 3D', 0.5, () => {}, () => cc.RotateTo.create(0.5, { x: 0, y: 90, z: 0 }), (n) => r3(n.getRotation3D().y), 90],
    ['RotateTo x y', 0.25, () => {}, () => cc.RotateTo.create(0.25, 45, 90), (n) => [r3(n.getRotationX()), r3(n.getRotationY())], [45, 90]],
    ['ScaleTo', 0.5, () => {}, () => cc.ScaleTo.create(0.5, 3), (n) => [r3(n.getScaleX()), r3(n.getScaleY())], [3, 3]],
    ['ScaleTo x y z', 0.5, () => {}, () => cc.ScaleTo.create(0.5, 2, 4, 6), (n) => [r3(n.getScaleX()), r3(n.getScaleY()), r3(n.getScaleZ())], [2, 4, 6]],
    ['ScaleBy', 0.5, (n) => n.setScale(2), () => cc.ScaleBy.create(0.5, 3, 0.5), (n) => [r3(n.getScaleX()), r3(n.getScaleY())], [6, 1]],
    ['SkewTo', 0.5, () => {}, () => cc.SkewTo.create(0.5, 20, -30), (n) => [r3(n.getSkewX()), r3(n.getSkewY())], [20, -30]],
    ['SkewBy', 0.5, (n) => n.setSkewX(5), () => cc.SkewBy.create(0.5, 10, 40), (n) => [r3(n.getSkewX()), r3(n.getSkewY())], [15, 40]],
    ['TintTo colour', 0.5, () => {}, () => cc.TintTo.create(0.5, { r: 255, g: 128, b: 0 }), col, [255, 128, 0]],
    ['TintTo channels', 0.5, () => {}, () => cc.TintTo.create(0.5, 300, 0, 10), col, [44, 0, 10]],
    ['TintBy', 0.5, (n) => n.setColor({ r: 100, g: 100, b: 100 }), () => cc.TintBy.create(0.5, -50, 100, 65536 + 4), col, [50, 200, 104]],
    ['Sequence', 0.5, () => {}, () => cc.Sequence.create(cc.MoveBy.create(0.25, { x: 10, y: 0 }), cc.MoveBy.create(0.25, { x: 0, y: 10 })), pos3, [10, 10, 0]],
    ['Spawn', 0.5, () => {}, () => cc.Spawn.create(cc.MoveBy.create(0.5, { x: 10, y: 0 }), cc.ScaleTo.create(0.25, 2)), (n) => [r3(n.getPositionX()), r3(n.getScale())], [10, 2]],
    ['Repeat', 0.5, () => {}, () => cc.Repeat.create(cc.MoveBy.create(0.25, { x: 10, y: 0 }), 2), pos3, [20, 0, 0]],
    ['ReverseTime', 0.5, (n) => n.setPosition(50, 0), () => cc.ReverseTime.create(cc.MoveTo.create(0.5, { x: 0, y: 0 })), pos3, [50, 0, 0]],
    ['Speed', 0.5, () => {}, () => cc.Speed.create(cc.MoveBy.create(1, { x: 20, y: 0 }), 2), pos3, [20, 0, 0]],
    ['DelayTime then Place', 0.5, () => {}, () => cc.Sequence.create(cc.DelayTime.create(0.5), cc.Place.create({ x: 7, y: 8 })), pos3, [7, 8, 0]],
  ];
  const running = cases.map(([label, seconds, setup, make, read]) => {
    const n = node();
    setup(n);
    const a = make();
    assert(a, label + ': made');
    n.runAction(a);
    return n;
  });
  const frames = (s) => Math.round(s * 60);
  for (const step of [0.25, 0.5]) {
    const already = step === 0.25 ? 0 : frames(0.25) + 1;
    await runFrames(frames(step) + 1 - already - 1);
    cases.forEach(([label, seconds, , , read, end], i) => {
      if (seconds !== step) return;
      const ReverseOrPlace = label === 'ReverseTime';
      if (!ReverseOrPlace) assert(JSON.stringify(read(running[i])) !== JSON.stringify(end), label + ': not at the end one frame early');
    });
    await runFrames(1);
    cases.forEach(([label, seconds, , , read, end], i) => {
      if (seconds !== step) return;
      assertEq(read(running[i]), end, label + ': end state on its frame');
      assertEq(running[i].getNumberOfRunningActions(), 0, label + ': done');
    });
  }

  // --- ReverseTime runs backwards: half-way it is half-way back
  {
    const n = node();
    n.runAction(cc.ReverseTime.create(cc.MoveBy.create(0.5, { x: 60, y: 0 })));
    await runFrames(16);
    assertEq(r3(n.getPositionX()), 30);
  }

  // --- visibility, removal, targeted actions
  {
    const n = node();
    n.runAction(cc.ToggleVisibility.create());
    await runFrames(1);
    assertEq(n.isVisible(), false);
    n.runAction(cc.ToggleVisibility.create());
    await runFrames(1);
    assertEq(n.isVisible(), true);
    n.setVisible(false);
    n.runAction(cc.Show.create());
    await runFrames(1);
    assertEq(n.isVisible(), true);

    const gone = node(), kept = node();
    gone.runAction(cc.RemoveSelf.create());
    kept.runAction(cc.Sequence.create(cc.DelayTime.create(0.25), cc.RemoveSelf.create(false)));
    await runFrames(1);
    const inHost = (n) => host.getChildren().indexOf(n) >= 0;
    assertEq(inHost(gone), false, 'removed on its first frame');
    assertEq(inHost(kept), true);
    await runFrames(15);
    assertEq(inHost(kept), false);

    const runner = node(), other = node();
    const targeted = cc.TargetedAction.create(other, cc.MoveBy.create(0.5, { x: 12, y: 0 }));
    assertEq(targeted.getForcedTarget(), other);
    runner.runAction(targeted);
    await runFrames(31);
    assertEq([runner.getPositionX(), r3(other.getPositionX())], [0, 12], 'the forced target moves');
    const third = node();
    const t2 = new cc.TargetedAction();
    t2.setForcedTarget(third);
    assertEq(t2.getForcedTarget(), third);
    t2.setForcedTarget(other);
    assertEq(new cc.TargetedAction().getForcedTarget(), null, 'a target never set is null');
    assert(t2.initWithTarget(third, cc.FadeOut.create(1)) === true);
    assertEq(t2.getDuration(), 1);
    // Done and dropped, a targeted action lets its forced target go (its
    // inner action held that node as the node it was started on).
    const loose = cc.Sprite.create();  // in no tree: only the action holds it
    runner.runAction(cc.TargetedAction.create(loose, cc.FadeTo.create(0.1, 0)));
    await runFrames(3);
    assert(loose.getOpacity() < 255, 'the fade runs on the forced target');
    await runFrames(10);
    assertThrows(() => loose.getOpacity(), /Invalid Native Object/, 'freed with the action');
  }

  // --- speed
  {
    const inner = cc.MoveBy.create(1, { x: 60, y: 0 });
    const speed = cc.Speed.create(inner, 1);
    assertEq(speed.getInnerAction(), inner);
    speed._setSpeed('0.5');
    assertEq(speed._getSpeed(), 0.5);
    const n = node();
    n.runAction(speed);
    await runFrames(61);
    assertEq(r3(n.getPositionX()), 30, 'half speed: half the way in the time');
    speed._setSpeed(4);
    await runFrames(9);
    assertEq(r3(n.getPositionX()), 60);
    const blank = new cc.Speed();
    assertEq(blank.getInnerAction(), null, 'an inner action never set is null');
    const spare = cc.MoveBy.create(1, { x: 1, y: 1 });
    blank.setInnerAction(spare);
    assertEq(blank.getInnerAction(), spare);
    assert(new cc.Speed().initWithAction(spare, 2) === true);
    assertThrows(() => new cc.Speed()._setSpeed(), 'js_cocos2dx_Speed_setSpeed : wrong number of arguments: 0, was expecting 1');
    assertThrows(() => cc.Speed.create(null, 2), 'js_cocos2dx_Speed_create : Error processing arguments');
    assertThrows(() => cc.Speed.create({}, 2), /^Invalid Native Object$/);
    assertThrows(() => blank.setInnerAction(null), 'js_cocos2dx_Speed_setInnerAction : Error processing arguments');
    assertThrows(() => cc.Speed.prototype.getInnerAction.call({}), 'js_cocos2dx_Speed_getInnerAction : Invalid Native Object');
  }

  // --- progress actions on a progress timer (whatever it shows)
  if (cc.ProgressTimer && cc.ProgressTimer.prototype.getPercentage && cc.ProgressTimer.create) {
    const timer = cc.ProgressTimer.create(new cc.Sprite());
    if (timer) {
      host.addChild(timer);
      timer.runAction(cc.ProgressTo.create(0.5, 80));
      await runFrames(31);
      assertEq(r3(timer.getPercentage()), 80);
      timer.runAction(cc.ProgressFromTo.create(0.25, 10, 20));
      await runFrames(16);
      assertEq(r3(timer.getPercentage()), 20);
    }
  }
  {
    // on a plain node they run to their end and leave it alone
    const n = node();
    n.runAction(cc.ProgressTo.create(0.1, 50));
    n.runAction(cc.ProgressFromTo.create(0.1, 0, 50));
    await runFrames(8);
    assertEq(n.getNumberOfRunningActions(), 0);
    assert(new cc.ProgressTo().initWithDuration(1, 5) === true);
    assert(new cc.ProgressFromTo().initWithDuration(1, 5, 6) === true);
    assertEq(cc.ProgressFromTo.create(2, 1, 2).getDuration(), 2);
  }

  // --- inner actions, copies and reverses
  {
    const rf = new cc.RepeatForever();
    assertEq(rf.getInnerAction(), null);
    const mv = cc.MoveBy.create(1, { x: 1, y: 0 });
    rf.setInnerAction(mv);
    assertEq(rf.getInnerAction(), mv);
    assert(cc.RepeatForever.create(mv).getInnerAction() === mv);
    const rep = new cc.Repeat();
    assertEq(rep.getInnerAction(), null);
    assert(rep.initWithAction(mv, 3) === true);
    assertEq(rep.getInnerAction(), mv);
    assertEq(rep.getDuration(), 3);
    assert(new cc.ReverseTime().initWithAction(mv) === true);
    assert(new cc.Sequence().initWithTwoActions(mv, cc.DelayTime.create(1)) === true);
    assert(new cc.Spawn().initWithTwoActions(mv, cc.DelayTime.create(2)) === true);
    assert(cc.RotateBy.create(1, 90).reverse() instanceof cc.RotateBy);
    assert(cc.ScaleBy.create(1, 2).reverse() instanceof cc.ScaleBy);
    assert(cc.SkewBy.create(1, 2, 3).reverse() instanceof cc.SkewBy);
    assert(cc.TintBy.create(1, 2, 3, 4).reverse() instanceof cc.TintBy);
    assert(cc.MoveTo.create(1, { x: 1, y: 2, z: 3 }).clone() instanceof cc.MoveTo);
    assert(cc.ScaleBy.create(1, 2) instanceof cc.ScaleTo);
    assert(cc.SkewBy.create(1, 2, 3) instanceof cc.SkewTo);
    assert(cc.Place.create({ x: 1, y: 2 }) instanceof cc.ActionInstant);
    assert(new cc.Place().initWithPosition({ x: 1, y: 1 }) === true);
    assert(new cc.RemoveSelf().init(false) === true);
    assert(new cc.SkewTo().initWithDuration(1, 2, 3) === true);
    assert(new cc.SkewBy().initWithDuration(1, 2, 3) === true);
    assert(new cc.TintBy().initWithDuration(1, 2, 3, 4) === true);
    assert(new cc.TintTo().initWithDuration(1, 2, 3, 4) === true);
    assert(new cc.ScaleBy().initWithDuration(1, 2) === true, 'ScaleTo\'s init on a ScaleBy');
    assert(new cc.RotateTo().initWithDuration(1, { x: 1, y: 2, z: 3 }) === true);
    assert(new cc.RotateTo().initWithDuration(1, 2, 3) === true);
    assert(new cc.RotateBy().initWithDuration(1, 2) === true);
    const orbit = cc.OrbitCamera.create(1, 10, 0, 0, 90, 0, 0);
    assert(orbit instanceof cc.OrbitCamera);
    assert(new cc.OrbitCamera().initWithDuration(1, 1, 1, 1, 1, 1, 1) === true);
    const n = node();
    n.runAction(orbit);
    await runFrames(31);
    const eye = orbit.getEye();
    assertEq([r3(eye.x), r3(eye.y), r3(eye.z)], [7.071, 0, 7.071], 'the eye an eighth round the sphere half-way');
  }

  // --- errors and telling rows
  {
    const msg = (n) => new RegExp('^js_cocos2dx_' + n + ' : wrong number of arguments$');
    const table = [
      [() => cc.MoveBy.create(2, 10), msg('MoveBy_create')],
      [() => cc.MoveBy.create(2), msg('MoveBy_create')],
      [() => new cc.MoveTo().initWithDuration(1), msg('MoveTo_initWithDuration')],
      [() => cc.ScaleTo.create(1), msg('ScaleTo_create')],
      [() => cc.ScaleTo.create(1, 2, 3, 4, 5), msg('ScaleTo_create')],
      [() => new cc.ScaleBy().initWithDuration(1), msg('ScaleTo_initWithDuration')],
      [() => new cc.RotateTo().initWithDuration(1, 90), msg('RotateTo_initWithDuration')],
      [() => cc.RotateTo.create(1), msg('RotateTo_create')],
      [() => cc.RotateBy.create(1, 2, 3, 4), msg('RotateBy_create')],
      [() => cc.RemoveSelf.create(true, 1), msg('RemoveSelf_create')],
      [() => new cc.RemoveSelf().init(), 'js_cocos2dx_RemoveSelf_init : wrong number of arguments: 0, was expecting 1'],
      [() => cc.RepeatForever.create(null), 'js_cocos2dx_RepeatForever_create : Error processing arguments'],
      [() => cc.RepeatForever.create({}), /^Invalid Native Object$/],
      [() => cc.Repeat.create(cc.DelayTime.create(1), 'x'), 'js_cocos2dx_Repeat_create : Error processing arguments'],
      [() => new cc.Sequence().initWithTwoActions(cc.DelayTime.create(1)), 'js_cocos2dx_Sequence_initWithTwoActions : wrong number of arguments: 1, was expecting 2'],
      [() => cc.Show.create(1), msg('Show_create')],
      [() => cc.OrbitCamera.create(1), msg('OrbitCamera_create')],
      [() => cc.OrbitCamera.create(1, 2, 3, 4, 5, 6, 7).sphericalRadius(1, 2, 3), 'js_cocos2dx_OrbitCamera_sphericalRadius : Error processing arguments'],
      [() => cc.OrbitCamera.create(1, 2, 3, 4, 5, 6, 7).sphericalRadius(1), 'js_cocos2dx_OrbitCamera_sphericalRadius : wrong number of arguments: 1, was expecting 3'],
      [() => cc.TintTo.create(1, 255, 128), msg('TintTo_create')],
      [() => cc.TintTo.create(1, 'x', 0, 0), msg('TintTo_create')],
      [() => cc.TintTo.create(1, 'red'), msg('TintTo_create')],
      [() => cc.TintBy.create(1, 'x', 0, 0), 'js_cocos2dx_TintBy_create : Error processing arguments'],
      [() => new cc.TintTo().initWithDuration(1, 'x', 0, 0), 'js_cocos2dx_TintTo_initWithDuration : Error processing arguments'],
      [() => new cc.TintTo().initWithDuration(1, { r: 1, g: 1, b: 1 }), 'js_cocos2dx_TintTo_initWithDuration : wrong number of arguments: 2, was expecting 4'],
      [() => cc.SkewTo.create(2, 10), msg('SkewTo_create')],
      [() => cc.SkewBy.create(2), msg('SkewBy_create')],
      [() => cc.TargetedAction.create(cc.Node.create()), msg('TargetedAction_create')],
      [() => cc.TargetedAction.create(null, cc.DelayTime.create(1)), 'js_cocos2dx_TargetedAction_create : Error processing arguments'],
      [() => cc.TargetedAction.create(cc.Node.create(), cc.DelayTime.create(1)).getForcedTarget(1), msg('TargetedAction_getForcedTarget')],
      [() => cc.TargetedAction.create(cc.Node.create(), cc.DelayTime.create(1)).setForcedTarget(null), 'js_cocos2dx_TargetedAction_setForcedTarget : Error processing arguments'],
      [() => cc.ToggleVisibility.create(1), msg('ToggleVisibility_create')],
      [() => cc.Place.create(5), 'js_cocos2dx_Place_create : Error processing arguments'],
      [() => cc.ProgressTo.create(1), msg('ProgressTo_create')],
      [() => cc.ProgressFromTo.create(1, 2), msg('ProgressFromTo_create')],
      [() => cc.ReverseTime.create(null), 'js_cocos2dx_ReverseTime_create : Error processing arguments'],
    ];
    for (const [fn, expected] of table) assertThrows(fn, expected);

    // overload choices seen through the end state
    assert(cc.MoveTo.create(1, { x: 10 }) instanceof cc.MoveTo, 'Vec2 form with y NaN');
    assert(cc.RemoveSelf.create(0) instanceof cc.RemoveSelf);
    assertEq(cc.SkewTo.create('2', 10, 0).getDuration(), 2);
    const throwing = { valueOf() { throw new Error('no number'); } };
    assertThrows(() => cc.SkewTo.create(throwing, 1, 2), /no number/);
    assertThrows(() => cc.MoveBy.create(throwing, { x: 1, y: 1 }), msg('MoveBy_create'));
    // an object angle turns in 3D (the 3D form comes first)
    const n = node();
    n.runAction(cc.RotateBy.create(0.1, { x: 0, y: 0, z: 90 }));
    await runFrames(8);
    assertEq(r3(n.getRotation3D().z), 90);
    // a number angle turns in 2D; RemoveSelf(0) keeps the node's actions
    const m = node();
    m.runAction(cc.RotateBy.create(0.1, 45));
    await runFrames(8);
    assertEq(r3(m.getRotation()), 45);
  }
})();
