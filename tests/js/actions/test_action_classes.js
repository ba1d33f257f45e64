// The action classes and the action manager through their generated natives:
// the base methods on concrete actions, the camera, tween, blink, delay and
// call-back actions, copies and reverses, the manager's pause, resume, tags
// and removal (also from inside a running step), and the rows whose shapes
// or conversions are their own.
const P = (x, y) => ({ x: x, y: y });
const line = (d, dx) => cc.BezierBy.create(d, [P(dx / 3, 0), P(2 * dx / 3, 0), P(dx, 0)]);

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
  const am = director.getActionManager();

  // --- cc.Action and cc.FiniteTimeAction on a concrete action
  {
    const d = cc.DelayTime.create(2);
    assertEq(d.getTag(), -1);
    d.setTag(7);
    assertEq(d.getTag(), 7);
    assertEq(d.getDuration(), 2);
    d.setDuration(3);
    assertEq(d.getDuration(), 3);
    d.setDuration('not a number');
    assert(Number.isNaN(d.getDuration()), 'a float takes NaN');
    assertEq(d.getTarget(), null);
    assertEq(d.getOriginalTarget(), null);
    assert(d.isDone() === false || d.isDone() === true);

    const n = node();
    const a = line(1, 100);
    a.startWithTarget(n);
    assert(a.getTarget() === n && a.getOriginalTarget() === n, 'started on the node');
    a.step(0);   // the first step is time 0
    a.step(0.5);
    assertClose(n.getPosition().x, 50, 1e-3);
    assertClose(a.getElapsed(), 0.5, 1e-6);
    assert(!a.isDone());
    a.step(0.5);
    assert(a.isDone(), 'done at its duration');
    a.update(0.25);  // update places the action at a fraction directly
    assertClose(n.getPosition().x, 25, 1e-3);
    a.stop();
    assertEq(a.getTarget(), null, 'stop clears the target');
    const other = node();
    a.setTarget(other);
    a.setOriginalTarget(other);
    assert(a.getTarget() === other && a.getOriginalTarget() === other);
    assertThrows(() => a.setTarget(null), 'js_cocos2dx_Action_setTarget : Error processing arguments');
    assertThrows(() => a.setTarget({}), /^Invalid Native Object$/);
    assertThrows(() => a.setTarget(cc.DelayTime.create(1)), 'js_cocos2dx_Action_setTarget : Error processing arguments');
    assertThrows(() => a.setTag(NaN), 'js_cocos2dx_Action_setTag : Error processing arguments');
    a.setTag(2.9);
    assertEq(a.getTag(), 2);
    assertThrows(() => a.setTag(), 'js_cocos2dx_Action_setTag : wrong number of arguments: 0, was expecting 1');
    assertThrows(() => cc.Action.prototype.setTag.call({}, 1), 'js_cocos2dx_Action_setTag : Invalid Native Object');
    assertThrows(() => cc.Action.prototype.getTag.call(new cc.Node()), 'js_cocos2dx_Action_getTag : Invalid Native Object');
    assertThrows(() => cc.Action.prototype.getTag.call(undefined, 1, 2), 'js_cocos2dx_Action_getTag : Invalid Native Object');
    assertThrows(() => cc.FiniteTimeAction.prototype.getDuration.call(cc.Follow.create(n)),
                 'js_cocos2dx_FiniteTimeAction_getDuration : Invalid Native Object');
  }

  // --- clone and reverse give objects of the action's own class, paired once
  {
    const b = cc.Blink.create(1, 3);
    const c = b.clone();
    assert(c instanceof cc.Blink && c !== b, 'a copy is a new blink');
    assertEq(c.getDuration(), 1);
    assert(b.reverse() instanceof cc.Blink);
    assert(cc.DelayTime.create(1).reverse() instanceof cc.DelayTime);
    assert(cc.CallFunc.create(function () {}).clone() instanceof cc.CallFunc);
    const cam = new cc.ActionCamera();
    cam.setEye(1, 2, 3);
    const camCopy = cam.clone();
    assert(camCopy instanceof cc.ActionCamera);
    assertEq(camCopy.getEye(), { x: 1, y: 2, z: 3 });
    const tween = cc.ActionTween.create(1, 'width', 10, 20);
    assert(tween.clone() instanceof cc.ActionTween && tween.reverse() instanceof cc.ActionTween);
  }

  // --- cc.ActionCamera: setEye by three numbers or one object
  {
    const cam = new cc.ActionCamera();
    assertEq(cam.getEye(), { x: 0, y: 0, z: 1 });
    assertEq(cam.getUp(), { x: 0, y: 1, z: 0 });
    assertEq(cam.getCenter(), { x: 0, y: 0, z: 0 });
    cam.setEye(1, 2, 3);
    assertEq(cam.getEye(), { x: 1, y: 2, z: 3 });
    cam.setEye({ x: 4, y: 5, z: 6 });
    assertEq(cam.getEye(), { x: 4, y: 5, z: 6 });
    cam.setCenter({ x: 1, y: 1, z: 1 });
    cam.setUp({ x: 0, y: 0, z: 1 });
    assertEq(cam.getCenter(), { x: 1, y: 1, z: 1 });
    assertEq(cam.getUp(), { x: 0, y: 0, z: 1 });
    assertThrows(() => cam.setEye(1, 2), /^js_cocos2dx_ActionCamera_setEye : wrong number of arguments$/);
    assertThrows(() => cam.setEye(5), /^js_cocos2dx_ActionCamera_setEye : wrong number of arguments$/);
    assertThrows(() => cam.setEye({ x: 1, y: 2, z: NaN }), /^js_cocos2dx_ActionCamera_setEye : wrong number of arguments$/);
    assertThrows(() => cam.setCenter(), 'js_cocos2dx_ActionCamera_setCenter : wrong number of arguments: 0, was expecting 1');
  }

  // --- cc.DelayTime: the constructor's arguments go only to _ctor
  {
    let seen;
    cc.DelayTime.prototype._ctor = function (x) { seen = x; };
    const d = new cc.DelayTime(5);
    delete cc.DelayTime.prototype._ctor;
    assertEq(seen, 5);
    assertEq(d.getDuration(), 0);
    assert(d.initWithDuration(0.5) === true);
    assertEq(d.getDuration(), 0.5);
    assertThrows(() => cc.DelayTime.create(), /^js_cocos2dx_DelayTime_create : wrong number of arguments$/);
    const n = node();
    n.runAction(cc.DelayTime.create(0.5));
    await runFrames(30);
    assertEq(n.getNumberOfRunningActions(), 1);
    await runFrames(1);
    assertEq(n.getNumberOfRunningActions(), 0, 'a delay ends on frame 31 of half a second');
  }

  // --- cc.Blink: hidden and shown in turns, visibility restored at the end
  {
    const n = node();
    n.runAction(cc.Blink.create(1, 2));  // two blinks: hidden, shown, hidden, shown, 1/4 s each
    await runFrames(1);
    const seen = [];
    for (let i = 0; i < 4; ++i) {
      await runFrames(8);
      seen.push(n.isVisible());
      await runFrames(7);
    }
    assertEq(seen, [false, true, false, true]);
    await runFrames(1);
    assertEq(n.getNumberOfRunningActions(), 0);
    assert(n.isVisible(), 'visible again after blinking');
    const hidden = node();
    hidden.setVisible(false);
    hidden.runAction(cc.Blink.create(0.25, 3));
    await runFrames(20);
    assertEq(hidden.isVisible(), false, 'an invisible node stays invisible after blinking');
    const b = new cc.Blink();
    assert(b.initWithDuration(2, 4) === true);
    assertEq(b.getDuration(), 2);
    assertThrows(() => cc.Blink.create(1), /^js_cocos2dx_Blink_create : wrong number of arguments$/);
    assertThrows(() => cc.Blink.create(1, NaN), 'js_cocos2dx_Blink_create : Error processing arguments');
    assertThrows(() => b.initWithDuration(1, 'x'), 'js_cocos2dx_Blink_initWithDuration : Error processing arguments');
  }

  // --- cc.ActionTween and cc._CallFunc
  {
    const t = cc.ActionTween.create(2, 'width', 0, 10);
    assert(t instanceof cc.ActionTween);
    assertEq(t.getDuration(), 2);
    assertThrows(() => new cc.ActionTween(), 'Constructor for the requested class is not available');
    const u = Object.create(cc.ActionTween.prototype);
    u.ctor();  // the script-side construction pairs a tween
    assert(u.initWithDuration(1, 12, 1, 2) === true, 'the key takes any value as text');
    node().runAction(t);  // a node takes no tweens: nothing changes, nothing breaks
    assertThrows(() => cc.ActionTween.create(1, 'k', 0), /^js_cocos2dx_ActionTween_create : wrong number of arguments$/);
    let calls = 0;
    const cf = cc.CallFunc.create(function () { ++calls; });
    cf.execute();
    assertEq(calls, 1, 'execute runs the callback');
    cc._CallFunc.prototype.execute.call(cf);
    assertEq(calls, 2, 'the base native reaches the CallFunc override');
    assertThrows(() => cf.execute(1), 'js_cocos2dx_CallFunc_execute : wrong number of arguments: 1, was expecting 0');
  }

  // --- cc.Animate: frames at their delays, loops, the original frame back
  {
    const frames = [new cc.SpriteFrame(), new cc.SpriteFrame(), new cc.SpriteFrame()];
    const original = new cc.SpriteFrame();
    frames.forEach((f) => f.retain());  // kept for the whole block
    const sprite = new cc.Sprite();
    host.addChild(sprite);
    const anim = __actions.animation([[frames[0], 1], [frames[1], 2], [frames[2], 1]], 0.1, 2, true);
    const animate = cc.Animate.create(anim);
    animate.retain();  // kept across the frames below until it runs
    assert(animate instanceof cc.Animate);
    assertClose(animate.getDuration(), 0.8, 1e-6);  // 4 units of 0.1 s, twice
    assert(animate.getAnimation() === anim, 'the animation comes back as its script object');
    assertThrows(() => animate.getAnimation(1), /^js_cocos2dx_Animate_getAnimation : wrong number of arguments$/);
    assertThrows(() => animate.setAnimation(), 'js_cocos2dx_Animate_setAnimation : wrong number of arguments: 0, was expecting 1');
    const swap = new cc.Animate();
    assertEq(swap.getAnimation(), null);
    assert(swap.initWithAnimation(anim) === true);
    swap.setAnimation(anim);

    // Start with a frame of its own to be restored.
    const keep = __actions.animation([[original, 1]], 0.1, 1, false);
    sprite.runAction(cc.Animate.create(keep));
    await runFrames(2);
    assert(__actions.frameOf(sprite) === original);
    sprite.runAction(animate);
    animate.release();
    const shown = [];
    for (let i = 0; i < 48; ++i) {
      await runFrames(1);
      shown.push(frames.indexOf(__actions.frameOf(sprite)));
    }
    // Frame 0 for 0.1 s, frame 1 for 0.2 s, frame 2 for 0.1 s, then again.
    const expect = [];
    for (let f = 0; f < 48; ++f) {
      const t = (f / 60) % 0.4;
      expect.push(f >= 48 ? -1 : (t < 0.1 - 1e-9 ? 0 : t < 0.3 - 1e-9 ? 1 : 2));
    }
    let mismatches = 0;
    for (let i = 0; i < 48; ++i) if (shown[i] !== expect[i]) ++mismatches;
    assert(mismatches <= 4, 'frames on schedule (within a frame at each change): ' + shown.join(','));
    await runFrames(2);
    assert(__actions.frameOf(sprite) === original, 'the original frame is back');
    assertEq(sprite.getNumberOfRunningActions(), 0);
    // (the animate is gone with its run: a fresh one of the same frames)
    const back = cc.Animate.create(__actions.animation([[frames[0], 1], [frames[1], 2], [frames[2], 1]], 0.1, 2, true)).reverse();
    assert(back instanceof cc.Animate);
    back.startWithTarget(sprite);
    back.update(0);
    assert(__actions.frameOf(sprite) === frames[2], 'the reverse starts with the last frame');
    back.stop();
    frames.forEach((f) => f.release());
  }

  // --- cc.CardinalSplineTo: points are no script class
  {
    const s = cc.CardinalSplineTo.create(1, [P(0, 0), P(10, 10)], 0.5);
    assertEq(s.getPoints(), null);
    assertEq(s.updatePosition(P(3, 4)), undefined);
    assertThrows(() => s.updatePosition(5), 'js_cocos2dx_CardinalSplineTo_updatePosition : Error processing arguments');
  }

  // --- cc.ActionInterval and cc.ActionEase bases
  {
    const a = cc.DelayTime.create(1);
    assertEq(a.getAmplitudeRate(), 1);
    a.setAmplitudeRate(0.5);
    assertEq(a.getAmplitudeRate(), 0.5);
    assert(a.initWithDuration(4) === true);
    assertEq(a.getDuration(), 4);
    const e = new cc.EaseSineIn();
    assertEq(e.getInnerAction(), null);
    assert(e.initWithAction(a) === true);
    assert(e.getInnerAction() === a);
    assertEq(e.getDuration(), 4);
    assertThrows(() => e.initWithAction(null), 'js_cocos2dx_ActionEase_initWithAction : Error processing arguments');
    for (const C of [cc.Action, cc.ActionInterval, cc.FiniteTimeAction]) {
      assertThrows(() => new C(), 'Constructor for the requested class is not available');
    }
  }

  // --- cc.ActionManager: tags, counts, pause and resume
  {
    const n = node(), m = node();
    const a = line(1, 100), b = line(1, 100), c = cc.DelayTime.create(1);
    a.setTag(1); b.setTag(2); c.setTag(2);
    // A non-empty string is true: the target is added paused; the flag
    // counts when a target gets its first action.
    am.addAction(b, n, 'false');
    am.addAction(a, n, false);
    am.addAction(c, m, false);
    assertEq(am.getNumberOfRunningActionsInTarget(n), 2);
    assert(am.getActionByTag(1, n) === a && am.getActionByTag(2, n) === b && am.getActionByTag(2, m) === c);
    assertEq(am.getActionByTag(9, n), null);
    await runFrames(11);
    assertEq(n.getPosition().x, 0, 'the target was added paused, so both of its actions wait');
    am.resumeTarget(n);
    await runFrames(1);
    await runFrames(30);
    assertClose(n.getPosition().x, 100, 1e-2);  // two moves of 100 each half-way
    const paused = am.pauseAllRunningActions();
    assert(Array.isArray(paused) && paused.indexOf(n) >= 0 && paused.indexOf(m) >= 0, 'paused targets come back');
    const before = n.getPosition().x;
    await runFrames(10);
    assertEq(n.getPosition().x, before, 'nothing moves while paused');
    am.resumeTargets([n, {}, 5, null]);  // only the node: the rest has no native object
    await runFrames(1);
    assert(n.getPosition().x > before, 'the node moves again');
    assertEq(am.getNumberOfRunningActionsInTarget(m), 1);
    am.resumeTarget(m);
    am.pauseTarget(n);
    am.removeActionByTag(1, n);
    assertEq(am.getNumberOfRunningActionsInTarget(n), 1);
    assertEq(am.getActionByTag(1, n), null);
    am.removeAction(b);
    assertEq(am.getNumberOfRunningActionsInTarget(n), 0);
    const d1 = cc.DelayTime.create(5), d2 = cc.DelayTime.create(5), d3 = cc.DelayTime.create(5);
    d1.setTag(3); d2.setTag(3); d3.setTag(4);
    am.addAction(d1, m, false); am.addAction(d2, m, false); am.addAction(d3, m, false);
    am.removeAllActionsByTag(3, m);
    assertEq(am.getNumberOfRunningActionsInTarget(m), 2);
    am.removeAllActionsFromTarget(m);
    assertEq(am.getNumberOfRunningActionsInTarget(m), 0);
    am.addAction(cc.DelayTime.create(1), m, false);
    am.update(0);
    assertEq(am.getNumberOfRunningActionsInTarget(m), 1);

    // Errors of the manager's rows.
    assertThrows(() => am.addAction(cc.DelayTime.create(1), null, false),
                 'js_cocos2dx_ActionManager_addAction : Error processing arguments');
    assertThrows(() => am.addAction(cc.DelayTime.create(1), n),
                 'js_cocos2dx_ActionManager_addAction : wrong number of arguments: 2, was expecting 3');
    assertThrows(() => am.addAction({}, n, false), /^Invalid Native Object$/);
    assertThrows(() => am.addAction(n, n, false), 'js_cocos2dx_ActionManager_addAction : Error processing arguments');
    assertThrows(() => am.getActionByTag(NaN, n), 'js_cocos2dx_ActionManager_getActionByTag : Error processing arguments');
    assertThrows(() => am.resumeTargets(5), 'js_cocos2dx_ActionManager_resumeTargets : Error processing arguments');
    assertThrows(() => cc.ActionManager.prototype.update.call(n, 0), 'js_cocos2dx_ActionManager_update : Invalid Native Object');
    // A manager of one's own steps only when told.
    const own = new cc.ActionManager();
    const k = new cc.Node();
    own.addAction(line(1, 10), k, false);
    own.update(0);
    own.update(0.5);
    assertClose(k.getPosition().x, 5, 1e-3);
    own.removeAllActions();
    assertEq(own.getNumberOfRunningActionsInTarget(k), 0);
  }

  // --- removal, pause and tags from inside a running step
  {
    const n = node(), m = node();
    const later = line(1, 100);
    const victim = cc.DelayTime.create(5);
    victim.setTag(5);
    victim.retain();  // to look at it after its removal
    let calls = 0;
    // A call-back that removes a later action of its node, a tag of another
    // node and pauses its own node, all in the middle of the manager's step.
    n.runAction(cc.CallFunc.create(function () {
      ++calls;
      am.removeAction(later);
      am.removeActionByTag(5, m);
      am.pauseTarget(n);
    }));
    n.runAction(later);
    m.runAction(victim);
    await runFrames(2);
    assertEq(calls, 1);
    assertEq(am.getNumberOfRunningActionsInTarget(n), 0, 'the later action was removed before it stepped');
    assertEq(n.getPosition().x, 0);
    assertEq(am.getNumberOfRunningActionsInTarget(m), 0);
    assertEq(victim.getTarget(), null, 'a removed action was stopped');
    victim.release();
    am.resumeTarget(n);

    // Removing every action of every target from inside a step, and a
    // sequence that stops itself.
    const a = node(), b = node();
    a.runAction(cc.Sequence.create(cc.DelayTime.create(0.05), cc.CallFunc.create(function () { am.removeAllActions(); })));
    b.runAction(line(1, 100));
    b.runAction(cc.DelayTime.create(0.1).repeatForever());
    await runFrames(10);
    assertEq(am.getNumberOfRunningActionsInTarget(a), 0);
    assertEq(am.getNumberOfRunningActionsInTarget(b), 0);
    const stopped = b.getPosition().x;
    await runFrames(3);
    assertEq(b.getPosition().x, stopped, 'nothing runs after the removal');
    __test.gc();
    await runFrames(2);
  }

  // --- a call-back runs once wherever it stands in a sequence
  {
    const call = (f) => cc.CallFunc.create(f);
    // [shape, call-backs run once the action is done]
    const rows = [
      [(f) => cc.Sequence.create(call(f)), 1],
      [(f) => cc.Sequence.create(call(f), call(f)), 2],
      [(f) => cc.Sequence.create(call(f), cc.CallFunc.create(() => {})), 1],
      [(f) => cc.Sequence.create(cc.DelayTime.create(0.05), call(f)), 1],
      [(f) => cc.Sequence.create(line(0.05, 10), call(f), call(f)), 2],
      [(f) => cc.Sequence.create(call(f), line(0.05, 10), call(f)), 2],
      [(f) => cc.Sequence.create(cc.Sequence.create(call(f))), 1],
      [(f) => cc.Sequence.create(cc.Sequence.create(call(f)), cc.Sequence.create(call(f))), 2],
      [(f) => cc.Repeat.create(cc.Sequence.create(call(f)), 3), 3],
      [(f) => cc.Repeat.create(cc.Sequence.create(cc.DelayTime.create(0.02), call(f)), 3), 3],
      [(f) => cc.Spawn.create(cc.Sequence.create(call(f)), line(0.05, 10)), 1],
    ];
    const counts = rows.map(() => 0);
    rows.forEach(([shape], i) => node().runAction(shape(() => ++counts[i])));
    await runFrames(30);
    assertEq(counts, rows.map((r) => r[1]), 'call-backs run by each shape: ' + rows.map((r) => String(r[0])).join(' | '));
  }

  // An ease that swings past the end and back moves a sequence's last
  // action back with it, as it moves the action alone.
  {
    const alone = node(), inSequence = node();
    alone.runAction(cc.EaseElasticOut.create(cc.MoveBy.create(0.5, P(100, 0)), 0.3));
    inSequence.runAction(cc.EaseElasticOut.create(cc.Sequence.create(cc.MoveBy.create(0.5, P(100, 0))), 0.3));
    const xs = [];
    for (let f = 0; f < 40; f++) {
      await runFrames(1);
      assertClose(inSequence.getPosition().x, alone.getPosition().x, 1e-3);
      xs.push(alone.getPosition().x);
    }
    assert(xs.some((x) => x > 100.5) && xs.some((x, i) => i > 0 && x < xs[i - 1]), 'the ease swung past the end and back');
  }
})();
