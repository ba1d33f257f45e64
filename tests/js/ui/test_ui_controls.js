// The controls' state through their rows: setters and getters of buttons,
// check boxes, image views, loading bars, sliders, texts and layouts keep
// the engine's declared types (float font sizes and zoom scales, integer
// text font sizes and slider percents, byte opacities, clamped percents),
// and a pressed button shows its pressed look and zooms.
const ROUNDTRIPS = [
  // [make, setter, value, getter, expected]
  [() => ccui.Button.create(), 'setTitleFontSize', 12.5, 'getTitleFontSize', 12.5],
  [() => ccui.Button.create(), 'setTitleFontName', 'Courier', 'getTitleFontName', 'Courier'],
  [() => ccui.Button.create(), 'setTitleColor', { r: 1, g: 2, b: 300 }, 'getTitleColor', { r: 1, g: 2, b: 44 }],
  [() => ccui.Button.create(), 'setZoomScale', 0.25, 'getZoomScale', 0.25],
  [() => ccui.Button.create(), 'setScale9Enabled', 'yes', 'isScale9Enabled', true],
  [() => ccui.Button.create(), 'setCapInsetsNormalRenderer', { x: 1, y: 2, width: 3, height: 4 },
   'getCapInsetsNormalRenderer', { x: 1, y: 2, width: 3, height: 4 }],
  [() => ccui.Button.create(), 'setCapInsets', { x: 1, y: 1, width: 2, height: 2 },
   'getCapInsetsDisabledRenderer', { x: 1, y: 1, width: 2, height: 2 }],
  [() => ccui.CheckBox.create(), 'setSelected', 1, 'isSelected', true],
  [() => ccui.CheckBox.create(), 'setZoomScale', 0.5, 'getZoomScale', 0.5],
  [() => ccui.ImageView.create(), 'setCapInsets', { x: 1, y: 2, width: 3, height: 4 }, 'getCapInsets', { x: 1, y: 2, width: 3, height: 4 }],
  [() => ccui.LoadingBar.create(), 'setPercent', 42.5, 'getPercent', 42.5],
  [() => ccui.LoadingBar.create(), 'setPercent', 150, 'getPercent', 100],
  [() => ccui.LoadingBar.create(), 'setPercent', -3, 'getPercent', 0],
  [() => ccui.LoadingBar.create(), 'setDirection', 5, 'getDirection', 5],
  [() => ccui.Slider.create(), 'setPercent', '33.9', 'getPercent', 33],
  [() => ccui.Slider.create(), 'setPercent', 1000, 'getPercent', 100],
  [() => ccui.Slider.create(), 'setCapInsetProgressBarRebderer', { x: 1, y: 2, width: 3, height: 4 },
   'getCapInsetsProgressBarRebderer', { x: 1, y: 2, width: 3, height: 4 }],
  [() => ccui.Text.create(), 'setFontSize', 13.7, 'getFontSize', 13],
  [() => ccui.Text.create(), 'setFontName', 'fonts/a.ttf', 'getType', 1],
  [() => ccui.Text.create(), 'setTextHorizontalAlignment', 2, 'getTextHorizontalAlignment', 2],
  [() => ccui.Text.create(), 'setTextAreaSize', { width: 30, height: 10 }, 'getTextAreaSize', { width: 30, height: 10 }],
  [() => ccui.TextBMFont.create(), 'setString', 'größe', 'getStringLength', 5],
  [() => ccui.Layout.create(), 'setBackGroundImageOpacity', 257, 'getBackGroundImageOpacity', 1],
  [() => ccui.Layout.create(), 'setBackGroundColorVector', { x: 1, y: 0 }, 'getBackGroundColorVector', { x: 1, y: 0 }],
  [() => ccui.Layout.create(), 'setClippingEnabled', true, 'isClippingEnabled', true],
  [() => ccui.Layout.create(), 'setClippingType', 1, 'getClippingType', 1],
  [() => ccui.Widget.create(), 'setActionTag', -7, 'getActionTag', -7],
  [() => ccui.Widget.create(), 'setCallbackName', 'onOk', 'getCallbackName', 'onOk'],
  [() => ccui.Widget.create(), 'setPropagateTouchEvents', 0, 'isPropagateTouchEvents', false],
  [() => ccui.Widget.create(), 'setBright', false, 'isBright', false],
  [() => ccui.Widget.create(), 'setTouchEnabled', true, 'isTouchEnabled', true],
  [() => ccui.Widget.create(), 'setUnifySizeEnabled', true, 'isUnifySizeEnabled', true],
  [() => ccui.Widget.create(), 'setLayoutComponentEnabled', true, 'isLayoutComponentEnabled', true],
  [() => ccui.Widget.create(), 'setFocused', true, 'isFocused', true],
];
for (const [make, setter, value, getter, expected] of ROUNDTRIPS) {
  const o = make();
  o[setter](value);
  assertEq(o[getter](), expected, setter + '(' + JSON.stringify(value) + ')');
}

// Focus: one widget at a time.
const a = ccui.Widget.create(), b = ccui.Widget.create();
a.requestFocus();
assert(a.isFocused() && a.getCurrentFocusedWidget() === a);
b.requestFocus();
assert(!a.isFocused() && b.isFocused() && a.getCurrentFocusedWidget() === b, 'the focus moves');
b.setFocused(false);
assertEq(a.getCurrentFocusedWidget(), null);

// Ignoring the content adaption takes the renderer's size; the custom size stays.
const t = ccui.Text.create('abc', 'Arial', 20);
t.ignoreContentAdaptWithSize(false);
t.setContentSize({ width: 100, height: 30 });
assertEq(t.getCustomSize(), { width: 100, height: 30 });
assert(t.isIgnoreContentAdaptWithSize() === false);

(async function () {
  __test.openView(960, 640);
  const director = cc.Director.getInstance();
  const H = director.getWinSize().height;
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(1);
  const button = ccui.Button.create();
  button.setContentSize({ width: 80, height: 40 });
  button.setPosition(100, 100);
  scene.addChild(button);
  const looks = [];
  button.addTouchEventListener(function (s, type) {
    looks.push([type, s.isHighlighted(), s.getVirtualRenderer().getScale()]);
  });
  __core4.touch(0, [[1, 100, H - 100]]);
  __core4.touch(2, [[1, 100, H - 100]]);
  assertEq(looks.map((l) => [l[0], l[1], Math.round(l[2] * 100)]), [[0, true, 110], [2, false, 100]],
           'pressed: highlighted and zoomed by the zoom scale; released: back');
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
