// Every scene-reader native (generated rows, constructors, create, load,
// loadScene, setCompletedAnimationCallback) called with random argument
// counts and values on paired, unpaired and wrong-class receivers must
// succeed or throw a catchable error; then documents play sequences while
// completion callbacks, keyframe callbacks and hostile arguments reset,
// replace or drop the manager and its nodes; then the reader is fed cut and
// mutated documents. Fixed seed, bounded number of calls.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/core/fixtures/hostile.js');
const D = __test.env('LV_TEST_SOURCE_DIR') + '/js/builder/fixtures/';

let seed = 0xCCB0CCB1;
function random() {
  seed ^= seed << 13; seed >>>= 0;
  seed ^= seed >>> 17;
  seed ^= seed << 5; seed >>>= 0;
  return seed / 4294967296;
}
function pick(list) { return list[Math.floor(random() * list.length)]; }

const load = () => cc._Reader.create().load(D + 'menu.json', new cc.Node());
const readers = [cc._Reader.create(), new cc._Reader(), cc._Reader.create()];
const roots = [load(), load()];
const managers = [readers[0].getAnimationManager(), new cc.BuilderAnimationManager(), roots[0] && null];
managers[2] = cc._Reader.create();  // a reader where a manager is wanted
managers[2].load(D + 'menu.json');
managers.push(managers[2].getAnimationManager());
const names = ['intro', 'idle', 'nope', '1:onHalfway', 'position', 'rotation', D + 'menu.json', 'no-such.json', ''];
const values = [0, 1, -1, 2, 0.25, 2147483647, -2147483648, 1e10, NaN, Infinity, '', 'x', null, undefined, true,
                {}, [], [1, {}], { width: 10, height: 5 }, { x: 1, y: 2 }, function () { return 1; },
                function () { throw new Error('cb'); }, { valueOf() { throw new Error('valueOf'); } },
                Object.create(cc._Reader.prototype), cc.CallFunc.create(function () {})];
const instances = () => [...readers, ...managers.filter((m) => m), ...roots.filter((r) => r), cc.Node.create()];
function value() { const r = random(); return r < 0.3 ? pick(names) : r < 0.5 ? pick(instances()) : pick(values); }

const calls = [];
for (const C of [cc._Reader, cc.BuilderAnimationManager]) {
  for (const m of Object.getOwnPropertyNames(C.prototype)) {
    if (m === 'constructor' || m === '__nativeObj') continue;
    calls.push({ fn: C.prototype[m], where: m });
  }
}
for (const m of ['create', 'loadScene', 'setResolutionScale']) calls.push({ fn: cc._Reader[m], where: m });
calls.push({ fn: function (...a) { return new cc._Reader(...a); }, where: 'new _Reader' });
calls.push({ fn: function (...a) { return new cc.BuilderAnimationManager(...a); }, where: 'new manager' });
assert(calls.length === 37 + 18 + 1 + 4 + 2, 'every native is called: ' + calls.length);

let made = 0, failed = 0;
for (let round = 0; round < 12; ++round) {
  for (const c of calls) {
    for (const self of [pick(instances()), pick(instances()), {}, undefined, 3, cc._Reader]) {
      const argc = Math.floor(random() * 6);
      const args = [];
      for (let i = 0; i < argc; ++i) args.push(value());
      try { c.fn.apply(self, args); ++made; } catch (e) { ++failed; }
    }
  }
  if (round % 4 === 3) __test.gc();
}
cc._Reader.setResolutionScale(1);
__test.takeReportedErrors();
assert(made > 0 && failed > 0, 'some calls succeeded and some failed: ' + made + '/' + failed);

(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);
  let victims = [];
  const hostile = makeHostile(random, () => victims);
  let refusedCalls = 0, completions = 0;
  for (let round = 0; round < 6; ++round) {
    victims = [];
    const docs = [];
    for (let i = 0; i < 4; ++i) {
      const reader = cc._Reader.create();
      const root = reader.load(D + 'menu.json', new cc.Node());
      const mgr = reader.getAnimationManager();
      scene.addChild(root);
      docs.push({ root, mgr });
      victims.push(root, root.getChildByName('hero'), root.getChildByName('menu'));
    }
    // Callbacks that reset, replace or drop the manager and its nodes while it runs.
    const harm = function () {
      ++completions;
      const d = pick(docs);
      try {
        pick([() => d.root.removeFromParent(), () => d.root.setUserObject(new cc.Node()), () => d.root.stopAllActions(),
              () => d.mgr.runAnimationsForSequenceNamed(pick(['intro', 'idle'])),
              () => d.mgr.setCompletedAnimationCallback(d.root, harm), () => d.mgr.setCompletedAnimationCallback(null),
              () => d.mgr.setRootNode(pick(victims)), () => d.mgr.setSequences([]),
              () => d.mgr.moveAnimationsFromNode(d.root.getChildByName('hero'), d.root),
              () => d.root.removeAllChildren(), () => d.root.cleanup(), () => __test.gc()])();
      } catch (e) { /* gone */ }
    };
    for (const d of docs) {
      d.mgr.setCompletedAnimationCallback(random() < 0.5 ? d.root : {}, harm);
      d.mgr.setCallFunc(cc.CallFunc.create(harm), '1:onHalfway');
      d.mgr.setCallFunc(cc.CallFunc.create(harm), '2:onIntroDone');
      d.mgr.runAnimationsForSequenceNamedTweenDuration(pick(['intro', 'idle']), pick([0, 0.1]));
    }
    await runFrames(10);
    const arg = () => { const r = random(); return r < 0.4 ? hostile() : r < 0.7 ? pick(names) : r < 0.85 ? pick(victims) : value(); };
    for (const c of calls) {
      const d = pick(docs);
      const self = c.fn.name === 'load' || random() < 0.3 ? pick(readers) : d.mgr;
      const argc = 1 + Math.floor(random() * 4);
      const args = [];
      for (let i = 0; i < argc; ++i) args.push(arg());
      try { c.fn.apply(self, args); } catch (e) { ++refusedCalls; }
    }
    await runFrames(40);
    __test.gc();
    for (const v of victims) { try { v.removeFromParent(); } catch (e) { /* freed */ } }
  }
  cc._Reader.setResolutionScale(1);
  assert(refusedCalls > 0 && completions > 0, 'calls were refused cleanly and callbacks ran: ' + refusedCalls + '/' + completions);

  // The reader refuses cut and mutated documents (or reads what is still well formed).
  const text = cc.FileUtils.getInstance().getStringFromFile(D + 'menu.json');
  const mutate = (t) => {
    const r = random();
    if (r < 0.3) return t.slice(0, Math.floor(random() * t.length));
    const at = Math.floor(random() * t.length);
    const junk = pick(['', '0', '-1', '"', '{', '}', ']', '[', ',', 'null', '1e309', '"x"', '[[1]]', '{}', '\u0000', 'true', '-5']);
    return t.slice(0, at) + junk + t.slice(at + (r < 0.6 ? 1 : Math.floor(random() * 8)));
  };
  let read = 0, refused = 0;
  for (let i = 0; i < 300; ++i) {
    __test.writeFile('m.json', mutate(text));
    const reader = cc._Reader.create();
    const root = reader.load('m.json', new cc.Node());
    if (!root) { ++refused; continue; }
    ++read;
    scene.addChild(root);
    const mgr = reader.getAnimationManager();
    for (const n of ['intro', 'idle']) mgr.runAnimationsForSequenceNamed(n);
    if (i % 50 === 0) await runFrames(40);
    root.removeFromParent();
  }
  assert(read > 0 && refused > 0, 'some mutated documents were read and some refused: ' + read + '/' + refused);
  __test.takeLog();
  __test.takeReportedErrors();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
