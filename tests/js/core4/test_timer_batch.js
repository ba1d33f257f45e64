// Script timers that fire every frame (interval 0, no delay, repeating
// forever) run together from the frame loop; timers with an interval, a
// delay or a repeat limit fire on their own between them. What each call
// gets (dt, `this`, function), the order among timers and after the
// updates, changes an earlier callback of the same frame makes to a later
// timer, a timer made during the frame, a changed interval, failures, and a
// script that replaces what the loop relies on.
// The runner steps the director with a fixed delta of 1/60 s.
const director = cc.Director.getInstance();
const scheduler = director.getScheduler();
const DT = 1 / 60;
const REPEAT_FOREVER = 0xfffffffe;
const near = (x, y) => Math.abs(x - y) < 1e-6;

(async function () {
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(2);

  const log = [];
  const frame = async () => { log.length = 0; await runFrames(1); return log.slice(); };
  const node = (name) => { const n = new cc.Node(); n.name = name; scene.addChild(n); return n; };
  // A timer function that logs its `this` name, its tag, and a wrong dt.
  const timer = (tag) => function (dt) { log.push(this.name + tag + (near(dt, DT) ? '' : '!dt:' + dt)); };

  // --- order: after the updates, in first-scheduled order, batched and
  // one-by-one timers interleaved; one function shared by two nodes
  const [a, b, c, d, e, f, g] = ['a', 'b', 'c', 'd', 'e', 'f', 'g'].map(node);
  const shared = timer('');
  const up = node('up');
  up.update = function () { log.push('update'); };
  up.scheduleUpdate();
  a.schedule(timer('1'), 0);
  e.schedule(timer(''), 0.001);         // an interval: on its own, every frame here
  b.schedule(timer(''));                // no interval given: every frame
  f.schedule(timer(''), 0, 2);          // a repeat limit: three times
  c.schedule(shared, 0, REPEAT_FOREVER, 0);
  g.scheduleOnce(timer('once'), 0);     // once, on the next frame
  const a2 = timer('2');
  a.schedule(a2, 0);
  d.schedule(shared, 0);
  const all = ['update', 'a1', 'e', 'b', 'f', 'c', 'a2', 'd'];
  assertEq(await frame(), ['update', 'a1', 'e', 'b', 'f', 'c', 'gonce', 'a2', 'd'], 'first frame');
  assertEq(await frame(), all, 'second frame');
  assertEq(await frame(), all, 'third frame');
  assertEq(await frame(), all.filter((s) => s !== 'f'), 'the repeat limit is kept');
  for (const n of [e, f, g, up]) n.removeFromParent(true);

  // The batched ones run from the frame loop's timer loop, the others are
  // called one by one (from inside the frame's single entry).
  const stacks = {};
  const where = function () { stacks[this.name] = new Error().stack; };
  a.schedule(where, 0);
  const h = node('h');
  h.schedule(where, 0.001);
  await frame();
  assert(/tick@frame loop/.test(stacks.a), 'batched: ' + stacks.a);
  assert(!/tick@frame loop/.test(stacks.h), 'alone: ' + stacks.h);
  assert(/frame@frame loop/.test(stacks.h), 'alone, inside the frame: ' + stacks.h);
  a.unschedule(where);
  h.removeFromParent(true);
  assertEq(await frame(), ['a1', 'b', 'c', 'a2', 'd']);

  for (const n of [a, b, c, d]) n.removeFromParent(true);

  // --- changes made by an earlier timer of the same frame to a later one
  const cases = [
    // [name, what p's timer does to r, what undoes it (null: r is gone), the frame after the undo]
    ['unschedule', (r) => r.unschedule(shared), (r) => r.schedule(shared, 0), ['p', 'q', 's', 'r']],
    ['unscheduleAllCallbacks', (r) => r.unscheduleAllCallbacks(), (r) => r.schedule(shared, 0),
     ['p', 'q', 's', 'r']],
    ['pause', (r) => r.pause(), (r) => r.resume(), ['p', 'q', 'r', 's']],
    ['pauseTarget', (r) => scheduler.pauseTarget(r), (r) => scheduler.resumeTarget(r), ['p', 'q', 'r', 's']],
    // A longer interval holds at once; back to 0 the timer fires in its place.
    ['interval', (r) => r.schedule(shared, 10), (r) => r.schedule(shared, 0), ['p', 'q', 'r', 's']],
    ['removeFromParent', (r) => r.removeFromParent(true), null, null],
  ];
  const withoutDt = (list) => list.map((s) => s.split('!')[0]);
  for (const [name, act, undo, undone] of cases) {
    const [p, q, r, s] = ['p', 'q', 'r', 's'].map(node);
    let once = true;
    p.schedule(function () { log.push('p' + (once ? '*' : '')); if (once) { once = false; act(r); } }, 0);
    for (const n of [q, r, s]) n.schedule(shared, 0);
    assertEq(await frame(), ['p*', 'q', 's'], name + ': the later timer is not called in that frame');
    assertEq(await frame(), ['p', 'q', 's'], name + ': nor in the next');
    if (undo) {
      undo(r);
      assertEq(withoutDt(await frame()), undone, name + ': undone');
    }
    for (const n of undo ? [p, q, r, s] : [p, q, s]) n.removeFromParent(true);
  }

  // An interval that comes back to 0 gives the time since the timer last ran.
  {
    const [p, q] = ['p', 'q'].map(node);
    const dts = [];
    const measure = function (dt) { dts.push(dt); };
    p.schedule(shared, 0);
    q.schedule(measure, 0);
    await frame();
    q.schedule(measure, 10);
    await runFrames(2);
    q.schedule(measure, 0);
    await frame();
    assertEq(dts.length, 2, 'one call with interval 0, none with 10, one after: ' + dts);
    assert(near(dts[0], DT) && Math.abs(dts[1] - 3 * DT) < 1e-5, 'dt: ' + dts);
    for (const n of [p, q]) n.removeFromParent(true);
  }

  // --- resumed, made, and given interval 0 by an earlier timer
  {
    const [p, q, r, s] = ['p', 'q', 'r', 's'].map(node);
    const late = [];
    let step = null;
    p.schedule(function () { log.push('p'); if (step) { step(); step = null; } }, 0);
    q.schedule(shared, 0);
    r.schedule(shared, 0);
    s.schedule(shared, 0);
    r.pause();
    assertEq(await frame(), ['p', 'q', 's']);
    step = () => r.resume();
    assertEq(await frame(), ['p', 'q', 'r', 's'], 'resumed before it is reached: it runs in place');
    // Made during the frame, on a new node and on one whose timers already ran.
    step = () => {
      const t = node('t');
      t.schedule(shared, 0);
      late.push(t);
      q.schedule(timer('+'), 0);
    };
    assertEq(await frame(), ['p', 'q', 'r', 's'], 'schedules made during a frame wait');
    assertEq(await frame(), ['p', 'q', 'r', 's', 't', 'q+']);
    // A timer with an interval given 0 by an earlier one fires in its place.
    const slow = timer('~');
    r.schedule(slow, 5);
    assertEq(await frame(), ['p', 'q', 'r', 's', 't', 'q+']);
    step = () => r.schedule(slow, 0);
    assertEq(withoutDt(await frame()), ['p', 'q', 'r', 's', 't', 'q+', 'r~'], 'an interval set to 0 holds in the frame');
    assertEq(await frame(), ['p', 'q', 'r', 's', 't', 'q+', 'r~']);
    for (const n of [p, q, r, s, ...late]) n.removeFromParent(true);
  }

  // --- the cc.Scheduler form: the target object is `this`
  {
    const pure = { name: 'pure' };
    const n = node('n');
    scheduler.scheduleCallbackForTarget(pure, shared, 0, REPEAT_FOREVER, 0, false);
    n.schedule(shared, 0);
    assertEq(await frame(), ['pure', 'n']);
    scheduler.pauseTarget(pure);
    assertEq(await frame(), ['n'], 'paused');
    scheduler.resumeTarget(pure);
    scheduler.unscheduleCallbackForTarget(pure, shared);
    assertEq(await frame(), ['n'], 'unscheduled');
    n.removeFromParent(true);
  }

  // --- failures: each reported as a timer called alone reports it; the rest run
  {
    const [p, q, r] = ['p', 'q', 'r'].map(node);
    const fail = function () { log.push(this.name); throw new Error('failed in ' + this.name); };
    p.schedule(fail, 0);
    q.schedule(shared, 0);
    r.schedule(fail, 0.001);  // the same failure, alone
    assertEq(await frame(), ['p', 'q', 'r']);
    const reported = __test.takeReportedErrors();
    assertEq(reported.length, 2, 'both reported: ' + reported.join(' | '));
    const head = (text) => text.split('\n')[0];
    assertEq(head(reported[0]).replace('failed in p', 'X'), head(reported[1]).replace('failed in r', 'X'),
             'the batched report reads as the lone one');
    // Every timer failing, with thrown values of any kind.
    const throwers = ['a', 'b', 'c', 'd'].map(node);
    const values = ['text', 42, null, undefined];
    throwers.forEach((t, k) => t.schedule(function () { log.push(this.name); throw values[k]; }, 0));
    for (const n of [p, q, r]) n.removeFromParent(true);
    assertEq(await frame(), ['a', 'b', 'c', 'd'], 'none stops the rest');
    assertEq(__test.takeReportedErrors().length, 4, 'one report each');
    for (const n of throwers) n.removeFromParent(true);
  }

  // --- what the loop relies on, replaced by the script
  {
    const [p, q, r] = ['p', 'q', 'r'].map(node);
    for (const n of [p, q, r]) n.schedule(shared, 0);
    const realCall = Function.prototype.call;
    let hijacked = 0;
    Function.prototype.call = function () { hijacked++; return realCall.apply(this, arguments); };
    try {
      assertEq(await frame(), ['p', 'q', 'r'], 'a replaced Function.prototype.call');
    } finally {
      Function.prototype.call = realCall;
    }
    assertEq(hijacked, 0, 'is not called by the engine');
    const own = function () { log.push(this.name + '+'); };
    own.call = function () { throw new Error('own call used'); };
    q.schedule(own, 0);
    const proxied = new Proxy(function () { log.push('proxy ' + this.name); }, {});
    r.schedule(proxied, 0);
    assertEq(await frame(), ['p', 'q', 'r', 'q+', 'proxy r'], 'own `call` and a callable proxy');
    for (const n of [p, q, r]) n.removeFromParent(true);
  }

  // --- many timers: the first unschedules every other one in the frame
  {
    const many = [];
    for (let k = 0; k < 500; ++k) {
      const n = node('m' + k);
      n.schedule(shared, 0);
      many.push(n);
    }
    many[0].schedule(function () { for (let k = 1; k < many.length; k += 2) many[k].unschedule(shared); }, 0);
    let got = await frame();
    assertEq(got.length, 500, 'all ran before the unscheduling timer');
    got = await frame();
    assertEq(got.length, 250, 'the unscheduled half stops');
    assert(got.every((s) => Number(s.slice(1)) % 2 === 0), 'only the even ones ran');
    for (const n of many) n.removeFromParent(true);
    assertEq(await frame(), []);
  }
  assertEq(__test.takeReportedErrors(), []);
})().catch((e) => { __test.fail(String(e) + "\n" + (e && e.stack)); });
