// Widgets take touches from the event dispatcher and tell their listeners:
// touch, click and studio events in a button user's order, both listener
// forms with their `this` and arguments, listeners replaced or removed (and
// widgets freed) from inside their own call, thrown errors reported and the
// listener kept, a check box toggled, a slider dragged to a percent, hits
// against rotated and scaled bounds, and the listener natives' messages.
const BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3;
(async function () {
  __test.openView(960, 640);
  const director = cc.Director.getInstance();
  const H = director.getWinSize().height;
  // Touches in the scene's (GL) coordinates.
  const touch = (code, x, y, id) => __core4.touch(code, [[id || 1, x, H - y]]);
  const tap = (x, y) => { touch(BEGAN, x, y); touch(ENDED, x, y); };
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(1);

  function button(x, y) {
    const b = ccui.Button.create();
    b.setContentSize({ width: 100, height: 40 });
    b.setPosition(x, y);
    scene.addChild(b);
    return b;
  }

  // --- event order of a button: began, ended, click; both forms; studio events
  {
    const b = button(200, 100);
    const seen = [];
    const target = { name: 'target' };
    b.addTouchEventListener(function (s, t) { seen.push(['fn', this === b, s === b, t]); });
    b.addTouchEventListener(function (s, t) { seen.push(['target', this === target, s === b, t]); }, target);
    b.addCCSEventListener(function (s, t) { seen.push(['ccs', this === b, s === b, t]); });
    b.addClickEventListener(function (s) { seen.push(['click', this === b, s === b, arguments.length]); });
    tap(200, 100);
    assertEq(seen, [['fn', true, true, BEGAN], ['target', true, true, BEGAN], ['ccs', true, true, BEGAN],
                    ['fn', true, true, ENDED], ['target', true, true, ENDED], ['ccs', true, true, ENDED],
                    ['click', true, true, 1]], 'began, ended, then the click');
    seen.length = 0;
    tap(400, 400);
    assertEq(seen, [], 'a touch beside the button reaches nothing');
    touch(BEGAN, 200, 100); touch(MOVED, 500, 500); touch(ENDED, 500, 500);
    assertEq(seen.map((e) => e[0] + ':' + e[3]), ['fn:0', 'target:0', 'ccs:0', 'fn:1', 'target:1', 'ccs:1',
                                                   'fn:3', 'target:3', 'ccs:3'],
             'dragged off: moved, then cancelled and no click');
    assert(!b.isHighlighted(), 'no longer highlighted');
    seen.length = 0;
    b.setEnabled(false);
    tap(200, 100);
    assertEq(seen, [], 'a disabled button takes no touches');
    b.setEnabled(true);
    b.setVisible(false);
    tap(200, 100);
    assertEq(seen, [], 'nor a hidden one');
    b.removeFromParent();
  }

  // --- `this` of the target form: undefined and null give null
  {
    const b = button(200, 100);
    const thisSeen = [];
    b.addTouchEventListener(function () { 'use strict'; thisSeen.push(this); }, undefined);
    tap(200, 100);
    b.addTouchEventListener(function () { 'use strict'; thisSeen.push(this); }, null);
    tap(200, 100);
    assertEq(thisSeen, [null, null, null, null]);
    // A plain target lives as long as the listener, with no other reference.
    b.addTouchEventListener(function (s, t) { thisSeen.push(this.mark); }, { mark: 'kept' });
    __test.gc(); __test.gc();
    thisSeen.length = 0;
    tap(200, 100);
    assertEq(thisSeen, ['kept', 'kept']);
    // An undefined function registers a listener that calls nothing.
    b.addTouchEventListener(undefined, {});
    tap(200, 100);
    assertEq(__test.takeReportedErrors(), []);
    b.removeFromParent();
  }

  // --- replaced, cleared and freed from inside the listener's own call
  {
    const b = button(200, 100);
    const seen = [];
    b.addTouchEventListener(function (s, t) {
      seen.push('first:' + t);
      b.addTouchEventListener(function (s2, t2) { seen.push('second:' + t2); });
      __test.gc();
    });
    b.addTouchEventListener(function (s, t) {
      seen.push('wrapper:' + t);
      b.addTouchEventListener(function (s2, t2) { seen.push('next wrapper:' + t2); }, {});
      __test.gc();
    }, {});
    tap(200, 100);
    assertEq(seen, ['first:0', 'wrapper:0', 'second:2', 'next wrapper:2'], 'the replacements take the next event');
    seen.length = 0;
    b.addClickEventListener(function () { seen.push('click'); b.addClickEventListener(null); __test.gc(); });
    tap(200, 100); tap(200, 100);
    assertEq(seen.filter((e) => e === 'click'), ['click'], 'a click listener that clears itself runs once');
    // The widget leaves the scene and loses its last reference in its listener.
    let b2 = button(200, 300);
    const log = [];
    b2.addTouchEventListener(function (s, t) { log.push(t); s.removeFromParent(); __test.gc(); });
    b2.addTouchEventListener(function (s, t) { log.push('w' + t); }, {});
    b2 = null;
    touch(BEGAN, 200, 300); touch(ENDED, 200, 300);
    await runFrames(2);
    __test.gc();
    assertEq(log, [BEGAN, 'w' + BEGAN], 'a widget freed by its listener sees nothing more');
    b.removeFromParent();
  }

  // --- a throwing listener is reported and called again, in every form
  {
    const b = button(200, 100);
    __test.takeReportedErrors();
    let calls = 0;
    b.addClickEventListener(function () { ++calls; throw new Error('click'); });
    b.addTouchEventListener(function () { ++calls; throw new Error('touch'); }, {});
    tap(200, 100); tap(200, 100);
    assertEq(calls, 6, 'called every time');
    assertEq(__test.takeReportedErrors().length, 6, 'each throw reported once');
    b.removeFromParent();
  }

  // --- a check box toggled; its two forms; only the last target listener
  {
    const box = ccui.CheckBox.create();
    box.setContentSize({ width: 30, height: 30 });
    box.setPosition(500, 300);
    scene.addChild(box);
    const seen = [];
    const t1 = { n: 1 }, t2 = { n: 2 };
    box.addEventListener(function (s, t) { seen.push(['fn', this === box, s === box, t]); });
    box.addEventListener(function () { seen.push(['t1']); }, t1);
    box.addEventListener(function (s, t) { seen.push(['t2', this === t2, s === box, t]); }, t2);
    tap(500, 300);
    assert(box.isSelected(), 'selected by a tap');
    tap(500, 300);
    assert(!box.isSelected(), 'and cleared by the next');
    assertEq(seen, [['fn', true, true, 0], ['t2', true, true, 0], ['fn', true, true, 1], ['t2', true, true, 1]]);
    box.setSelected(true);
    assertEq(seen.length, 4, 'setSelected tells no listener');
    assertThrows(() => box.addEventListener(), 'Invalid number of arguments');
    assertThrows(() => box.addEventListener(function () {}, {}, 3), 'Invalid number of arguments');
    assertThrows(() => box.addEventListener(function () {}, 5), 'js_cocos2dx_UICheckBox_addEventListener : Error processing arguments');
    assertThrows(() => ccui.CheckBox.prototype.addEventListener.call({}, function () {}), 'Invalid Native Object');
    assertThrows(() => ccui.CheckBox.prototype.addEventListener.call(ccui.Slider.create(), function () {}), 'Invalid Native Object');
    assertThrows(() => ccui.Widget.prototype.addTouchEventListener.call({}), 'Invalid Native Object');
    box.removeFromParent();
  }

  // --- a slider dragged to a percent
  {
    const slider = ccui.Slider.create();
    slider.setContentSize({ width: 200, height: 20 });
    slider.setPosition(300, 200);   // spans x 200..400
    scene.addChild(slider);
    const percents = [];
    slider.addEventListener(function (s, t) { percents.push([s.getPercent(), t, this === slider]); });
    const wrapped = [];
    slider.addEventListener(function (s, t) { wrapped.push(t); }, {});
    touch(BEGAN, 250, 200);
    touch(MOVED, 350, 205);
    touch(MOVED, 1000, 205);
    touch(ENDED, 1000, 205);
    assertEq(percents, [[25, 0, true], [75, 0, true], [100, 0, true]], 'the percent follows the touch along the bar');
    assertEq(wrapped, [0, 0, 0]);
    assertEq(slider.getPercent(), 100);
    slider.removeFromParent();
  }

  // --- hits against rotated and scaled bounds; swallowing and propagation
  {
    const b = button(300, 300);          // 100 x 40 around (300, 300)
    const hits = [];
    b.addTouchEventListener((s, t) => { if (t === BEGAN) hits.push(true); });
    b.setRotation(90);
    tap(300, 340); tap(340, 300);
    assertEq(hits.length, 1, 'turned a quarter: tall, not wide');
    assert(b.hitTest({ x: 300, y: 345 }) && !b.hitTest({ x: 345, y: 300 }));
    b.setRotation(0); b.setScale(2);
    assert(b.hitTest({ x: 390, y: 300 }) && !b.hitTest({ x: 410, y: 300 }), 'scaled twice as wide');
    // A layout under the button: the button swallows the touch unless told not to.
    const under = ccui.Layout.create();
    under.setContentSize({ width: 960, height: 640 });
    under.setTouchEnabled(true);
    scene.addChild(under, -1);
    const below = [];
    under.addTouchEventListener((s, t) => below.push(t));
    b.setScale(1);
    tap(300, 300);
    assertEq(below, [], 'swallowed by the button');
    b.setSwallowTouches(false);
    assertEq(b.isSwallowTouches(), false);
    tap(300, 300);
    assertEq(below, [BEGAN, ENDED], 'passed on when not swallowing');
    b.removeFromParent(); under.removeFromParent();
  }

  // --- a child's touches propagate to its widget parents' interceptTouchEvent
  {
    const list = ccui.Layout.create();
    list.setContentSize({ width: 300, height: 300 });
    list.setPosition(0, 0);
    scene.addChild(list);
    const b = ccui.Button.create();
    b.setContentSize({ width: 50, height: 50 });
    b.setPosition(100, 100);
    list.addChild(b);
    let clicks = 0;
    b.addClickEventListener(() => ++clicks);
    tap(100, 100);
    assertEq(clicks, 1, 'a button inside a layout is clicked');
    list.setEnabled(false);
    tap(100, 100);
    assertEq(clicks, 1, 'not while its layout is disabled');
    list.removeFromParent();
  }
  assertEq(__test.takeReportedErrors(), []);
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
