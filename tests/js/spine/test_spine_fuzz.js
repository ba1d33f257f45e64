// Every native on `sp` (generated rows, hand-written record natives, static
// create) called with random argument counts and values on paired, unpaired
// and wrong-class receivers must succeed or throw a catchable error; then
// animated skeletons whose listeners and hostile arguments tear them down
// while tracks advance; then the skeleton and atlas readers fed cut and
// mutated files. Fixed seed, bounded number of calls.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/core/fixtures/hostile.js');
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');

const random = fuzzRandom(0x5EED5EED);
const pick = random.pick;

const SKEL = 'spine/fixtures/hero.json', ATLAS = 'spine/fixtures/hero.atlas.json';
const make = () => pick([sp.Skeleton, sp.SkeletonAnimation]).create(SKEL, ATLAS, pick([1, 0.5, 2]));
const instances = [make(), make(), make(), sp.SkeletonAnimation.create(SKEL, ATLAS), cc.Node.create()];
const names = ['root', 'hip', 'arm', 'body', 'hitbox', 'walk', 'wave', 'still', 'box', 'arm-red', 'red', 'default', 'nope'];
const values = [0, 1, -1, 2, 255, 256, 2147483647, -2147483648, 2.5, 1e10, NaN, Infinity, '', 'x', null, undefined,
                true, false, {}, [], { src: 1, dst: 771 }, new Array(16).fill(1), function () { return 1; },
                function () { throw new Error('cb'); }, { valueOf() { throw new Error('valueOf'); } },
                Object.create(sp.Skeleton.prototype)];
function value() { const r = random(); return r < 0.3 ? pick(names) : r < 0.45 ? pick(instances) : pick(values); }

const calls = [];
for (const name of ['Skeleton', 'SkeletonAnimation']) {
  const C = sp[name];
  for (const m of Object.getOwnPropertyNames(C.prototype)) {
    if (m === 'constructor' || m === '__nativeObj') continue;
    calls.push({ fn: C.prototype[m], where: name + '.' + m });
  }
  calls.push({ fn: C.create, where: name + '::create', isStatic: true });
}
assert(calls.length >= 44, 'the natives are installed: ' + calls.length);

let made = 0, failed = 0;
for (let round = 0; round < 20; ++round) {
  const [m, f] = callNatives(random, calls, () => [pick(instances), pick(instances), {}, undefined, 3, sp.Skeleton.prototype],
                             6, value);
  made += m;
  failed += f;
  if (round % 5 === 4) __test.gc();
}
__test.takeReportedErrors();
assert(made > 0 && failed > 0, 'some calls succeeded and some failed: ' + made + '/' + failed);

(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);
  let victims = [];
  const hostile = makeHostile(random, () => victims);
  let destroyed = 0;
  for (let round = 0; round < 6; ++round) {
    victims = [];
    for (let i = 0; i < 5; ++i) {
      const a = sp.SkeletonAnimation.create(SKEL, ATLAS);
      scene.addChild(a);
      a.setMix('walk', 'wave', 0.2);
      a.setMix('wave', 'still', 0.1);
      a.setAnimation(pick([0, 1, 2]), pick(['walk', 'wave', 'still']), random() < 0.5);
      a.addAnimation(0, pick(['walk', 'wave', 'still']), random() < 0.5, pick([0, 0.05, -1]));
      // Listeners that replace themselves, change the tracks and free nodes while they are told.
      const harm = function () {
        const v = pick(victims);
        try {
          pick([() => v.removeFromParent(), () => v.clearTracks(), () => v.clearTrack(pick([0, 1])),
                () => v.setAnimation(0, 'walk', true), () => v.addAnimation(0, 'still', false),
                () => v.setStartListener(null), () => v.setEventListener(harm), () => v.update(0.3),
                () => v.getCurrent(0), () => __test.gc()])();
        } catch (e) { /* gone */ }
      };
      a.setStartListener(harm);
      a.setEndListener(harm);
      a.setCompleteListener(harm);
      a.setEventListener(harm);
      victims.push(a);
    }
    await runFrames(3);
    const arg = () => { const r = random(); return r < 0.35 ? hostile() : r < 0.6 ? pick(names) : r < 0.8 ? pick(victims) : value(); };
    for (const c of calls) {
      const self = random() < 0.8 ? pick(victims) : pick(instances);
      const argc = 1 + Math.floor(random() * 4);
      const args = [];
      for (let i = 0; i < argc; ++i) args.push(arg());
      try { c.fn.apply(self, args); } catch (e) { ++destroyed; }
    }
    await runFrames(20);
    __test.gc();
    for (const v of victims) { try { v.removeFromParent(); } catch (e) { /* freed */ } }
  }
  assert(destroyed > 0, 'some destructive calls failed cleanly');

  // The readers refuse cut and mutated files (or read what is still well formed).
  const fu = cc.FileUtils.getInstance();
  const dir = '';
  const skelText = fu.getStringFromFile(SKEL), atlasText = fu.getStringFromFile(ATLAS);
  const mutate = (t) => {
    const r = random();
    if (r < 0.3) return t.slice(0, Math.floor(random() * t.length));
    const at = Math.floor(random() * t.length);
    const junk = pick(['', '0', '-1', '"', '{', '}', ']', '[', ',', 'null', '1e309', '"x"', '[[1]]', '{}', '\u0000', 'true']);
    return t.slice(0, at) + junk + t.slice(at + (r < 0.6 ? 1 : Math.floor(random() * 8)));
  };
  let read = 0, refused = 0;
  for (let i = 0; i < 300; ++i) {
    const s = random() < 0.7 ? mutate(skelText) : skelText;
    const a = random() < 0.4 ? mutate(atlasText) : atlasText;
    __test.writeFile(dir + 'm.json', s);
    __test.writeFile(dir + 'm.atlas.json', a);
    const node = sp.SkeletonAnimation.create(dir + 'm.json', dir + 'm.atlas.json');
    if (!node) { ++refused; continue; }
    ++read;
    for (const n of names) { node.findBone(n); node.findSlot(n); node.setAnimation(0, n, true); node.addAnimation(1, n, false); }
    node.update(0.4);
    node.update(1.3);
    node.getCurrent(0);
  }
  assert(read > 0 && refused > 0, 'some mutated files were read and some refused: ' + read + '/' + refused);
  __test.takeLog();
  __test.takeReportedErrors();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
