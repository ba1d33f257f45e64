// Curve actions, sequences, spawns, easing, repetition and speed, run frame by
// frame on nodes of a running scene (the runner steps 1/60 s per frame).
const P = (x, y) => ({ x: x, y: y });
// A Bezier whose control points lie on the line moves at constant speed.
const line = (dx, dy) => [P(dx / 3, dy / 3), P(2 * dx / 3, 2 * dy / 3), P(dx, dy)];
const move = (d, dx, dy) => cc.BezierBy.create(d, line(dx, dy));
function near(p, x, y, eps, msg) {
  assertClose(p.x, x, eps || 1e-3);
  assertClose(p.y, y, eps || 1e-3);
}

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

  // A sequence of two half-second moves: right place after the right number of frames.
  {
    const n = node();
    n.runAction(cc.Sequence.create(move(0.5, 60, 0), move(0.5, 0, 30)));
    await runFrames(1);  // the first step starts the sequence at time 0
    near(n.getPosition(), 0, 0);
    await runFrames(15);
    near(n.getPosition(), 30, 0);
    await runFrames(15);
    near(n.getPosition(), 60, 0);
    await runFrames(15);
    near(n.getPosition(), 60, 15);
    await runFrames(14);
    assertEq(n.getNumberOfRunningActions(), 1, 'one frame before the end');
    await runFrames(1);
    near(n.getPosition(), 60, 30);
    assertEq(n.getNumberOfRunningActions(), 0, 'done and removed');
    await runFrames(5);
    near(n.getPosition(), 60, 30);
  }

  // Array form and list form build the same sequence; spawns run side by side.
  {
    const a = node(), b = node(), c = node();
    a.runAction(cc.Sequence.create([move(0.25, 10, 0), {}, 5, move(0.25, 0, 10)]));
    b.runAction(cc.Sequence.create(move(0.25, 10, 0), move(0.25, 0, 10)));
    c.runAction(cc.Spawn.create([move(0.5, 10, 0), move(0.25, 0, 20)]));
    await runFrames(16);
    near(a.getPosition(), 10, 0);
    near(b.getPosition(), 10, 0);
    near(c.getPosition(), 5, 20);
    await runFrames(20);
    near(a.getPosition(), 10, 10);
    near(b.getPosition(), 10, 10);
    near(c.getPosition(), 10, 20);
    // Nested sequences and spawns.
    const d = node();
    d.runAction(cc.Sequence.create(cc.Spawn.create(move(0.25, 4, 0), move(0.25, 0, 4)),
                                   cc.Sequence.create([move(0.25, 4, 0)])));
    await runFrames(40);
    near(d.getPosition(), 8, 4);
  }

  // Sequence and spawn errors.
  assertThrows(() => cc.Sequence.create(), 'wrong number of arguments');
  assertThrows(() => cc.Spawn.create(), 'wrong number of arguments');
  assertThrows(() => cc.Sequence.create(5), 'Invalid Native Object');
  assertThrows(() => cc.Sequence.create(move(1, 1, 1), {}), 'Invalid Native Object');
  assertThrows(() => cc.Spawn.create(move(1, 1, 1), new cc.Node()), 'Invalid Native Object');
  assertEq(cc.Sequence.create([]), null);
  assertEq(cc.Sequence.create([{}, 3]), null);
  assert(cc.Sequence.create([move(1, 1, 1)]) instanceof cc.Sequence);
  assert(cc.Spawn.create(move(1, 1, 1), move(2, 1, 1)) instanceof cc.Spawn);

  // Bezier curves: By is relative, To ends where it is told; points past the third are ignored.
  {
    const by = node(), to = node();
    by.setPosition(100, 100);
    to.setPosition(100, 100);
    by.runAction(cc.BezierBy.create(0.5, [P(0, 50), P(50, 50), P(50, 0), P(999, 999)]));
    to.runAction(cc.BezierTo.create(0.5, [P(0, 50), P(50, 50), P(50, 0)]));
    await runFrames(16);
    // Half way along the curve: 1/8 a + 3/8 b + 3/8 c + 1/8 d.
    near(by.getPosition(), 100 + 25, 100 + 37.5);
    await runFrames(20);
    near(by.getPosition(), 150, 100);
    near(to.getPosition(), 50, 0);
  }
  assertThrows(() => cc.BezierBy.create(1), 'wrong number of arguments: 1, was expecting 2');
  assertThrows(() => cc.BezierTo.create(1, [P(0, 0), P(1, 1)]), 'Error processing arguments');
  assertThrows(() => cc.BezierTo.create(1, 'x'), 'Error processing arguments');
  assertThrows(() => cc.BezierBy.create({ valueOf() { throw new Error('duration'); } }, line(1, 1)), 'duration');
  {
    const b = cc.BezierBy.create(1, line(1, 1));
    assertEq(b.initWithDuration(2, line(3, 3)), true);
    assertThrows(() => b.initWithDuration(2), 'js_cocos2dx_BezierTo_initWithDuration : wrong number of arguments: 1, was expecting 2');
    assertThrows(() => b.initWithDuration(2, [P(1, 1)]), 'js_cocos2dx_Bezier_initWithDuration : Error processing arguments');
    assertThrows(() => cc.BezierBy.prototype.initWithDuration.call({}, 1, line(1, 1)),
                 'js_cocos2dx_Bezier_initWithDuration : Invalid Native Object');
    assertThrows(() => cc.BezierTo.prototype.initWithDuration.call(new cc.Node(), 1, line(1, 1)),
                 'js_cocos2dx_Bezier_initWithDuration : Invalid Native Object');
  }

  // Splines pass through their control points; By is relative to the start.
  {
    const pts = [P(0, 0), P(10, 0), P(10, 10), P(0, 10)];
    const c = node(), r = node(), k = node(), one = node(), none = node();
    r.setPosition(5, 5);
    c.runAction(cc.CardinalSplineTo.create(0.5, pts, 0));
    r.runAction(cc.CatmullRomBy.create(0.5, pts));
    k.runAction(cc.CatmullRomTo.create(0.6, pts));
    one.runAction(cc.CardinalSplineTo.create(0.1, [P(7, 8)], 0.5));
    none.setPosition(3, 3);
    none.runAction(cc.CatmullRomTo.create(0.1, []));
    await runFrames(13);
    // At a third of the time the Catmull-Rom passes the second point.
    near(k.getPosition(), 10, 0, 1e-2);
    await runFrames(30);
    near(c.getPosition(), 0, 10);
    near(r.getPosition(), 5, 15);
    near(k.getPosition(), 0, 10);
    near(one.getPosition(), 7, 8);
    near(none.getPosition(), 3, 3);
  }
  assertThrows(() => cc.CardinalSplineBy.create(1, [P(0, 0)]), 'wrong number of arguments: 2, was expecting 3');
  assertEq(cc.CardinalSplineBy.create.length, 2);
  assertThrows(() => cc.CardinalSplineTo.create(1, [5], 0.5), 'Error processing arguments');
  assertThrows(() => cc.CatmullRomBy.create(1, 'x'), 'Error processing arguments');
  assertThrows(() => cc.CatmullRomTo.create(1), 'wrong number of arguments: 1, was expecting 2');
  {
    const s = cc.CardinalSplineTo.create(1, [P(0, 0)], 0);
    assertEq(s.initWithDuration(2, [P(1, 1), P(2, 2)], 0.3), true);
    assertThrows(() => s.initWithDuration(2, [P(1, 1)]),
                 'js_cocos2dx_CardinalSplineTo_initWithDuration : wrong number of arguments: 2, was expecting 3');
    assertThrows(() => s.initWithDuration(2, null, 1),
                 'js_cocos2dx_CardinalSplineTo_initWithDuration : Error processing arguments');
    const r = cc.CatmullRomTo.create(1, [P(0, 0)]);
    assertEq(r.initWithDuration(1, [P(3, 3)]), true);
    assertThrows(() => r.initWithDuration(1), 'js_cocos2dx_CatmullRom_initWithDuration : wrong number of arguments: 1, was expecting 2');
    assertThrows(() => r.initWithDuration(1, 7), 'js_cocos2dx_CatmullRom_initWithDuration : Error processing arguments');
    assertThrows(() => cc.CatmullRomBy.prototype.initWithDuration.call({}, 1, []),
                 'js_cocos2dx_CatmullRom_initWithDuration : Invalid Native Object');
  }

  // easing: the script object moves to the outermost easing and the curve shows.
  {
    const roots = () => __test.rootNames()['cocos2d::EaseAction'] || 0;
    const before = roots();
    const d = move(0.5, 60, 0);
    assert(d.easing({ tag: 0, param: 2 }) === d, 'easing returns this');
    assert(d instanceof cc.BezierBy, 'the script object keeps its prototype');
    assertEq(roots(), before + 1, 'rooted as an easing');
    const n = node();
    n.runAction(d);
    await runFrames(16);
    near(n.getPosition(), 60 * 0.25, 0);  // ease-in, rate 2, at half time
    await runFrames(20);
    near(n.getPosition(), 60, 0);

    const e = move(0.5, 60, 0);
    e.easing({ tag: 0, param: 2 }, { tag: 12 });
    const m = node();
    m.runAction(e);
    await runFrames(16);
    // Bounce-in around ease-in: the bounce curve first, then the square.
    const t = 0.5, u = 1 - t;
    let b = 7.5625 * u * u;
    if (u >= 1 / 2.75) { const v = u - 1.5 / 2.75; b = 7.5625 * v * v + 0.75; }
    if (u >= 2 / 2.75) { const v = u - 2.25 / 2.75; b = 7.5625 * v * v + 0.9375; }
    const inner = 1 - b;
    near(m.getPosition(), 60 * inner * inner, 0, 1e-2);

    // Descriptors that match no easing leave the action as it is; a missing rate fails.
    const f = move(0.5, 60, 0);
    assert(f.easing({ tag: 34 }, 5, { tag: 2.5, param: 2 }, null, { tag: 'x' }) === f);
    assertThrows(() => f.easing({ tag: 0 }), 'js_cocos2dx_ActionInterval_easing : Invalid action: At least one action was expecting parameter');
    assertThrows(() => f.easing({ tag: 1, param: 'nope' }), 'Invalid action');
    const g = node();
    g.runAction(f);
    await runFrames(16);
    near(g.getPosition(), 30, 0);  // still linear
    // Every tag of the table makes an easing that ends where the action ends.
    const all = [];
    for (let tag = 0; tag <= 33; ++tag) {
      const a = move(0.25, 10, 10);
      a.easing({ tag: tag, param: 2, param2: 0.2, param3: 0.8, param4: 1 });
      const x = node();
      x.runAction(a);
      all.push(x);
    }
    await runFrames(20);
    for (const x of all) near(x.getPosition(), 10, 10, 1e-2);
    assertThrows(() => cc.ActionInterval.prototype.easing.call({}, { tag: 3 }),
                 'js_cocos2dx_ActionInterval_easing : Invalid Native Object');
    assertThrows(() => cc.ActionInterval.prototype.easing.call(new cc.Node(), { tag: 3 }),
                 'js_cocos2dx_ActionInterval_easing : Invalid Native Object');
  }

  // repeat, repeatForever and _speed.
  {
    const r = move(0.25, 10, 0);
    assert(r.repeat(2.9) === r);
    const n = node();
    n.runAction(r);
    await runFrames(40);
    near(n.getPosition(), 20, 0);
    assertEq(n.getNumberOfRunningActions(), 0);

    const bad = move(0.25, 10, 0);
    for (const times of [0, -1, 2147483648, NaN, 'x']) {
      assertThrows(() => bad.repeat(times), 'js_cocos2dx_ActionInterval_repeat : Repeat times must be greater than 0');
    }
    assertThrows(() => bad.repeat(), 'js_cocos2dx_ActionInterval_repeat : wrong number of arguments: 0, was expecting 1');
    assertThrows(() => bad.repeat({ valueOf() { throw new Error('times'); } }), 'times');
    // The failed calls left the action paired with its own native.
    const b = node();
    b.runAction(bad);
    await runFrames(20);
    near(b.getPosition(), 10, 0);

    const forever = move(0.25, 10, 0);
    assert(forever.repeatForever() === forever);
    assertThrows(() => forever.repeatForever(1), 'js_cocos2dx_ActionInterval_repeatForever : wrong number of arguments: 1, was expecting 0');
    const f = node();
    f.runAction(forever);
    await runFrames(61);
    near(f.getPosition(), 40, 0, 0.5);
    assertEq(f.getNumberOfRunningActions(), 1, 'never done');
    f.stopAllActions();

    const fast = move(0.5, 30, 0);
    assert(fast._speed(2) === fast);
    const s = node();
    s.runAction(fast);
    await runFrames(8);
    near(s.getPosition(), 30 * 14 / 30, 0);
    await runFrames(10);
    near(s.getPosition(), 30, 0);
    assertEq(s.getNumberOfRunningActions(), 0);
    for (const v of [-0.5, NaN]) {
      assertThrows(() => move(1, 1, 1)._speed(v), 'js_cocos2dx_ActionInterval_speed : Speed must not be negative');
    }
    assertThrows(() => move(1, 1, 1)._speed(), 'js_cocos2dx_ActionInterval_speed : wrong number of arguments: 0, was expecting 1');
    const still = move(0.25, 10, 0);
    still._speed(0);
    const z = node();
    z.runAction(still);
    await runFrames(20);
    near(z.getPosition(), 0, 0);
    z.stopAllActions();

    // Wrappers compose: a repeated, eased, sped-up move.
    const c = move(0.25, 10, 0);
    c.easing({ tag: 31 }).repeat(2)._speed(2);
    const cn = node();
    cn.runAction(c);
    await runFrames(20);
    near(cn.getPosition(), 20, 0);
  }

  // References a script took move with the script object, and a collection
  // keeps a re-paired action that something holds.
  {
    const k = move(0.25, 10, 0);
    k.retain();
    k.easing({ tag: 3 });
    k.repeat(2);
    __test.gc();
    await runFrames(2);
    const n = node();
    n.runAction(k);
    k.release();
    await runFrames(40);
    near(n.getPosition(), 20, 0);
  }
})();
