// Layouts place their widget children by their layout parameters (linear
// vertical and horizontal with gravities and margins, relative to the
// layout and to named siblings), on request and at the next frame; margins
// cross as objects or four numbers; percent sizes and positions follow the
// parent; the layout component applies its rules; the helper finds widgets
// and cuts UTF-8 text.
const NONE = 0, LEFT = 1, TOP = 2, RIGHT = 3, BOTTOM = 4, CENTER_VERTICAL = 5, CENTER_HORIZONTAL = 6;
const R = { PARENT_TOP_LEFT: 1, CENTER_IN_PARENT: 5, PARENT_RIGHT_BOTTOM: 9, LOCATION_RIGHT_OF_TOPALIGN: 16,
            LOCATION_BELOW_CENTER: 20, LOCATION_ABOVE_LEFTALIGN: 10 };
const ABSOLUTE = 0, VERTICAL = 1, HORIZONTAL = 2, RELATIVE = 3;

function child(param) {
  const w = ccui.Widget.create();
  w.setContentSize({ width: 50, height: 20 });   // anchored at its centre
  w.setPosition(-1, -1);
  if (param) w.setLayoutParameter(param);
  return w;
}
function linear(gravity, margin) {
  const p = ccui.LinearLayoutParameter.create();
  p.setGravity(gravity);
  if (margin) p.setMargin(margin);
  return p;
}
function relative(align, name, to, margin) {
  const p = ccui.RelativeLayoutParameter.create();
  p.setAlign(align);
  if (name) p.setRelativeName(name);
  if (to) p.setRelativeToWidgetName(to);
  if (margin) p.setMargin(margin);
  return p;
}

const CASES = [
  // [title, layout type, layout size, children's parameters, expected positions]
  ['vertical: none, right with a top margin, centred with a left margin', VERTICAL, [200, 300],
   [null, linear(RIGHT, { top: 5 }), linear(CENTER_HORIZONTAL, { left: 4 })],
   [[25, 290], [175, 265], [104, 245]]],
  ['vertical: bottom margins push the next child down', VERTICAL, [200, 300],
   [linear(LEFT, { bottom: 10 }), linear(NONE)], [[25, 290], [25, 260]]],
  ['horizontal: none, bottom with side margins, centred', HORIZONTAL, [300, 100],
   [null, linear(BOTTOM, { left: 5, right: 7 }), linear(CENTER_VERTICAL)],
   [[25, 90], [80, 10], [137, 50]]],
  ['horizontal: a top margin lowers the child', HORIZONTAL, [300, 100], [linear(TOP, { top: 6 })], [[25, 84]]],
  ['relative: corners, centre, and siblings by name', RELATIVE, [200, 100],
   [relative(R.PARENT_TOP_LEFT, 'a', '', { left: 3, top: 4 }),
    relative(R.LOCATION_RIGHT_OF_TOPALIGN, 'b', 'a', { left: 2 }),
    relative(R.CENTER_IN_PARENT),
    relative(R.PARENT_RIGHT_BOTTOM, '', '', { right: 1, bottom: 2 }),
    relative(R.LOCATION_BELOW_CENTER, '', 'a')],
   [[28, 86], [80, 86], [100, 50], [174, 12], [28, 66]]],
  ['relative: a sibling named later is placed first', RELATIVE, [200, 100],
   [relative(R.LOCATION_ABOVE_LEFTALIGN, '', 'base'), relative(R.PARENT_RIGHT_BOTTOM, 'base')],
   [[175, 30], [175, 10]]],
  ['relative: an unknown name or alignment leaves the child', RELATIVE, [200, 100],
   [relative(99), relative(R.LOCATION_BELOW_CENTER, '', 'nobody')], [[-1, -1], [100, -10]]],
  ['absolute: children stay where they are', ABSOLUTE, [200, 100], [linear(RIGHT), null], [[-1, -1], [-1, -1]]],
];

function build(type, size, params) {
  const layout = ccui.Layout.create();
  layout.setLayoutType(type);
  layout.setContentSize({ width: size[0], height: size[1] });
  const children = params.map((p) => child(p));
  for (const c of children) layout.addChild(c);
  return [layout, children];
}
const at = (children) => children.map((c) => [Math.round(c.getPosition().x), Math.round(c.getPosition().y)]);
for (const [title, type, size, params, expected] of CASES) {
  const [layout, children] = build(type, size, params);
  layout.forceDoLayout();
  assertEq(at(children), expected, title);
}

// The boxes are layouts of their type.
assertEq([ccui.HBox.create().getLayoutType(), ccui.VBox.create({ width: 1, height: 2 }).getLayoutType(),
          ccui.RelativeBox.create().getLayoutType()], [HORIZONTAL, VERTICAL, RELATIVE]);
assertEq(ccui.VBox.create({ width: 10, height: 20 }).getContentSize(), { width: 10, height: 20 });
const vb = new ccui.VBox();
assertEq(vb.initWithSize({ width: 5, height: 6 }), true);
assertEq(vb.getContentSize(), { width: 5, height: 6 });

// --- margins: the object and the four-number forms
const MARGINS = [
  // [arguments, expected margin]
  [[{ left: 1, top: 2, right: 3, bottom: 4 }], { left: 1, top: 2, right: 3, bottom: 4 }],
  [[1, 2, 3, 4], { left: 1, top: 2, right: 3, bottom: 4 }],
  [[{ left: 1, top: 2, right: 3 }], { left: 1, top: 2, right: 3, bottom: 0 }],
  [[{ left: '5', top: true, right: null, bottom: 2.5 }], { left: 5, top: 1, right: 0, bottom: 2.5 }],
  [[{}], { left: 0, top: 0, right: 0, bottom: 0 }],
  [['1', '2', { valueOf() { return 3; } }, -4], { left: 1, top: 2, right: 3, bottom: -4 }],
];
const p = ccui.LayoutParameter.create();
for (const [args, expected] of MARGINS) {
  p.setMargin.apply(p, args);
  assertEq(p.getMargin(), expected, 'setMargin(' + JSON.stringify(args) + ')');
}
p.setMargin(1, 2, 3, 4);
const got = p.getMargin();
got.left = 100;
assertEq(p.getMargin().left, 1, 'getMargin gives a fresh object');
assertThrows(() => p.setMargin(5), 'js_cocos2dx_LayoutParameter_setMargin : Error processing arguments');
assertThrows(() => p.setMargin(null), 'js_cocos2dx_LayoutParameter_setMargin : Error processing arguments');
assertThrows(() => p.setMargin(1, 2), 'Invalid number of arguments');
assertThrows(() => p.setMargin(), 'Invalid number of arguments');
assertThrows(() => p.getMargin(1), 'Invalid number of arguments');
assertThrows(() => p.setMargin(1, { valueOf() { throw new Error('no number'); } }, 3, 4), 'no number');
assertThrows(() => p.setMargin({ get left() { throw new Error('no left'); } }), 'no left');
assertEq(p.getMargin(), { left: 1, top: 2, right: 3, bottom: 4 }, 'a failed setMargin changes nothing');
assertThrows(() => ccui.LayoutParameter.prototype.getMargin.call({}), 'Invalid Native Object');
assertThrows(() => ccui.LayoutParameter.prototype.setMargin.call(ccui.Button.create(), 1, 2, 3, 4), 'Invalid Native Object');
const rel = ccui.RelativeLayoutParameter.create();
rel.setMargin({ left: 9 });
assertEq(rel.getMargin().left, 9, 'the kinds inherit the margin methods');

// --- percent sizes and positions follow the parent
{
  const parent = ccui.Layout.create();
  parent.setContentSize({ width: 400, height: 200 });
  const w = ccui.Widget.create();
  parent.addChild(w);
  w.setSizeType(1);
  w.setSizePercent({ x: 0.5, y: 0.25 });
  w.setPositionType(1);
  w.setPositionPercent({ x: 0.25, y: 0.5 });
  assertEq([w.getContentSize(), w.getPosition()], [{ width: 200, height: 50 }, { x: 100, y: 100 }]);
  parent.setContentSize({ width: 800, height: 400 });
  assertEq([w.getContentSize(), w.getPosition()], [{ width: 400, height: 100 }, { x: 200, y: 200 }],
           'they follow a resized parent');
  assertEq([w.getLeftBoundary(), w.getRightBoundary(), w.getBottomBoundary(), w.getTopBoundary()], [0, 400, 150, 250]);
  w.setPositionType(0);
  w.setPosition(40, 20);
  const pp = w.getPositionPercent();
  assertClose(pp.x, 0.05, 1e-6); assertClose(pp.y, 0.05, 1e-6);
  w.setFlippedX(true);
  assertEq([w.isFlippedX(), w.isFlippedY()], [true, false]);
}

// --- the layout component's rules
{
  const parent = new cc.Node();
  parent.setContentSize({ width: 400, height: 200 });
  const n = new cc.Node();
  n.setContentSize({ width: 10, height: 10 });
  parent.addChild(n);
  const lc = ccui.LayoutComponent.bindLayoutComponent(n);
  lc.setPercentWidthEnabled(true);
  lc.setPercentWidth(0.5);
  lc.setHorizontalEdge(2);   // right
  lc.setRightMargin(10);
  lc.setVerticalEdge(2);     // top
  lc.setTopMargin(20);
  lc.refreshLayout();
  assertEq(n.getContentSize(), { width: 200, height: 10 });
  assertEq(n.getPosition(), { x: 190, y: 170 }, 'right and top edges with margins');
  lc.setStretchHeightEnabled(true);
  lc.setBottomMargin(5);
  lc.refreshLayout();
  assertEq(n.getContentSize().height, 175, 'stretched between its margins');
  const a = lc.getAnchorPosition(); a.x = 9;
  assertEq(lc.getAnchorPosition(), { x: 0, y: 0 }, 'a fresh point every time');
}

// --- the helper: searches and UTF-8 text
{
  const root = ccui.Layout.create();
  const ok = ccui.Button.create();
  ok.setName('ok'); ok.setTag(3); ok.setActionTag(77);
  const box = ccui.HBox.create();
  root.addChild(box);
  box.addChild(ok);
  assert(ccui.Helper.seekWidgetByName(root, 'ok') === ok, 'found by name, the same script object');
  assert(ccui.Helper.seekWidgetByTag(root, 3) === ok);
  assert(ccui.Helper.seekActionWidgetByActionTag(root, 77) === ok);
  assertEq(ccui.Helper.seekWidgetByName(root, 'nobody'), null);
  // Searched in order (a widget before its children), and through a chain
  // deeper than the native stack would allow.
  const first = ccui.Widget.create(), second = ccui.Widget.create();
  first.setTag(5); second.setTag(5);
  const deep = ccui.Widget.create();
  first.addChild(deep);
  root.addChild(first);
  root.addChild(second);
  assert(ccui.Helper.seekWidgetByTag(root, 5) === first, 'the first in order');
  // Built from the tip up: each widget added to a parent without ancestors,
  // as deep as a tree may grow (1000 levels in all).
  const tip = ccui.Widget.create();
  tip.setName('tip');
  let top = tip;
  for (let i = 0; i < 990; i++) { const w = ccui.Widget.create(); w.addChild(top); top = w; }
  deep.addChild(top);
  assert(ccui.Helper.seekWidgetByName(root, 'tip') === tip, 'found at the end of a long chain');
  assertEq(ccui.Helper.seekWidgetByTag(root, 12345), null);
  const SUB = [
    // [text, start, length, expected]
    ['héllo', 1, 3, 'éll'],
    ['abc', 2 / 2, 4 / 2, 'bc'],
    ['日本語', 2, 5, '語'],
    ['日本語', 3, 1, ''],
    ['日本語', 0, 0, ''],
    ['abc', 1, -1, 'bc'],
    ['abc', -1, 1, ''],
    ['a😀b', 1, 1, '😀'],
  ];
  for (const [s, start, len, expected] of SUB)
    assertEq(ccui.Helper.getSubStringOfUTF8String(s, start, len), expected, JSON.stringify([s, start, len]));
  assertEq(ccui.Helper.restrictCapInsetRect({ x: 1, y: 2, width: 50, height: 5 }, { width: 10, height: 10 }),
           { x: 0, y: 2, width: 0, height: 5 });
  ccui.Helper.changeLayoutSystemActiveState(0);
  ccui.Helper.changeLayoutSystemActiveState({});
}

// --- layouts place their children at the next frame
(async function () {
  __test.openView(960, 640);
  const director = cc.Director.getInstance();
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(1);
  const [layout, children] = build(VERTICAL, [200, 300], [null, linear(RIGHT)]);
  scene.addChild(layout);
  await runFrames(1);
  assertEq(at(children), [[25, 290], [175, 270]], 'placed when drawn');
  children[0].setLayoutParameter(linear(CENTER_HORIZONTAL));
  await runFrames(1);
  assertEq(at(children), [[100, 290], [175, 270]], 'a new parameter places again');
  layout.removeChild(children[0]);
  await runFrames(1);
  assertEq(at(children.slice(1)), [[175, 290]], 'and so does a removed child');
  layout.setBackGroundColorType(1);
  layout.setBackGroundColor({ r: 10, g: 20, b: 30 });
  layout.setBackGroundColorType(2);
  layout.setBackGroundImage('missing.png');
  layout.removeBackGroundImage();
  await runFrames(1);
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
