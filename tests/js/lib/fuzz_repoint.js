// The re-pointing mode of the destructive fuzz (loaded with require, after
// fuzz.js): the setters and inits that take an engine object are called with
// objects that then die, or with objects that are running, and from inside
// the callbacks of the holders while they run; then frames are stepped and
// every holder read back and driven. A link the engine keeps raw reads freed
// memory there (AddressSanitizer names it); an owned or weak one does not.
//
//   const links = linkCalls(calls)   // the calls named set*, init*, add*,
//       change*, insert*, push*, replace* (the ones that can take an object)
//   repoint(random, links, holders, dying, running, hostile)
//       each link once on a holder of its class, with 1 .. 3 arguments: an
//       object that dies at the end of the frame (dying()), a running object
//       (running()) or a hostile value; returns the number refused
//   readBack(holders)   // every get*/is* call and the drivers (update,
//       step, gotoFrame, visit...) on each holder, errors caught
//
// Holders and targets that are gone are refused by the binding ("Invalid
// Native Object"), which is a clean failure like any other.

const LINK_NAME = /^(set|init|add|change|insert|push|replace)/;

function linkCalls(calls) {
  return calls.filter((c) => !c.isStatic && !c.spare && LINK_NAME.test(c.where.split('.').pop()));
}

function repoint(random, links, holders, dying, running, hostile) {
  const pick = random.pick;
  const arg = () => { const r = random(); return r < 0.6 ? dying() : r < 0.85 ? running() : hostile(); };
  let refused = 0;
  for (const c of links) {
    const mine = holders.filter((h) => h instanceof c.cls);
    if (!mine.length) continue;
    const argc = 1 + Math.floor(random() * 3);
    const args = [];
    for (let i = 0; i < argc; ++i) args.push(arg());
    try { c.fn.apply(pick(mine), args); } catch (e) { ++refused; }
  }
  return refused;
}

const DRIVERS = [['update', [1 / 60]], ['step', [1 / 60]], ['gotoFrame', [1]], ['stepToFrame', [2]],
  ['updateArmatureTransform', []], ['updateColliders', []], ['getBoundingBox', []], ['getWorldInfo', []],
  ['getDisplayRenderNode', []], ['changeDisplayWithIndex', [0, true]], ['setMovementFrame', [1]],
  ['doLayout', []], ['forceDoLayout', []], ['refreshView', []], ['reloadData', []], ['updateWorldTransform', []]];

function readBack(holders) {
  for (const h of holders) {
    for (const [name, args] of DRIVERS) {
      if (typeof h[name] !== 'function') continue;
      try { h[name](...args); } catch (e) { /* gone or refused */ }
    }
    for (let p = Object.getPrototypeOf(h); p && p !== Object.prototype; p = Object.getPrototypeOf(p)) {
      for (const m of Object.getOwnPropertyNames(p)) {
        if (!/^(get|is)[A-Z]/.test(m)) continue;
        const d = Object.getOwnPropertyDescriptor(p, m);
        if (!d || typeof d.value !== 'function') continue;
        try { d.value.call(h); } catch (e) { /* gone or refused */ }
      }
    }
  }
}
