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
//   callWarm(fn, self, args)  // fn on self with args from a call site of its
//       own that the JIT compiles after a few calls (see below)
//   watchCalls(calls); typedCalls(calls)  // count, then read, the calls that
//       took a typed entry (the test runner's __typedProbe)
//   const scene = await runningScene();  // a new scene, run for a frame
//
// A fixed seed gives the same calls on every run.
//
// callNatives and callDestructive make each call as it is (the generic native
// call, cold) and, on an object of a bound class, once more through callWarm,
// whose first calls of a site run cold and the rest compiled, where a bound
// method on an object of its class takes its typed entry. Loading this file
// makes the JIT compile after a few calls for the rest of the run.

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

// The JIT compiles a function after a few calls (for the whole runner).
if (typeof __typedProbe === 'object') __typedProbe.eagerJit();

const warmKey = Symbol('warm call');
const warmSites = new Map();  // fn -> [site by argument count]
const warmCalls = 6;          // enough for the JIT to compile a site
const sitesPerFunction = 2;   // compiling a site costs far more than a call

// A call site of fn's own for a count of arguments: self[warmKey](a[0], ...);
// null when fn has all the sites it gets, none of them for that count.
function warmSite(fn, argc) {
  let sites = warmSites.get(fn);
  if (!sites) warmSites.set(fn, (sites = []));
  if (!sites[argc]) {
    if (Object.keys(sites).length >= sitesPerFunction) return null;
    const list = [];
    for (let i = 0; i < argc; ++i) list.push('a[' + i + ']');
    sites[argc] = new Function('o', 'k', 'a', 'return o[k](' + list.join(', ') + ');');
  }
  return sites[argc];
}

// fn on self with args from fn's own call site, as a method of self (fn is
// lent to self under a symbol for the call): repeated on a new site until the
// JIT has had the calls it needs (a call that throws counts), once on a site
// made warm before. A function gets sites for its first few argument counts;
// calls with other counts are made cold only. Only an object of a bound class
// can take a typed entry: any other self (and a sealed one) is called cold
// only.
function callWarm(fn, self, args) {
  if (self === null || typeof self !== 'object' || self.__nativeObj !== true) return;
  const site = warmSite(fn, args.length);
  if (!site) return;
  try {
    Object.defineProperty(self, warmKey, { value: fn, configurable: true, writable: true });
  } catch (e) {
    return;
  }
  try {
    do {
      site.used = (site.used || 0) + 1;
      try { site(self, warmKey, args); } catch (e) { /* counted cold */ }
    } while (site.used < warmCalls);
  } finally {
    try { delete self[warmKey]; } catch (e) { /* the call sealed it */ }
  }
}

// The calls of the list that reached their typed entry (the functions are
// watched when the list is first called).
function watchCalls(calls) {
  if (typeof __typedProbe !== 'object') return;
  for (const c of calls) if (!c.isStatic) __typedProbe.watch(c.fn);
}
function typedCalls(calls) {
  if (typeof __typedProbe !== 'object') return 0;
  let n = 0;
  for (const c of calls) n += __typedProbe.typedCalls(c.fn);
  return n;
}

function callNatives(random, calls, receivers, maxArgs, value) {
  let made = 0, failed = 0;
  watchCalls(calls);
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
      try { callWarm(c.fn, self, args); } catch (e) { /* counted cold */ }
    }
  }
  return [made, failed];
}

function callDestructive(random, calls, victims, instances, maxArgs, hostile, value) {
  const pick = random.pick;
  const arg = () => { const r = random(); return r < 0.35 ? hostile() : r < 0.7 ? pick(victims) : value(); };
  let failed = 0;
  watchCalls(calls);
  for (const c of calls) {
    const self = random() < 0.8 ? pick(victims) : pick(instances);
    const argc = 1 + Math.floor(random() * maxArgs);
    const args = [];
    for (let i = 0; i < argc; ++i) args.push(arg());
    if (c.spare && (self instanceof c.cls || c.isStatic)) continue;
    try { c.fn.apply(self, args); } catch (e) { ++failed; }
    try { callWarm(c.fn, self, args); } catch (e) { /* counted cold */ }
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
