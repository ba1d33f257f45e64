// Shared set-up of the native fuzz tests (loaded with require):
//
//   const random = fuzzRandom(seed);  // xorshift32 in [0, 1); random.pick(list)
//   const calls = classNatives(ns, ['Sprite', ...]);  // [{ fn, where }] of the
//       prototype methods ("ctor" left out) and static functions of each class
//   const calls = classCalls(ns, ['Widget', ...], { props, skipStatic });
//       [{ fn, where, cls, spare, isStatic }] of the prototype methods (a
//       "ctor" marked spare) and static functions of each class; with props
//       (an array), accessor properties go there as { d, cls } instead;
//       skipStatic(name) leaves statics out
//   const [made, failed] = callNatives(random, calls, () => [receivers...], maxArgs, value);
//       every call once on each receiver that receivers() gives for it, with
//       0 .. maxArgs - 1 arguments from value(); a throw counts as failed; a
//       call marked spare is not made on an object of its own class
//   const failed = callDestructive(random, calls, victims, instances, maxArgs, hostile, value);
//       every call once on a victim (mostly) or another instance, with
//       1 .. maxArgs arguments: hostile values, victims and value()s; a spare
//       call is made on neither its own class nor as a static
//   expectMadeAndFailed(made, failed)  // after the random calls: both kinds happened
//   const scene = await runningScene();  // a new scene, run for a frame
//
// A fixed seed gives the same calls on every run.

function fuzzRandom(seed) {
  let s = seed;
  const random = function () {
    s ^= s << 13; s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5; s >>>= 0;
    return s / 4294967296;
  };
  random.pick = (list) => list[Math.floor(random() * list.length)];
  return random;
}

function classNatives(ns, names) {
  const calls = [];
  for (const name of names) {
    const C = ns[name];
    for (const m of Object.getOwnPropertyNames(C.prototype)) {
      if (m === 'constructor' || m === '__nativeObj' || m === 'ctor') continue;
      calls.push({ fn: C.prototype[m], where: name + '.' + m });
    }
    for (const m of Object.getOwnPropertyNames(C)) if (typeof C[m] === 'function') calls.push({ fn: C[m], where: name + '::' + m });
  }
  return calls;
}

function classCalls(ns, names, options = {}) {
  const calls = [];
  for (const name of names) {
    const C = ns[name];
    for (const m of Object.getOwnPropertyNames(C.prototype)) {
      if (m === 'constructor' || m === '__nativeObj') continue;
      if (options.props) {
        const d = Object.getOwnPropertyDescriptor(C.prototype, m);
        if (d.get) { options.props.push({ d, cls: C }); continue; }
      }
      calls.push({ fn: C.prototype[m], where: name + '.' + m, cls: C, spare: m === 'ctor' });
    }
    for (const m of Object.getOwnPropertyNames(C)) {
      if (typeof C[m] === 'function' && !(options.skipStatic && options.skipStatic(m)))
        calls.push({ fn: C[m], where: name + '::' + m, isStatic: true });
    }
  }
  return calls;
}

function callNatives(random, calls, receivers, maxArgs, value) {
  let made = 0, failed = 0;
  for (const c of calls) {
    for (const self of receivers()) {
      const argc = Math.floor(random() * maxArgs);
      const args = [];
      for (let i = 0; i < argc; ++i) args.push(value());
      if (c.spare && self instanceof c.cls) continue;
      try {
        c.fn.apply(self, args);
        ++made;
      } catch (e) {
        ++failed;
      }
    }
  }
  return [made, failed];
}

function callDestructive(random, calls, victims, instances, maxArgs, hostile, value) {
  const pick = random.pick;
  const arg = () => { const r = random(); return r < 0.35 ? hostile() : r < 0.7 ? pick(victims) : value(); };
  let failed = 0;
  for (const c of calls) {
    const self = random() < 0.8 ? pick(victims) : pick(instances);
    const argc = 1 + Math.floor(random() * maxArgs);
    const args = [];
    for (let i = 0; i < argc; ++i) args.push(arg());
    if (c.spare && (self instanceof c.cls || c.isStatic)) continue;
    try { c.fn.apply(self, args); } catch (e) { ++failed; }
  }
  return failed;
}

function expectMadeAndFailed(made, failed) {
  __test.takeReportedErrors();
  assert(made > 0 && failed > 0, 'some calls succeeded and some failed: ' + made + '/' + failed);
}

async function runningScene() {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);
  return scene;
}
