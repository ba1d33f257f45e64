// ccui.RichText and its elements: elements pushed, inserted (indices
// clamped), removed by object and by index (indices that name no element
// remove nothing); formatText laying them out in one line, or wrapped at
// the widget's width a vertical space apart; element opacities as bytes;
// the Part's messages.
const pt = (x, y) => ({ x, y }), size = (width, height) => ({ width, height });
const RED = { r: 255, g: 0, b: 0 };
function box(w, h) {
  const n = new cc.Node();
  n.setContentSize(size(w, h));
  return n;
}
function custom(tag, w, h, opacity) {
  const n = box(w, h);
  const e = ccui.RichElementCustomNode.create(tag, RED, opacity === undefined ? 255 : opacity, n);
  e.node = n;
  return e;
}
const place = (e) => [e.node.getPositionX(), e.node.getPositionY()];

(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  const rt = ccui.RichText.create();
  assert(rt instanceof ccui.RichText && rt instanceof ccui.Widget);
  scene.addChild(rt);
  const a = custom(1, 30, 10), b = custom(2, 50, 20), c = custom(3, 20, 5);
  rt.pushBackElement(a);
  rt.pushBackElement(b);
  rt.formatText();
  assertEq([place(a), place(b)], [[0, 0], [30, 0]], 'one line, left to right on the baseline');
  assertEq(rt.getContentSize(), size(80, 20), 'the widget takes the line\'s size');

  // Inserts clamp; removals of indices that name nothing do nothing.
  const order = (list) => { rt.formatText(); return list.map((e) => e.node.getParent() ? e.node.getPositionX() : null); };
  rt.insertElement(c, 0);
  assertEq(order([c, a, b]), [0, 20, 50]);
  rt.removeElement(99);
  rt.removeElement(-1);
  assertEq(order([c, a, b]), [0, 20, 50]);
  rt.removeElement(0);
  assertEq(order([c, a, b]), [null, 0, 30]);
  rt.insertElement(c, 99);
  assertEq(order([a, b, c]), [0, 30, 80]);
  rt.insertElement(custom(4, 5, 5), -7);
  rt.removeElement('0');          // a numeric string is an index
  assertEq(order([a, b, c]), [0, 30, 80]);
  rt.removeElement(b);
  assertEq(order([a, b, c]), [0, null, 30]);
  rt.removeElement(b);            // no longer there: nothing
  rt.insertElement(b, 1);

  // Wrapped at a fixed width, lines from the top a vertical space apart.
  rt.ignoreContentAdaptWithSize(false);
  rt.setContentSize(size(60, 100));
  rt.setVerticalSpace(4);
  rt.formatText();
  // a (30) fits, b (50) does not: a new line; c (20) fits after b? 50 + 20 > 60: another.
  assertEq([place(a), place(b), place(c)], [[0, 90], [0, 66], [0, 57]]);
  assertEq(rt.getContentSize(), size(60, 100), 'a fixed size stays');

  // Text elements: a long text wraps over lines, every line within the width.
  const rt2 = ccui.RichText.create();
  rt2.ignoreContentAdaptWithSize(false);
  rt2.setContentSize(size(100, 200));
  rt2.pushBackElement(ccui.RichElementText.create(1, RED, 255, 'a rather long line of text to wrap', 'Arial', 20));
  rt2.formatText();
  const wrapped = rt2.getVirtualRendererSize();
  assert(wrapped.height > 20, 'the text takes several lines: ' + JSON.stringify(wrapped));
  const one = ccui.RichText.create();
  one.pushBackElement(ccui.RichElementText.create(1, RED, 255, 'short', 'Arial', 20));
  one.pushBackElement(ccui.RichElementText.create(2, RED, 255, 'text', 'Arial', 10));
  one.formatText();
  const w1 = one.getContentSize().width;
  assert(w1 > 0 && one.getContentSize().height > 0, 'texts measure');
  // Laid out again at the next visit after a change.
  one.pushBackElement(custom(9, 40, 5));
  scene.addChild(one);
  await runFrames(1);
  assertEq(one.getContentSize().width, w1 + 40, 'the layout follows the change at the next visit');

  // Opacities are bytes: 256 gives 0, 300 gives 44, -1 gives 255.
  const shades = [[255, 255], [256, 0], [300, 44], [-1, 255]];
  const rt3 = ccui.RichText.create();
  const elements = shades.map(([given], i) => custom(i, 1, 1, given));
  for (const e of elements) rt3.pushBackElement(e);
  rt3.formatText();
  assertEq(elements.map((e) => e.node.getOpacity()), shades.map((s) => s[1]));

  // Elements are made whole by create, or given their content by init.
  const text = new ccui.RichElementText();
  assert(text.init(1, RED, 255, 'x', 'Arial', 12) === true);
  assert(new ccui.RichElement().init(1, RED, 10) === true);
  assert(ccui.RichElementText.create(1, RED, 255, 'a', 'b', 'not a number') instanceof ccui.RichElementText,
         'a size that is no number is NaN, not a failure');
  assert(ccui.RichElementImage.create(1, RED, 255, 'sprites/fixtures/red4x3.png') instanceof ccui.RichElementImage);
  const pic = ccui.RichText.create();
  pic.pushBackElement(ccui.RichElementImage.create(1, RED, 255, 'sprites/fixtures/red4x3.png'));
  pic.pushBackElement(ccui.RichElementImage.create(2, RED, 255, 'no-such.png'));
  pic.formatText();
  assertEq(pic.getContentSize(), size(4, 3), 'an image that loads is laid out; one that does not is left out');
  assert(typeof ccui.RichElement.create === 'undefined' && typeof new ccui.RichElement().setPosition === 'undefined',
         'an element is no node and has no create');
  // A custom node shown elsewhere stays there.
  const elsewhere = box(10, 10);
  scene.addChild(elsewhere);
  const rt4 = ccui.RichText.create();
  rt4.pushBackElement(ccui.RichElementCustomNode.create(1, RED, 255, elsewhere));
  rt4.formatText();
  assert(elsewhere.getParent() === scene);

  // --- the Part's messages
  const errors = [
    [() => rt.removeElement({}), 'Invalid Native Object'],
    [() => rt.removeElement('abc'), 'js_cocos2dx_ui_RichText_removeElement : wrong number of arguments'],
    [() => rt.removeElement(), 'js_cocos2dx_ui_RichText_removeElement : wrong number of arguments'],
    [() => rt.insertElement(5, 0), 'js_cocos2dx_ui_RichText_insertElement : Error processing arguments'],
    [() => rt.pushBackElement(null), 'js_cocos2dx_ui_RichText_pushBackElement : Error processing arguments'],
    [() => ccui.RichElementImage.create(1, RED, 255), 'js_cocos2dx_ui_RichElementImage_create : wrong number of arguments'],
    [() => ccui.RichElementCustomNode.create(1, RED, 255, 5), 'js_cocos2dx_ui_RichElementCustomNode_create : Error processing arguments'],
    [() => ccui.RichElementText.create(1, 5, 255, 'a', 'b', 1), 'js_cocos2dx_ui_RichElementText_create : Error processing arguments'],
    [() => ccui.RichText.create(1), 'js_cocos2dx_ui_RichText_create : wrong number of arguments'],
    [() => text.init(1, RED), 'js_cocos2dx_ui_RichElementText_init : wrong number of arguments: 2, was expecting 6'],
  ];
  for (const [fn, message] of errors) assertThrows(fn, message);
  __test.takeLog();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
