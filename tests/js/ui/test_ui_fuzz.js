// Every native on `ccui` (prototype methods, hand-written listeners and
// margins, static functions), called with random argument counts and values
// on paired, unpaired and wrong-class receivers, must either succeed or
// throw a catchable error. A destructive second part passes arguments whose
// conversions and callbacks free the receivers and arguments of the call in
// progress, and fires touches at widgets whose listeners tear the tree down.
// Fixed seed, bounded number of calls.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/core/fixtures/hostile.js');

require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const random = fuzzRandom(0x1BADF00D);
const pick = random.pick;

__test.openView(960, 640);
const H = cc.Director.getInstance().getWinSize().height;
const classNames = Object.getOwnPropertyNames(ccui).filter((n) => typeof ccui[n] === 'function' && ccui[n].prototype);
assert(classNames.length >= 30, 'the UI classes are registered: ' + classNames.length);

// Objects of every class that scripts can make, some in a widget tree.
const instances = [];
for (const n of classNames) {
  if (n === 'Helper') continue;
  try { instances.push(new ccui[n]()); } catch (e) { /* not constructible */ }
  if (typeof ccui[n].create === 'function') {
    try { const o = ccui[n].create(); if (o) instances.push(o); } catch (e) { /* needs arguments */ }
  }
}
const root = ccui.Layout.create();
root.setContentSize({ width: 400, height: 300 });
const tree = [root];
for (let i = 0; i < 6; ++i) {
  const w = pick([ccui.Button, ccui.CheckBox, ccui.Slider, ccui.ImageView, ccui.Text, ccui.HBox, ccui.VBox]).create();
  w.setContentSize({ width: 40, height: 20 });
  pick(tree.filter((t) => t instanceof ccui.Layout)).addChild(w, i, 'w' + i);
  tree.push(w);
}
instances.push(...tree, ccui.LinearLayoutParameter.create(), ccui.RelativeLayoutParameter.create());

const values = [0, 1, -1, 2.5, 99, 1e10, NaN, Infinity, '', 'text', 'a.png', '12', null, undefined, true, false,
                {}, [], [1, 2], { x: 1, y: 2 }, { width: 3, height: 4 }, { x: 0, y: 0, width: 4, height: 4 },
                { r: 1, g: 2, b: 3, a: 4 }, { left: 1, top: 2 },
                function () { return true; }, function () { throw new Error('cb'); },
                { valueOf() { throw new Error('valueOf'); } }, Object.create(ccui.Widget.prototype)];
function value() { return random() < 0.4 ? pick(instances) : pick(values); }
const receivers = () => [pick(instances), pick(instances), {}, undefined, 7, ccui[pick(classNames)].prototype];

const calls = classCalls(ccui, classNames);
assert(calls.length > 300, 'the written natives are installed: ' + calls.length);

let made = 0, failed = 0;
for (let round = 0; round < 24; ++round) {
  const [m, f] = callNatives(random, calls, receivers, 7, value);
  made += m; failed += f;
  if (round % 4 === 3) __test.gc();
}
expectMadeAndFailed(made, failed);

(async function () {
  const scene = await runningScene();
  let victims = [];
  const hostile = makeHostile(random, () => victims);
  const touchAt = (code, w) => {
    let p = { x: 0, y: 0 };
    try { p = w.getWorldPosition(); } catch (e) { /* gone */ }
    __core4.touch(code, [[1, p.x, H - p.y]]);
  };
  let destroyed = 0;
  for (let round = 0; round < 6; ++round) {
    const layout = ccui.Layout.create();
    layout.setContentSize({ width: 600, height: 400 });
    layout.setLayoutType(pick([0, 1, 2, 3]));
    scene.addChild(layout);
    victims = [layout];
    for (let i = 0; i < 8; ++i) {
      const w = pick([ccui.Button, ccui.CheckBox, ccui.Slider, ccui.Layout, ccui.Text, ccui.ImageView]).create();
      w.setContentSize({ width: 50, height: 30 });
      w.setTouchEnabled(true);
      const p = pick([ccui.LinearLayoutParameter, ccui.RelativeLayoutParameter]).create();
      try { p.setMargin(hostile(), 1, 2, 3); } catch (e) { /* a throwing valueOf */ }
      w.setLayoutParameter(p);
      pick(victims.filter((v) => v instanceof ccui.Layout)).addChild(w, i);
      // Listeners that tear the tree down while their event is delivered.
      const harm = function () { const v = pick(victims); try { pick([() => v.removeFromParent(), () => v.removeAllChildren(), () => __test.gc(), () => w.addTouchEventListener(null), () => w.addClickEventListener(null)])(); } catch (e) { /* gone */ } };
      w.addTouchEventListener(harm);
      w.addTouchEventListener(harm, pick([{}, w, layout, undefined]));
      w.addClickEventListener(harm);
      if (w instanceof ccui.CheckBox || w instanceof ccui.Slider) {
        w.addEventListener(harm);
        w.addEventListener(harm, {});
      }
      victims.push(w);
    }
    await runFrames(1);
    for (let k = 0; k < 20; ++k) {
      const w = pick(victims);
      touchAt(0, w); touchAt(pick([1, 2, 3]), w); touchAt(2, w);
    }
    destroyed += callDestructive(random, calls, victims, instances, 4, hostile, value);
    await runFrames(2);
    __test.gc();
    try { layout.removeFromParent(); } catch (e) { /* freed by a hostile call */ }
  }
  assert(destroyed > 0, 'some destructive calls failed cleanly');
  __test.takeReportedErrors();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
