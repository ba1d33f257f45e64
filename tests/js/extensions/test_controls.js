// The extension controls on `cc`: classes and their chain, the natives'
// overload orders and messages, and each control driven by synthetic
// touches through the event dispatcher (button events by position, slider
// value from the touch, stepper autorepeat over frames, switch thumb moving
// frame by frame, potentiometer angle, colour from the pickers).
__test.openView(960, 640);
const H = cc.Director.getInstance().getWinSize().height;
const RED = 'sprites/fixtures/red4x3.png';
const EV = { DOWN: 1, DRAG_INSIDE: 2, DRAG_OUTSIDE: 4, DRAG_ENTER: 8, DRAG_EXIT: 16, UP_INSIDE: 32, UP_OUTSIDE: 64, CANCEL: 128, VALUE: 256 };
const ST = { NORMAL: 1, HIGHLIGHTED: 2, DISABLED: 4, SELECTED: 8 };
const ALL = 511;
function blank(w, h) { const s = cc.Sprite.create(); s.setContentSize(w, h); return s; }
// Touches in world coordinates: begin, move, end, cancel.
function touch(phase, p, id = 1) { __core4.touch(phase, [[id, p.x, H - p.y]]); }
function at(node, x, y) { return node.convertToWorldSpace({ x, y }); }
function record(control, mask = ALL) {
  const got = [];
  control.addTargetWithActionForControlEvents(control, (c, e) => got.push(e), mask);
  return got;
}

(async function () {
  // --- classes
  const chain = [['Control', cc.Layer], ['ControlButton', cc.Control], ['ControlColourPicker', cc.Control],
                 ['ControlHuePicker', cc.Control], ['ControlPotentiometer', cc.Control],
                 ['ControlSaturationBrightnessPicker', cc.Control], ['ControlSlider', cc.Control],
                 ['ControlStepper', cc.Control], ['ControlSwitch', cc.Control]];
  for (const [name, parent] of chain) {
    assert(typeof cc[name] === 'function', name);
    assert(Object.getPrototypeOf(cc[name].prototype) === parent.prototype, name + ' derives from its parent');
    assert(typeof cc[name].create === 'function', name + '.create');
  }
  const ownCtor = (name) => Object.getOwnPropertyNames(cc[name].prototype).includes('ctor');
  assertEq(chain.map(([n]) => n).filter(ownCtor),
           ['ControlButton', 'ControlColourPicker', 'ControlPotentiometer', 'ControlSlider', 'ControlStepper', 'ControlSwitch']);
  assertEq([cc.ControlSlider.create.length, cc.ControlSwitch.create.length, cc.ControlHuePicker.create.length,
            cc.ControlPotentiometer.create.length, cc.ControlButton.prototype.setTitleForState.length,
            cc.Control.prototype.addTargetWithActionForControlEvents.length], [3, 4, 2, 3, 2, 3]);
  const stepper0 = new cc.ControlStepper(1, 2);
  assert(stepper0 instanceof cc.ControlStepper && stepper0.getValue() === 0, 'a constructed stepper is paired');
  let ctorArgs = null;
  cc.ControlStepper.prototype._ctor = function (...a) { ctorArgs = a; };
  new cc.ControlStepper(7, 'x');
  delete cc.ControlStepper.prototype._ctor;
  assertEq(ctorArgs, [7, 'x'], '"_ctor" receives the constructor arguments');

  // --- messages and overloads
  const F = 'js_cocos2dx_extension_';
  assertThrows(() => cc.ControlButton.create(5), F + 'ControlButton_create : wrong number of arguments');
  assertThrows(() => cc.ControlButton.create(cc.Label.create(), {}), 'Invalid Native Object');
  const b = cc.ControlButton.create('Play', 'Arial', 20);
  assert(b instanceof cc.ControlButton);
  assertEq(b.getCurrentTitle(), 'Play');
  assert(cc.ControlButton.create() instanceof cc.ControlButton, 'the default form');
  assertThrows(() => b.getCurrentTitle(1), F + 'ControlButton_getCurrentTitle : wrong number of arguments');
  assertThrows(() => b.getTitleForState(), F + 'ControlButton_getTitleForState : wrong number of arguments: 0, was expecting 1');
  assertThrows(() => b.getTitleForState(undefined), F + 'ControlButton_getTitleForState : Error processing arguments');
  assertThrows(() => cc.ControlSlider.prototype.getValue.call({}), F + 'ControlSlider_getValue : Invalid Native Object');
  assertThrows(() => cc.ControlSlider.prototype.setValue.call(b), F + 'ControlSlider_setValue : Invalid Native Object');
  assertThrows(() => cc.ControlSwitch.create(1, 2, 3, 4, 5), F + 'ControlSwitch_create : wrong number of arguments');
  assertThrows(() => cc.Control.create(1), F + 'Control_create : wrong number of arguments');
  assertThrows(() => cc.ControlStepper.create(blank(1, 1), 3), F + 'ControlStepper_create : Error processing arguments');
  assert(b.getTitleLabel() instanceof cc.Label, 'the title label has its own class');
  // Slider forms: three sprites; three file names; two sprites and a name go to the name form.
  const s3 = cc.ControlSlider.create(blank(200, 20), blank(200, 20), blank(20, 20));
  assert(s3 instanceof cc.ControlSlider);
  assert(cc.ControlSlider.create(RED, RED, RED) instanceof cc.ControlSlider, 'the file-name form');
  assertEq(cc.ControlSlider.create(blank(4, 4), blank(4, 4), 'no-such.png'), null, 'two sprites and a name: names');
  assertEq(cc.ControlSlider.create(blank(4, 4), blank(4, 4), blank(4, 4), blank(4, 4)), null,
           'four sprites are taken by the four-name form');
  assert(cc.ControlSlider.create(RED, RED, RED, RED) instanceof cc.ControlSlider);
  s3.setValue(undefined);
  assert(Number.isNaN(s3.getValue()), 'NaN reaches the slider');
  const st = cc.ControlStepper.create(blank(40, 30), blank(40, 30));
  st.setStepValue(0.1);
  st.setValue(0.1);
  assertEq(st.getValue(), 0.1, 'the stepper keeps a double');
  s3.setValue(0.1);
  assertEq(s3.getValue(), Math.fround(0.1), 'the slider a float');
  const pot = cc.ControlPotentiometer.create(RED, RED, RED);
  assert(pot instanceof cc.ControlPotentiometer);
  assertEq(cc.ControlPotentiometer.create('no-such.png', RED, RED), null);
  assertClose(pot.distanceBetweenPointAndPoint({ x: 0, y: 0 }, { x: 3, y: 4 }), 5, 1e-6);
  assertClose(pot.angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(
    { x: 0, y: 0 }, { x: 1, y: 0 }, { x: 0, y: 0 }, { x: 0, y: 1 }), 90, 1e-4);

  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  for (const n of [b, st]) scene.addChild(n);
  await runFrames(1);

  // --- button: titles, colours, backgrounds per state; events by touch position
  b.setTitleForState('Pressed', ST.HIGHLIGHTED);
  b.setTitleColorForState({ r: 255, g: 0, b: 0 }, ST.HIGHLIGHTED);
  assertEq(b.getTitleForState(ST.SELECTED), 'Play', 'a state without a title shows the normal one');
  assertEq(b.getTitleColorForState(ST.HIGHLIGHTED), { r: 255, g: 0, b: 0 });
  const bgPressed = ccui.Scale9Sprite.create();
  b.setBackgroundSpriteForState(bgPressed, ST.HIGHLIGHTED);
  assert(b.getBackgroundSpriteForState(ST.HIGHLIGHTED) === bgPressed);
  assert(b.getBackgroundSpriteForState(ST.DISABLED) instanceof ccui.Scale9Sprite, 'falls back to the normal background');
  b.setTitleTTFForState('Courier', ST.NORMAL);
  assertEq(b.getTitleTTFForState(ST.NORMAL), 'Courier');
  b.setTitleTTFSizeForState(30, ST.NORMAL);
  assertEq(b.getTitleTTFSizeForState(ST.NORMAL), 30);
  b.setMargins(10, 5);
  assertEq([b.getHorizontalOrigin(), b.getVerticalMargin()], [10, 5]);
  const label = b.getTitleLabel();
  assertEq(b.getContentSize().width, label.getContentSize().width + 20, 'sized to the title and margins');
  b.setPreferredSize({ width: 300, height: 80 });
  assertEq(b.getPreferredSize(), { width: 300, height: 80 });
  assertEq(b.getContentSize(), { width: 300, height: 80 }, 'the preferred size wins');
  assert(!b.doesAdjustBackgroundImage());
  b.setLabelAnchorPoint({ x: 0, y: 0.5 });
  assertEq(b.getLabelAnchorPoint(), { x: 0, y: 0.5 });
  b.setLabelAnchorPoint({ x: 0.5, y: 0.5 });
  b.setPosition(300, 300);
  const events = record(b);
  const inside = at(b, 150, 40), outside = at(b, 500, 40);
  touch(0, inside);
  assert(b.isHighlighted() && b.isPushed(), 'pressed');
  assertEq(b.getState(), ST.HIGHLIGHTED);
  assertEq(b.getCurrentTitle(), 'Pressed');
  assertEq(b.getCurrentTitleColor(), { r: 255, g: 0, b: 0 });
  assert(b.getBackgroundSprite() === bgPressed, 'the highlighted background shows');
  await runFrames(6);
  assertClose(b.getScale(), 1.1, 1e-4, 'zoomed while pressed');
  touch(1, at(b, 160, 40));
  touch(1, outside);
  touch(1, at(b, 510, 40));
  touch(1, inside);
  touch(2, inside);
  assertEq(events, [EV.DOWN, EV.DRAG_INSIDE, EV.DRAG_EXIT, EV.DRAG_OUTSIDE, EV.DRAG_ENTER, EV.UP_INSIDE]);
  assert(!b.isPushed() && !b.isHighlighted());
  assertEq(b.getCurrentTitle(), 'Play');
  await runFrames(6);
  assertClose(b.getScale(), 1, 1e-4, 'back to its size');
  events.length = 0;
  touch(0, inside);
  touch(2, outside);
  touch(0, inside, 2);
  touch(3, inside, 2);
  assertEq(events, [EV.DOWN, EV.UP_OUTSIDE, EV.DOWN, EV.CANCEL]);
  events.length = 0;
  touch(0, outside);
  touch(2, outside);
  assertEq(events, [], 'a touch outside is not taken');
  b.setEnabled(false);
  assertEq(b.getState(), ST.DISABLED);
  touch(0, inside);
  touch(2, inside);
  assertEq(events, [], 'a disabled button takes no touch');
  b.setEnabled(true);
  b.setZoomOnTouchDown(false);
  b.setSelected(true);
  assertEq(b.getState(), ST.SELECTED);
  assert(b.isSelected());
  b.setSelected(false);
  b.sendActionsForControlEvents(EV.DOWN | EV.VALUE);
  assertEq(events, [EV.DOWN, EV.VALUE], 'one call per bit, in bit order');

  // --- slider: value from the touch, allowed range, events
  const slider = cc.ControlSlider.create(blank(200, 20), blank(200, 20), blank(20, 20));
  slider.setMinimumValue(0);
  slider.setMaximumValue(100);
  slider.setPosition(300, 100);
  scene.addChild(slider);
  const sliderEvents = record(slider, EV.VALUE);
  const left = slider.getContentSize().width / 2 - 100;  // where the track starts
  touch(0, at(slider, left + 50, 10));
  assertClose(slider.getValue(), 25, 1e-3, 'a quarter along the track');
  assert(slider.isSelected(), 'selected while held');
  touch(1, at(slider, left + 150, 10));
  assertClose(slider.getValue(), 75, 1e-3);
  touch(1, at(slider, left + 400, 10));
  assertClose(slider.getValue(), 100, 1e-3, 'held within the track');
  touch(2, at(slider, left + 400, 10));
  assert(!slider.isSelected());
  assert(sliderEvents.length >= 4 && sliderEvents.every((e) => e === EV.VALUE));
  slider.setMaximumAllowedValue(60);
  touch(0, at(slider, left + 180, 10));
  touch(2, at(slider, left + 180, 10));
  assertClose(slider.getValue(), 60, 1e-3, 'the allowed range bounds a touch');
  assertEq(slider.getMaximumAllowedValue(), 60);
  slider.setValue(500);
  assertEq(slider.getValue(), 100, 'setValue keeps within the range');
  assertClose(slider.getThumbSprite().getPositionX(), left + 200, 1e-3, 'the thumb follows the value');
  assert(slider.getSelectedThumbSprite() instanceof cc.Sprite && slider.getProgressSprite() instanceof cc.Sprite);
  assertEq(slider.locationFromTouch(new cc.Touch()).x >= 0, true);

  // --- stepper: a tap steps once; held, it repeats through the scheduler
  st.setStepValue(1);
  st.setMinimumValue(0);
  st.setMaximumValue(10);
  st.setValue(5);
  st.setPosition(300, 500);
  const stepEvents = record(st, EV.VALUE);
  const plus = at(st, 60, 15), minus = at(st, 20, 15);
  touch(0, plus);
  touch(2, plus);
  assertEq(st.getValue(), 6, 'a tap on plus');
  touch(0, minus);
  touch(2, minus);
  assertEq(st.getValue(), 5, 'a tap on minus');
  assertEq(stepEvents.length, 2);
  touch(0, plus);
  await runFrames(20);  // 1/3 s: still in the first wait
  assertEq(st.getValue(), 5, 'no repeat before the delay');
  await runFrames(40);
  const held = st.getValue();
  assert(held > 5 && held < 10, 'repeating while held: ' + held);
  await runFrames(200);
  assertEq(st.getValue(), 10, 'stops at the maximum');
  touch(2, plus);
  await runFrames(30);
  assertEq(st.getValue(), 10);
  st.setWraps(true);
  st.setValue(11);
  assertEq(st.getValue(), 0, 'wraps past the maximum');
  st.setValueWithSendingEvent(3, false);
  assertEq(st.getValue(), 3);
  assert(st.isContinuous());
  assert(st.getMinusLabel() instanceof cc.Label && st.getPlusSprite() instanceof cc.Sprite);
  st.updateLayoutUsingTouchLocation({ x: 5, y: 5 });
  st.update(0);  // one tick of the repeat (the first counts)
  assertEq(st.getValue(), 2, 'update steps the touched part');

  // --- switch: a tap toggles with the thumb moving over frames; setOn forms
  const sw = cc.ControlSwitch.create(blank(80, 30), blank(80, 30), blank(80, 30), blank(30, 30));
  sw.setPosition(600, 300);
  scene.addChild(sw);
  const swEvents = record(sw, EV.VALUE);
  assert(sw.isOn());
  const thumb = sw.getChildByName('thumb');
  assertEq(thumb.getPositionX(), 65, 'on: thumb at the right');
  touch(0, at(sw, 40, 15));
  touch(2, at(sw, 40, 15));
  assert(!sw.isOn() && !sw.hasMoved(), 'a tap switches off');
  assertEq(swEvents, [EV.VALUE]);
  const path = [];
  for (let i = 0; i < 20 && thumb.getPositionX() > 15; ++i) { await runFrames(1); path.push(thumb.getPositionX()); }
  assertEq(thumb.getPositionX(), 15, 'the thumb arrives at the left');
  assert(path.length >= 5 && path[0] < 65 && path[0] > 15, 'moved frame by frame: ' + path);
  sw.setOn(true, false);
  assertEq(thumb.getPositionX(), 65, 'without animation at once');
  sw.setOn(false);
  assert(!sw.isOn());
  assertThrows(() => sw.setOn(), F + 'ControlSwitch_setOn : wrong number of arguments');
  // a drag past the middle settles on that side
  touch(0, at(sw, 15, 15));
  touch(1, at(sw, 55, 15));
  touch(2, at(sw, 55, 15));
  assert(sw.hasMoved() && sw.isOn(), 'dragged on');
  const sw6 = cc.ControlSwitch.create(blank(80, 30), blank(80, 30), blank(80, 30), blank(30, 30),
                                      cc.Label.create(), cc.Label.create());
  assert(sw6 instanceof cc.ControlSwitch, 'the six-argument form');

  // --- potentiometer: a quarter turn clockwise adds a quarter of the range
  const dial = cc.ControlPotentiometer.create(RED, RED, RED);
  const track = cc.ControlPotentiometer.create(RED, RED, RED);
  track.initWithTrackSprite_ProgressTimer_ThumbSprite(blank(100, 100), cc.ProgressTimer.create(blank(100, 100)), blank(10, 10));
  track.setPosition(700, 500);
  scene.addChild(track);
  assertEq(track.getContentSize(), { width: 100, height: 100 });
  track.setMaximumValue(100);
  track.setValue(0);
  touch(0, at(track, 50, 90));
  touch(1, at(track, 90, 50));
  touch(2, at(track, 90, 50));
  assertClose(track.getValue(), 25, 0.01);
  assertClose(track.getProgressTimer().getPercentage(), 25, 0.01);
  dial.setPreviousLocation({ x: 1, y: 2 });
  assertEq(dial.getPreviousLocation(), { x: 1, y: 2 });

  // --- colour picker: the pickers set the colour, the colour sets the pickers
  const picker = cc.ControlColourPicker.create();
  picker.setPosition(100, 400);
  picker.setAnchorPoint(0, 0);
  scene.addChild(picker);
  const colourEvents = record(picker, EV.VALUE);
  const hue = picker.getHuePicker(), sb = picker.getcolourPicker();
  assert(hue instanceof cc.ControlHuePicker && sb instanceof cc.ControlSaturationBrightnessPicker);
  // full saturation and brightness (top right of the square), then the hue ring at 120 degrees
  const sbAt = sb.getStartPos();
  touch(0, at(picker, sbAt.x + 100, sbAt.y + 100));
  touch(2, at(picker, sbAt.x + 100, sbAt.y + 100));
  assertEq([sb.getSaturation(), sb.getBrightness()], [1, 1]);
  const hueAt = hue.getStartPos();
  touch(0, at(picker, hueAt.x + 60 - 30, hueAt.y + 60 + 30 * Math.sqrt(3)));
  touch(2, at(picker, hueAt.x + 60 - 30, hueAt.y + 60 + 30 * Math.sqrt(3)));
  assertClose(hue.getHue(), 120, 0.01);
  assertEq(picker.getColor(), { r: 0, g: 255, b: 0 }, 'green');
  assertEq(colourEvents, [EV.VALUE, EV.VALUE]);
  picker.setColor({ r: 0, g: 0, b: 255 });
  assertClose(hue.getHue(), 240, 0.01, 'the colour moves the hue');
  assertClose(hue.getHuePercentage(), 240 / 360, 1e-4);
  picker.hueSliderValueChanged(hue, EV.VALUE);
  assertEq(picker.getColor(), { r: 0, g: 0, b: 255 });
  picker.setEnabled(false);
  assert(!hue.isEnabled() && !sb.isEnabled(), 'disabling the picker disables both');
  const lone = cc.ControlHuePicker.create(scene, { x: 5, y: 6 });
  assertEq(lone.getStartPos(), { x: 5, y: 6 });
  lone.setHuePercentage(2);
  assertEq(lone.getHuePercentage(), 1, 'held within [0, 1]');
  assert(cc.ControlSaturationBrightnessPicker.create(scene, { x: 0, y: 0 }).getOverlay() instanceof cc.Sprite);
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
