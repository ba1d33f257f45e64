// Every control native on `cc` (the nine control classes' prototype methods
// and statics, the two target natives) called with random argument counts
// and values on paired, unpaired and wrong-class receivers must succeed or
// throw a catchable error; then controls on the scene get handlers that
// remove targets, replace the user object, remove or release the control
// while they run, hostile arguments (valueOf removing the control) and
// touches. Fixed seed, bounded calls.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/core/fixtures/hostile.js');

require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const random = fuzzRandom(0xC0A7C0A7);
const pick = random.pick;

__test.openView(960, 640);
const H = cc.Director.getInstance().getWinSize().height;
const RED = 'sprites/fixtures/red4x3.png';
function blank(w, h) { const s = cc.Sprite.create(); s.setContentSize(w, h); return s; }
const names = ['Control', 'ControlButton', 'ControlColourPicker', 'ControlHuePicker', 'ControlPotentiometer',
               'ControlSaturationBrightnessPicker', 'ControlSlider', 'ControlStepper', 'ControlSwitch'];
function makeControls() {
  return [cc.Control.create(), cc.ControlButton.create('x', 'Arial', 10), cc.ControlButton.create(),
          cc.ControlColourPicker.create(), cc.ControlSlider.create(blank(50, 10), blank(50, 10), blank(8, 8)),
          cc.ControlStepper.create(blank(20, 20), blank(20, 20)),
          cc.ControlSwitch.create(blank(40, 20), blank(40, 20), blank(40, 20), blank(20, 20)),
          cc.ControlPotentiometer.create(RED, RED, RED), new cc.ControlStepper(), new cc.ControlSlider(),
          new cc.ControlSwitch(), new cc.ControlButton(), cc.ControlHuePicker.create(cc.Node.create(), { x: 1, y: 1 }),
          cc.ControlSaturationBrightnessPicker.create(cc.Node.create(), { x: 0, y: 0 })].filter((c) => c);
}
const others = [cc.Node.create(), cc.Sprite.create(), cc.Label.create(), ccui.Scale9Sprite.create(), new cc.Touch(),
                cc.ProgressTimer.create(blank(4, 4)), cc.Layer.create()];
const values = [0, 1, -1, 2, 3, 256, 511, -1 >>> 0, 1e10, NaN, Infinity, '', 'x', RED, null, undefined, true, false,
                {}, [], { x: 5, y: -5 }, { width: 30, height: 30 }, { r: 1, g: 2, b: 3 }, function () { return 1; },
                function () { throw new Error('cb'); }, { valueOf() { throw new Error('valueOf'); } },
                Object.create(cc.ControlButton.prototype)];
let instances = makeControls().concat(others);
function value() { return random() < 0.4 ? pick(instances) : pick(values); }

const calls = classCalls(cc, names);
assert(calls.length >= 170, 'the natives are installed: ' + calls.length);

let made = 0, failed = 0;
for (let round = 0; round < 8; ++round) {
  const [m, f] = callNatives(random, calls, () => [pick(instances), pick(instances), {}, undefined, 3, cc.Control.prototype],
                             7, value);
  made += m; failed += f;
  if (round % 2 === 1) { __test.gc(); instances = makeControls().concat(others); }
}
expectMadeAndFailed(made, failed);

(async function () {
  const scene = await runningScene();
  let victims = [];
  const hostile = makeHostile(random, () => victims);
  let destroyed = 0, heard = 0;
  const target = {};
  for (let round = 0; round < 6; ++round) {
    victims = makeControls();
    const handlers = [];
    const harm = function (control, event) {
      ++heard;
      const v = random() < 0.5 ? control : pick(victims);
      try {
        pick([() => v.removeFromParent(), () => v.setUserObject(cc.Node.create()),
              () => v.removeTargetWithActionForControlEvents(target, pick(handlers), pick([1, 2, 256, 511])),
              () => v.addTargetWithActionForControlEvents(target, pick(handlers), pick([1, 32, 256])),
              () => v.sendActionsForControlEvents(pick([1, 256, 511])), () => v.setEnabled(random() < 0.5),
              () => v.release(), () => v.getParent() && v.getParent().removeAllChildren(), () => __test.gc(),
              () => { throw new Error('handler'); }])();
      } catch (e) { /* gone */ }
    };
    for (let i = 0; i < 4; ++i) handlers.push(function (c, e) { return harm.call(this, c, e); });
    victims.forEach((v, i) => {
      v.setPosition(60 * (i % 14) + 30, 60 * Math.floor(i / 14) + 30);
      scene.addChild(v);
      for (let k = 0; k < 3; ++k) {
        try { v.addTargetWithActionForControlEvents(pick([target, v, scene]), pick(handlers), pick([1, 2, 32, 256, 511])); }
        catch (e) { ++destroyed; }
      }
    });
    for (let k = 0; k < 20; ++k) {
      const v = pick(victims);
      let p = { x: 0, y: 0 };
      try { p = v.convertToWorldSpace({ x: 10 + random() * 20, y: 10 }); } catch (e) { /* gone */ }
      __core4.touch(0, [[1, p.x, H - p.y]]);
      __core4.touch(1, [[1, p.x + 15, H - p.y - 5]]);
      if (random() < 0.3) await runFrames(1);
      __core4.touch(pick([2, 3]), [[1, p.x + 15, H - p.y - 5]]);
    }
    await runFrames(2);
    destroyed += callDestructive(random, calls, victims, instances, 4, hostile, value);
    for (const v of victims) {
      try { v.addTargetWithActionForControlEvents(hostile(), hostile(), hostile()); } catch (e) { ++destroyed; }
      try { v.removeTargetWithActionForControlEvents(target, pick(handlers), hostile()); } catch (e) { ++destroyed; }
    }
    await runFrames(30);  // stepper repeats and switch animations run on
    __test.gc();
    for (const v of victims) { try { v.removeFromParent(); } catch (e) { /* freed */ } }
    await runFrames(1);
  }
  assert(destroyed > 0 && heard > 0, 'handlers ran and destructive calls failed cleanly: ' + heard + '/' + destroyed);
  __test.takeReportedErrors();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
