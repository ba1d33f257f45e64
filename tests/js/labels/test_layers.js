// Layers: plain, colour (colour, opacity, size, blend function), gradient
// (start and end colours and opacities, vector, compressed interpolation and
// the corner colours they give) and the multiplexer (switching, indices out
// of range ignored); the rows whose argument handling is their own.
require('labels/labels_helpers.js');

const win = cc.Director.getInstance().getWinSize();
const RED = { r: 255, g: 0, b: 0, a: 255 }, BLUE = { r: 0, g: 0, b: 255, a: 255 };

// --- cc.Layer
assert(cc.Layer.create() instanceof cc.Layer, 'cc.Layer.create');

// --- cc.LayerColor: colour and opacity are the node's; the size is the
// window's unless given.
const plain = cc.LayerColor.create();
assertEq([plain.getColor(), plain.getOpacity(), sizeOf(plain)], [{ r: 0, g: 0, b: 0 }, 0, [win.width, win.height]]);
const tinted = cc.LayerColor.create({ r: 10, g: 20, b: 30, a: 40 });
assertEq([tinted.getColor(), tinted.getOpacity(), sizeOf(tinted)],
         [{ r: 10, g: 20, b: 30 }, 40, [win.width, win.height]], 'one colour');
const sized = cc.LayerColor.create({ r: 1, g: 2, b: 3, a: 4 }, 100, 50);
assertEq(sizeOf(sized), [100, 50], 'colour and size');
const nanSized = cc.LayerColor.create({ r: 1, g: 2, b: 3, a: 4 }, 'wide', 'high');
assert(isNaN(nanSized.getContentSize().width), 'non-numeric sizes reach the engine as NaN');
sized.changeWidth(70);
assertEq(sizeOf(sized), [70, 50]);
sized.changeHeight(20);
assertEq(sizeOf(sized), [70, 20]);
sized.changeWidthAndHeight(5, 6);
assertEq(sizeOf(sized), [5, 6]);
assertEq(sized.getBlendFunc(), { src: 0x302, dst: 0x303 }, 'a colour layer blends non-premultiplied');
sized.setBlendFunc({ src: 1, dst: 0 });
assertEq(sized.getBlendFunc(), { src: 1, dst: 0 });
sized.setColor({ r: 255, g: 0, b: 0 });
sized.setOpacity(51);
for (const c of __labels.corners(sized)) assertEq([c.r, c.g, c.b, Math.round(c.a * 255)], [1, 0, 0, 51], 'one colour everywhere');

// init: no argument, a colour, or a colour and a size (the native is named
// after initWithColor).
const initLayer = new cc.LayerColor();
assertEq(initLayer.init(), true);
assertEq(sizeOf(initLayer), [win.width, win.height]);
assertEq(initLayer.init({ r: 9, g: 9, b: 9, a: 9 }), true);
assertEq(initLayer.getOpacity(), 9);
assertEq(initLayer.init({ r: 9, g: 9, b: 9, a: 9 }, 30, 40), true);
assertEq(sizeOf(initLayer), [30, 40]);

// --- cc.LayerGradient
const g0 = cc.LayerGradient.create();
assertEq([g0.getStartColor(), g0.getEndColor(), g0.getStartOpacity(), g0.getEndOpacity(), g0.getVector(),
          g0.isCompressedInterpolation()],
         [{ r: 0, g: 0, b: 0 }, { r: 0, g: 0, b: 0 }, 255, 255, { x: 0, y: -1 }, true], 'defaults');
const g = cc.LayerGradient.create({ r: 255, g: 0, b: 0, a: 200 }, { r: 0, g: 0, b: 255, a: 100 });
assertEq([g.getStartColor(), g.getEndColor(), g.getStartOpacity(), g.getEndOpacity(), g.getVector()],
         [{ r: 255, g: 0, b: 0 }, { r: 0, g: 0, b: 255 }, 200, 100, { x: 0, y: -1 }], 'two colours');
const g3 = cc.LayerGradient.create(RED, BLUE, { x: 1, y: 0 });
assertEq(g3.getVector(), { x: 1, y: 0 }, 'two colours and a vector');
assert(g3 instanceof cc.LayerColor, 'a gradient is a colour layer');

// Corner colours (bottom left, bottom right, top left, top right): the share
// of the start colour at each corner, as a table of vectors.
function startShares(layer) {
  return __labels.corners(layer).map((c) => Math.round(c.r * 1000) / 1000);
}
const shareRows = [
  { v: { x: 0, y: -1 }, compressed: true, shares: [0, 0, 1, 1] },  // start at the top
  { v: { x: 1, y: 0 }, compressed: true, shares: [1, 0, 1, 0] },   // start at the left
  { v: { x: 1, y: 0 }, compressed: false, shares: [0.854, 0.146, 0.854, 0.146] },
  { v: { x: 1, y: 1 }, compressed: true, shares: [1, 0.5, 0.5, 0] },
  { v: { x: 0, y: 0 }, compressed: true, shares: [1, 1, 1, 1] },   // no direction: the start colour
];
for (const row of shareRows) {
  g3.setVector(row.v);
  g3.setCompressedInterpolation(row.compressed);
  assertEq(g3.isCompressedInterpolation(), row.compressed);
  assertEq(startShares(g3), row.shares, JSON.stringify(row));
}
// The start colour is the node's colour; opacities scale with the node's.
g3.setVector({ x: 0, y: -1 });
g3.setCompressedInterpolation(true);
g3.setColor({ r: 0, g: 255, b: 0 });
assertEq(g3.getStartColor(), { r: 0, g: 255, b: 0 });
g3.setStartColor({ r: 0, g: 0, b: 0 });
assertEq(g3.getColor(), { r: 0, g: 0, b: 0 }, 'setStartColor colours the node');
g3.setEndColor({ r: 1, g: 2, b: 3 });
assertEq(g3.getEndColor(), { r: 1, g: 2, b: 3 });
g3.setStartOpacity(255);
g3.setEndOpacity(0);
g3.setOpacity(102);
assertEq(__labels.corners(g3).map((c) => Math.round(c.a * 1000) / 1000), [0, 0, 0.4, 0.4], 'opacities');

// Opacities are bytes: the low 8 bits of the 16-bit conversion.
const opacityRows = [[300, 44], [-1, 255], [255, 255], [256, 0], ['7', 7], [1.9, 1]];
for (const [input, out] of opacityRows) {
  g3.setStartOpacity(input);
  assertEq(g3.getStartOpacity(), out, 'start opacity ' + input);
  g3.setEndOpacity(input);
  assertEq(g3.getEndOpacity(), out, 'end opacity ' + input);
}
const gInit = new cc.LayerGradient();
assertEq(gInit.init(), true);
assertEq(gInit.initWithColor(RED, BLUE), true);
assertEq(gInit.getEndColor(), { r: 0, g: 0, b: 255 });
assertEq(gInit.initWithColor(BLUE, RED, { x: 0, y: 1 }), true);
assertEq(gInit.getVector(), { x: 0, y: 1 });

// --- cc.LayerMultiplex: one layer shown at a time.
const l1 = cc.Layer.create(), l2 = cc.Layer.create(), l3 = cc.Layer.create();
const mux = cc.LayerMultiplex.create(l1, l2);
assertEq(mux.getChildren().length, 1);
assert(mux.getChildren()[0] === l1, 'the first layer is shown');
mux.switchTo(1);
assert(mux.getChildren().length === 1 && mux.getChildren()[0] === l2, 'switchTo(1)');
for (const bad of [2, -1, 1000, 2147483647]) {
  mux.switchTo(bad);
  assert(mux.getChildren()[0] === l2, 'switchTo(' + bad + ') is ignored');
}
mux.addLayer(l3);
mux.switchTo(2);
assert(mux.getChildren()[0] === l3, 'an added layer can be shown');
mux.switchToAndReleaseMe(0);
assert(mux.getChildren()[0] === l1, 'switchToAndReleaseMe');
mux.switchToAndReleaseMe(9);
assert(mux.getChildren()[0] === l1, 'out of range: ignored');

const mux2 = new cc.LayerMultiplex();
assertEq(mux2.init(), true);
assertEq(mux2.getChildren().length, 0);
assertEq(mux2.initWithArray([l2, {}, 3, new cc.Node()]), true);
assert(mux2.getChildren().length === 1 && mux2.getChildren()[0] === l2, 'only the layers of the array count');
mux2.switchTo(1);
assert(mux2.getChildren()[0] === l2, 'a one-layer multiplexer stays');
assertEq(mux2.initWithArray([]), true);
assertEq(mux2.getChildren().length, 0, 'a new array takes the shown layer away');

// --- telling rows and errors
runErrorTable([
  ['Layer.create(1)', () => cc.Layer.create(1), 'js_cocos2dx_Layer_create : wrong number of arguments', false],
  ['LayerColor.create colour and one number', () => cc.LayerColor.create(RED, 1),
   'js_cocos2dx_LayerColor_create : wrong number of arguments', false],
  ['LayerColor.create not a colour', () => cc.LayerColor.create(5), 'js_cocos2dx_LayerColor_create : wrong number of arguments', false],
  ['LayerColor init colour and one number', () => initLayer.init(RED, 1),
   'js_cocos2dx_LayerColor_initWithColor : wrong number of arguments', false],
  ['LayerGradient init with an argument', () => gInit.init(RED), count('js_cocos2dx_LayerGradient_init', 1, 0), false],
  ['LayerGradient.create one colour', () => cc.LayerGradient.create(RED),
   'js_cocos2dx_LayerGradient_create : wrong number of arguments', false],
  ['LayerGradient.create bad vector', () => cc.LayerGradient.create(RED, BLUE, 3),
   'js_cocos2dx_LayerGradient_create : wrong number of arguments', false],
  ['initWithColor one colour', () => gInit.initWithColor(RED), 'js_cocos2dx_LayerGradient_initWithColor : wrong number of arguments', false],
  ['setStartOpacity "x"', () => g3.setStartOpacity('x'), 'js_cocos2dx_LayerGradient_setStartOpacity : Error processing arguments', true],
  ['setVector receiver', () => cc.LayerGradient.prototype.setVector.call(cc.LayerColor.create(), { x: 0, y: 0 }),
   'js_cocos2dx_LayerGradient_setVector : Invalid Native Object', true],
  ['changeWidth count', () => sized.changeWidth(), count('js_cocos2dx_LayerColor_changeWidth', 0, 1), false],
  ['initWithArray number', () => mux2.initWithArray(5), 'js_cocos2dx_LayerMultiplex_initWithArray : Error processing arguments', true],
  ['addLayer unpaired', () => mux2.addLayer({}), 'Invalid Native Object', true],
  ['addLayer number', () => mux2.addLayer(5), 'js_cocos2dx_LayerMultiplex_addLayer : Error processing arguments', true],
  ['addLayer not a layer', () => mux2.addLayer(new cc.Node()), 'js_cocos2dx_LayerMultiplex_addLayer : Error processing arguments', true],
  ['switchTo NaN', () => mux.switchTo(NaN), 'js_cocos2dx_LayerMultiplex_switchTo : Error processing arguments', true],
]);
