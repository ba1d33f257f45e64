// cc.Label: text and content size, system, TrueType and bitmap fonts,
// character maps, alignment, dimensions and wrapping, colours and effects,
// letters, and the rows whose argument handling is their own.
require('labels/labels_helpers.js');

// --- creation and text; system fonts measure with the font's own advances
// and line height (DejaVu Sans for any name: 'i' is 3 wide at size 10, 'W'
// 20 at size 20; a line is 12 at size 10, 23 at size 20).
const empty = cc.Label.create();
assert(empty instanceof cc.Label && empty instanceof cc.SpriteBatchNode, 'cc.Label.create');
assertEq(empty.getString(), '');
assertEq(sizeOf(empty), [0, 0], 'an empty label has no size');
assert(new cc.Label() instanceof cc.Label, 'JS constructor');

const hello = cc.Label.createWithSystemFont('Hello', 'Arial', 20);
assertEq([hello.getString(), hello.getSystemFontName(), hello.getSystemFontSize()], ['Hello', 'Arial', 20]);
assertEq(sizeOf(hello), [51, 23], 'five characters of size 20');
assertEq([hello.getStringLength(), hello.getStringNumLines()], [5, 1]);
assertEq(hello.getDimensions(), { width: 0, height: 0 }, 'three arguments: zero dimensions');
assertEq([hello.getHorizontalAlignment(), hello.getVerticalAlignment()], [0, 0]);

// The size follows the text, the font and the line breaks.
const sizeRows = [
  { text: 'Hi', font: 10, size: [11, 12] },
  { text: 'ab\ncdef', font: 10, size: [22, 24], lines: 2 },
  { text: 'héllo', font: 10, size: [24, 12], length: 5 },
  { text: 'iiiii', font: 10, size: [15, 12] },
  { text: 'WWWWW', font: 20, size: [100, 23] },
  { text: 'a\n\nb', font: 10, size: [6, 36], lines: 3 },
  { text: '', font: 10, size: [0, 0] },
];
for (const row of sizeRows) {
  const l = cc.Label.createWithSystemFont(row.text, 'Arial', row.font);
  assertEq(sizeOf(l), row.size, JSON.stringify(row.text));
  if (row.lines) assertEq(l.getStringNumLines(), row.lines, row.text + ' lines');
  if (row.length) assertEq(l.getStringLength(), row.length, row.text + ' length');
}
// The font's kerning pairs close letters up: 'AV' is narrower than 'A' and 'V' apart.
{
  const width = (t) => cc.Label.createWithSystemFont(t, 'Arial', 32).getContentSize().width;
  assert(width('AV') < width('A') + width('V'), 'kerning: ' + width('AV') + ' against ' + (width('A') + width('V')));
  assertEq(width('HH'), 2 * width('H'), 'no kerning between letters without a pair');
}
hello.setString('Hello, world');
assertEq(sizeOf(hello), [118, 23], 'setString resizes');
hello.setSystemFontSize(10);
assertEq(sizeOf(hello), [59, 12], 'setSystemFontSize resizes');
hello.setSystemFontName('Courier');
assertEq(hello.getSystemFontName(), 'Courier');
hello.setString(12);
assertEq(hello.getString(), '12', 'a number becomes its text');

// Dimensions and wrapping.
// ('one' is 18 wide at size 10, 'one two' 39, 'two three' 47.)
const para = cc.Label.createWithSystemFont('one two three', 'Arial', 10, { width: 30, height: 0 }, 1, 2);
assertEq([para.getWidth(), para.getHeight(), para.getTextAlignment(), para.getVerticalAlignment()], [30, 0, 1, 2]);
assertEq(para.getStringNumLines(), 3, 'wrapped at the spaces within 30');
assertEq(sizeOf(para), [30, 36]);
para.setWidth(40);
assertEq(para.getStringNumLines(), 2, "within 40: 'one two' fits on the first line");
para.setWidth(30);
para.setDimensions(200, 100);
assertEq([para.getStringNumLines(), ...sizeOf(para)], [1, 200, 100], 'wider: one line; the box is the dimensions');
para.setWidth(0);
para.setHeight(0);
para.setMaxLineWidth(30);
assertEq([para.getMaxLineWidth(), para.getStringNumLines()], [30, 3], 'the maximum line width wraps too');
para.setString('abcdefghij');
assertEq(para.getStringNumLines(), 2, 'a word wider than the line breaks between its characters');
para.setLineBreakWithoutSpace(true);
para.setString('ab cdefgh');
assertEq(para.getStringNumLines(), 2, 'breaking without spaces fills each line');
para.setLineHeight(20);
assertEq([para.getLineHeight(), sizeOf(para)[1]], [20, 40], 'line height');
para.setAdditionalKerning(2);
assertEq(para.getAdditionalKerning(), 2);
para.setClipMarginEnabled(true);
assertEq(para.isClipMarginEnabled(), true);

// Alignment: two arguments set both, one keeps the vertical alignment.
para.setAlignment(2, 1);
assertEq([para.getHorizontalAlignment(), para.getVerticalAlignment()], [2, 1]);
para.setAlignment(1);
assertEq([para.getTextAlignment(), para.getVerticalAlignment()], [1, 1], 'one argument: horizontal only');
para.setHorizontalAlignment(0);
para.setVerticalAlignment(2);
assertEq([para.getHorizontalAlignment(), para.getVerticalAlignment()], [0, 2]);

// Letters: sprites placed on the text; null past it and for a line break.
const letters = cc.Label.createWithSystemFont('ab\nc', 'Arial', 10);
letters.setAnchorPoint(0, 0);
const b = letters.getLetter(1);
assert(b instanceof cc.Sprite, 'getLetter gives a sprite');
assert(b.getParent() === letters, 'the letter is a child of the label');
assertEq(b.getPosition(), { x: 9, y: 18 }, 'second letter of the first line, centre');
assert(letters.getLetter(1) === b, 'the same letter again');
assertEq(letters.getLetter(2), null, 'a line break has no letter');
assertEq(letters.getLetter(4), null, 'past the text');
assertEq(letters.getLetter(-1), null);
letters.setString('a');
assertEq(b.getParent(), null, 'a letter past the new text leaves the label');

// Colours and effects.
const fx = cc.Label.createWithSystemFont('fx', 'Arial', 12);
assertEq(fx.getTextColor(), { r: 255, g: 255, b: 255, a: 255 }, 'white text by default');
fx.setTextColor({ r: 10, g: 20, b: 30, a: 40 });
assertEq(fx.getTextColor(), { r: 10, g: 20, b: 30, a: 40 });
fx.enableShadow();
let e = __labels.effects(fx);
assertEq([e.shadow, e.shadowColor, e.shadowOffset, e.shadowBlur],
         [true, { r: 0, g: 0, b: 0, a: 255 }, { width: 2, height: -2 }, 0], 'enableShadow() defaults');
fx.enableShadow({ r: 1, g: 2, b: 3, a: 4 }, { width: 5, height: 6 }, 7);
e = __labels.effects(fx);
assertEq([e.shadowColor, e.shadowOffset, e.shadowBlur], [{ r: 1, g: 2, b: 3, a: 4 }, { width: 5, height: 6 }, 7]);
fx.enableOutline({ r: 9, g: 8, b: 7, a: 6 });
e = __labels.effects(fx);
assertEq([e.effect, e.effectColor, e.outlineSize, e.shadow], ['outline', { r: 9, g: 8, b: 7, a: 6 }, -1, true],
         'an outline with one argument has size -1; the shadow stays');
fx.enableOutline({ r: 9, g: 8, b: 7, a: 6 }, 3);
assertEq(__labels.effects(fx).outlineSize, 3);
fx.enableGlow({ r: 0, g: 255, b: 0, a: 255 });
assertEq(__labels.effects(fx).effect, 'glow');
fx.disableEffect();
e = __labels.effects(fx);
assertEq([e.effect, e.shadow], ['normal', false], 'disableEffect');

// TrueType configurations (hand-written createWithTTF / setTTFConfig); the
// configuration never comes back.
const ttf = cc.Label.prototype.createWithTTF({ fontFilePath: 'fonts/any.ttf', fontSize: 10 }, 'abc');
assert(ttf instanceof cc.Label, 'createWithTTF');
assertEq([__labels.effects(ttf).type, ...sizeOf(ttf)], ['ttf', 18, 12], 'a TrueType label measures by its font at its size');
assertEq(ttf.getTTFConfig(), null, 'getTTFConfig is always null');
ttf.setTTFConfig({ fontFilePath: 'fonts/any.ttf', fontSize: 20 });
assertEq(sizeOf(ttf), [36, 23], 'a new configuration resizes');
assertEq(ttf.getTTFConfig(), null);

// Bitmap fonts: the .fnt file's advances and line height.
const bm = cc.Label.createWithBMFont(FNT, '010');
assert(bm instanceof cc.Label, 'createWithBMFont');
assertEq([bm.getBMFontFilePath(), ...sizeOf(bm)], [FNT, 32, 24], 'advances 12 + 8 + 12, line height 24');
bm.setString('A W');
assertEq(sizeOf(bm), [42, 24], '16 + 6 + 20');
bm.setString('0?');
assertEq(sizeOf(bm), [12, 24], 'a character the font does not have takes no room');
assertEq(cc.Label.createWithBMFont('labels/fixtures/missing.fnt', 'x'), null, 'an unreadable font: null');
assertEq(cc.Label.createWithBMFont(FNT, 'A', 1, 100, { x: 1, y: 2 }).getTextAlignment(), 1, 'five arguments');
const toBm = cc.Label.createWithSystemFont('11', 'Arial', 10);
assertEq(toBm.setBMFontFilePath(FNT), true, 'setBMFontFilePath returns the engine result');
assertEq(sizeOf(toBm), [16, 24]);
assertEq(toBm.setBMFontFilePath('nope.fnt', { x: 0, y: 0 }), false);
assertEq(toBm.getBMFontFilePath(), FNT, 'a failed change keeps the font');

// Character maps: the texture form first, then anything as a file name, or
// one plist.
const tex = new cc.Texture2D();
const byTexture = cc.Label.createWithCharMap(tex, 10, 14, 48);
assert(byTexture instanceof cc.Label, 'texture form');
byTexture.setString('123');
assertEq([__labels.effects(byTexture).type, ...sizeOf(byTexture)], ['charmap', 30, 14]);
const byFile = cc.Label.createWithCharMap(MAP_IMAGE, 8, 9, 48);
byFile.setString('12');
assertEq(sizeOf(byFile), [16, 9], 'file form');
assertEq(cc.Label.createWithCharMap('labels/fixtures/none.png', 8, 9, 48), null, 'a missing image: null');
const byPlist = cc.Label.createWithCharMap(MAP_PLIST);
byPlist.setString('1234');
assertEq(sizeOf(byPlist), [40, 14], 'plist form: item size from the plist');
assertEq(cc.Label.createWithCharMap(tex, '7', 14, 48) instanceof cc.Label, true, 'numbers may be numeric strings');
// A texture of another class goes on to the string form with the object's
// text, which names no file.
assertEq(cc.Label.createWithCharMap(new cc.Node(), 7, 14, 48), null);
const setMap = cc.Label.create();
assertEq(setMap.setCharMap(tex, 5, 6, 32), true);
assertEq(setMap.setCharMap(MAP_PLIST), true);
assertEq(setMap.setCharMap('labels/fixtures/none.plist'), false);

// --- telling rows and errors
const L = 'js_cocos2dx_Label_';
runErrorTable([
  ['create with an argument', () => cc.Label.create(1), L + 'create : wrong number of arguments', false],
  ['createWithSystemFont 7 arguments', () => cc.Label.createWithSystemFont('a', 'b', 1, { width: 0, height: 0 }, 0, 0, 0),
   L + 'createWithSystemFont : wrong number of arguments', false],
  ['createWithSystemFont 2 arguments', () => cc.Label.createWithSystemFont('a', 'b'),
   L + 'createWithSystemFont : wrong number of arguments', false],
  ['createWithSystemFont alignment "x"', () => cc.Label.createWithSystemFont('a', 'b', 1, { width: 0, height: 0 }, 'x'),
   L + 'createWithSystemFont : Error processing arguments', true],
  ['createWithSystemFont size not an object', () => cc.Label.createWithSystemFont('a', 'b', 1, 5),
   L + 'createWithSystemFont : Error processing arguments', true],
  ['createWithBMFont one string', () => cc.Label.createWithBMFont(FNT), L + 'createWithBMFont : wrong number of arguments', false],
  ['createWithBMFont bad alignment', () => cc.Label.createWithBMFont(FNT, 'a', NaN),
   L + 'createWithBMFont : Error processing arguments', true],
  ['createWithCharMap two arguments', () => cc.Label.createWithCharMap(MAP_IMAGE, 1),
   L + 'createWithCharMap : wrong number of arguments', false],
  ['createWithCharMap three arguments', () => cc.Label.createWithCharMap(MAP_IMAGE, 1, 2),
   L + 'createWithCharMap : wrong number of arguments', false],
  ['createWithCharMap unpaired object', () => cc.Label.createWithCharMap({}, 1, 2, 3), 'Invalid Native Object', true],
  ['createWithCharMap texture and NaN', () => cc.Label.createWithCharMap(tex, 'x', 14, 48),
   L + 'createWithCharMap : wrong number of arguments', false],
  ['setCharMap texture and NaN', () => setMap.setCharMap(tex, 'x', 1, 2), L + 'setCharMap : wrong number of arguments', false],
  ['enableShadow four arguments', () => fx.enableShadow({ r: 0, g: 0, b: 0, a: 0 }, { width: 1, height: 1 }, 1, 1),
   count(L + 'enableShadow', 4, 0), false],
  ['enableOutline no argument', () => fx.enableOutline(), count(L + 'enableOutline', 0, 1), false],
  ['enableOutline not a colour', () => fx.enableOutline(5), L + 'enableOutline : Error processing arguments', true],
  ['setAlignment no argument', () => fx.setAlignment(), L + 'setAlignment : wrong number of arguments', false],
  ['setAlignment NaN', () => fx.setAlignment(NaN), L + 'setAlignment : wrong number of arguments', false],
  ['setBMFontFilePath three', () => fx.setBMFontFilePath(FNT, { x: 0, y: 0 }, 1), count(L + 'setBMFontFilePath', 3, 1), false],
  ['setDimensions one', () => fx.setDimensions(1), count(L + 'setDimensions', 1, 2), false],
  ['setString receiver', () => cc.Label.prototype.setString.call({}, 'x'), L + 'setString : Invalid Native Object', true],
  ['getString on a node', () => cc.Label.prototype.getString.call(new cc.Node()), L + 'getString : Invalid Native Object', true],
  ['wrong receiver before the count', () => cc.Label.prototype.setString.call(new cc.Sprite()), L + 'setString : Invalid Native Object', true],
  ['setHorizontalAlignment NaN', () => fx.setHorizontalAlignment('left'), L + 'setHorizontalAlignment : Error processing arguments', true],
]);
// A font size that is not a number reaches the engine as NaN.
assert(isNaN(cc.Label.createWithSystemFont('a', 'b', 'big').getSystemFontSize()), 'NaN font size');
