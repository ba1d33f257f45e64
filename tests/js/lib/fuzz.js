// Shared set-up of the native fuzz tests (loaded with require):
//
//   const random = fuzzRandom(seed);  // xorshift32 in [0, 1); random.pick(list)
//   const calls = classNatives(ns, ['Sprite', ...]);  // [{ fn, where }] of the
//       prototype methods ("ctor" left out) and static functions of each class
//   const [made, failed] = callNatives(random, calls, () => [receivers...], maxArgs, value);
//       every call once on each receiver that receivers() gives for it, with
//       0 .. maxArgs - 1 arguments from value(); a throw counts as failed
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

function callNatives(random, calls, receivers, maxArgs, value) {
  let made = 0, failed = 0;
  for (const c of calls) {
    for (const self of receivers()) {
      const argc = Math.floor(random() * maxArgs);
      const args = [];
      for (let i = 0; i < argc; ++i) args.push(value());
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
