// The script updates of a frame run from one loop inside the script: what a
// script changes between frames and during one still reaches them. An
// `update` replaced or deleted on the prototype, targets unscheduled, paused,
// resumed or dropped by an earlier update of the same frame, failures of one
// target that leave the others running, the order of priorities, and a
// script that replaces what the loop relies on.
// The runner steps the director with a fixed delta of 1/60 s.
const director = cc.Director.getInstance();
const scheduler = director.getScheduler();
const DT = 1 / 60;

(async function () {
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(2);

  const log = [];
  // Nodes of one class whose prototype has an update that logs the name.
  const Proto = Object.create(cc.Node.prototype);
  Proto.update = function (dt) { log.push(this.name + (dt === DT || Math.abs(dt - DT) < 1e-6 ? '' : '!dt')); };
  const make = (name, own) => {
    const n = new cc.Node();
    Object.setPrototypeOf(n, Proto);
    n.name = name;
    if (own) n.update = own;
    scene.addChild(n);
    n.scheduleUpdate();
    return n;
  };
  const frame = async () => { log.length = 0; await runFrames(1); return log.slice(); };
  const nodes = ['a', 'b', 'c', 'd'].map((name) => make(name));
  assertEq(await frame(), ['a', 'b', 'c', 'd'], 'in the order scheduled, with `this` and dt');

  // --- the prototype's update replaced, then deleted, between frames
  Proto.update = function () { log.push(this.name.toUpperCase()); };
  assertEq(await frame(), ['A', 'B', 'C', 'D'], 'a replaced prototype update is called next frame');
  nodes[1].update = function () { log.push('own'); };
  assertEq(await frame(), ['A', 'own', 'C', 'D'], 'an own update shadows it');
  delete nodes[1].update;
  assertEq(await frame(), ['A', 'B', 'C', 'D'], 'deleting the own update uncovers the prototype one');
  delete Proto.update;
  assertEq(await frame(), [], 'no update anywhere: nothing is called');
  assertEq(__test.takeReportedErrors(), [], 'and nothing is reported');
  Proto.update = function () { log.push(this.name); };

  // --- changes made by an earlier update of the same frame
  const [a, b, c, d] = nodes;
  const cases = [
    // [what a's update does, what the frame logs, what the next frame logs]
    ['unscheduleUpdate', () => c.unscheduleUpdate(), ['a*', 'b', 'd'], ['a', 'b', 'd'],
     () => c.scheduleUpdate()],
    ['unscheduleAllCallbacks', () => c.unscheduleAllCallbacks(), ['a*', 'b', 'd'], ['a', 'b', 'd'],
     () => c.scheduleUpdate()],
    ['pause', () => c.pause(), ['a*', 'b', 'd'], ['a', 'b', 'd'], () => c.resume()],
    ['pauseTarget', () => scheduler.pauseTarget(c), ['a*', 'b', 'd'], ['a', 'b', 'd'],
     () => scheduler.resumeTarget(c)],
    ['removeFromParent', () => c.removeFromParent(true), ['a*', 'b', 'd'], ['a', 'b', 'd'], null],
  ];
  for (const [name, act, now, next, undo] of cases) {
    let once = true;
    a.update = function () { log.push('a' + (once ? '*' : '')); if (once) { once = false; act(); } };
    assertEq(await frame(), now, name + ': the target does not run in the same frame');
    assertEq(await frame(), next, name + ': nor after');
    if (undo) undo();
    delete a.update;
    if (!undo) break;
    assertEq((await frame()).sort(), ['a', 'b', 'c', 'd'], name + ': undone (a new schedule comes last)');
  }
  // c is gone; a paused target resumed by an earlier update runs in that frame.
  d.pause();
  assertEq(await frame(), ['a', 'b']);
  b.update = function () { log.push('b'); d.resume(); };
  assertEq(await frame(), ['a', 'b', 'd'], 'resumed before it was reached: it runs');
  delete b.update;
  // A target that unschedules itself and one scheduled during the frame.
  let late = null;
  a.update = function () { log.push('a'); this.unscheduleUpdate(); late = make('late'); };
  assertEq(await frame(), ['a', 'b', 'd'], 'one scheduled during the frame waits');
  assertEq(await frame(), ['b', 'd', 'late']);
  late.removeFromParent(true);
  delete a.update;
  a.scheduleUpdate();

  // --- a failure in one target leaves the others running
  b.update = function () { log.push('b'); throw new Error('b failed'); };
  assertEq(await frame(), ['b', 'd', 'a']);
  let reported = __test.takeReportedErrors();
  assertEq(reported.length, 1, 'the thrown error is reported: ' + reported);
  assert(/b failed/.test(reported[0]), 'with its message: ' + reported[0]);
  b.update = 42;
  assertEq(await frame(), ['d', 'a']);
  assertEq(__test.takeReportedErrors().length, 1, 'an update that is no function is reported');
  Object.defineProperty(b, 'update', { configurable: true, get() { throw new Error('getter'); } });
  assertEq(await frame(), ['d', 'a']);
  assertEq(__test.takeReportedErrors(), [], 'a failing read of update is dropped quietly');
  delete b.update;
  // Every target failing: each is reported, none stops the rest.
  for (const n of [a, b, d]) n.update = function () { log.push(this.name); throw 'thrown ' + this.name; };
  assertEq(await frame(), ['b', 'd', 'a']);
  reported = __test.takeReportedErrors();
  assertEq(reported.length, 3, 'one report per failing target: ' + reported);
  assert(/thrown b/.test(reported[0]) && /thrown a/.test(reported[2]), reported.join(' | '));
  for (const n of [a, b, d]) delete n.update;

  // --- what the loop relies on, replaced by the script
  const realCall = Function.prototype.call;
  let hijacked = 0;
  Function.prototype.call = function () { hijacked++; return realCall.apply(this, arguments); };
  try {
    assertEq(await frame(), ['b', 'd', 'a'], 'a replaced Function.prototype.call');
  } finally {
    Function.prototype.call = realCall;
  }
  assertEq(hijacked, 0, 'is not called by the engine');
  const withOwnCall = function () { log.push(this.name + '+'); };
  withOwnCall.call = function () { throw new Error('own call used'); };
  d.update = withOwnCall;
  assertEq(await frame(), ['b', 'd+', 'a'], 'a function with its own `call` is called with the node as this');
  assertEq(__test.takeReportedErrors(), []);
  d.update = new Proxy(function () { log.push('proxy ' + this.name); }, {});
  assertEq(await frame(), ['b', 'proxy d', 'a'], 'a callable proxy is called');
  delete d.update;

  // --- priorities: the script updates keep their order among each other
  b.unscheduleUpdate();
  b.scheduleUpdateWithPriority(-1);
  d.unscheduleUpdate();
  d.scheduleUpdateWithPriority(5);
  assertEq(await frame(), ['b', 'a', 'd'], 'lower priorities first');

  // --- many targets: each runs once a frame, half unscheduled by the first
  const many = [];
  for (let i = 0; i < 500; ++i) many.push(make('m' + i));
  many[0].update = function () {
    log.push(this.name);
    for (let i = 1; i < many.length; i += 2) many[i].unscheduleUpdate();
    delete this.update;
  };
  const got = await frame();
  assertEq(got.filter((s) => s[0] === 'm').length, 250, 'the unscheduled half did not run');
  assert(got.filter((s) => s[0] === 'm').every((s) => Number(s.slice(1)) % 2 === 0), 'only the even ones ran');
  for (const n of many) n.removeFromParent(true);
  assertEq(await frame(), ['b', 'a', 'd']);

  for (const n of [a, b, d]) n.removeFromParent(true);
  assertEq(__test.takeReportedErrors(), []);
})().catch((e) => { __test.fail(String(e) + "\n" + (e && e.stack)); });
