// Text fields: the entered text apart from what the label shows
// (placeholder, secure entry), the placeholder colour, the create and init
// chains, and the colour chain (an object with an alpha is a Color4B, one
// without an opaque Color3B).
const field = cc.TextFieldTTF.create('name?', 'Arial', 20);
assert(field instanceof cc.TextFieldTTF && field instanceof cc.Label);
// getString reads the entered text, whatever the label shows (the
// placeholder while empty, bullets in secure entry).
const B = '\u2022';
for (const [secure, steps, text, count, shown] of [
  [false, [], '', 0, 'name?'],
  [false, [(f) => f.setString('héllo')], 'héllo', 5, 'héllo'],
  [false, [(f) => f.setString('name?')], 'name?', 5, 'name?'],
  [false, [(f) => f.setString('ab'), (f) => f.setString('')], '', 0, 'name?'],
  [true, [], '', 0, 'name?'],
  [true, [(f) => f.setString('abc')], 'abc', 3, B + B + B],
  [true, [(f) => f.setString('pé')], 'pé', 2, B + B],
  [true, [(f) => f.setString('x'), (f) => f.setSecureTextEntry(false)], 'x', 1, 'x'],
]) {
  const f = cc.TextFieldTTF.create('name?', 'Arial', 20);
  f.setSecureTextEntry(secure);
  steps.forEach((step) => step(f));
  assertEq([f.getString(), f.getCharCount(), __labels.shown(f)], [text, count, shown], JSON.stringify([secure, text]));
}
field.setSecureTextEntry(1);
assertEq(field.isSecureTextEntry(), true);
field.setSecureTextEntry(false);
field.setPlaceHolder(42);
assertEq(field.getPlaceHolder(), '42');
assertEq([field.attachWithIME(), field.detachWithIME()], [true, true]);

// colours
assertEq(field.getColorSpaceHolder(), { r: 127, g: 127, b: 127, a: 255 });
field.setColorSpaceHolder({ r: 10, g: 20, b: 30 });
assertEq(field.getColorSpaceHolder(), { r: 10, g: 20, b: 30, a: 255 }, 'no alpha: an opaque Color3B');
field.setColorSpaceHolder({ r: 1, g: 2, b: 3, a: 4 });
assertEq(field.getColorSpaceHolder(), { r: 1, g: 2, b: 3, a: 4 }, 'with an alpha: a Color4B');
for (const bad of [5, 'red', null, undefined])
  assertThrows(() => field.setColorSpaceHolder(bad), 'js_cocos2dx_TextFieldTTF_setColorSpaceHolder : wrong number of arguments');
assertThrows(() => field.setColorSpaceHolder(), 'js_cocos2dx_TextFieldTTF_setColorSpaceHolder : wrong number of arguments');

// the chains
const wide = cc.TextFieldTTF.create('x', { width: 100, height: 30 }, 1, 'Arial', '20');
assertEq([wide.getDimensions(), wide.getHorizontalAlignment(), wide.getSystemFontSize()],
         [{ width: 100, height: 30 }, 1, 20]);
assertThrows(() => cc.TextFieldTTF.create('a', 'b', 1, 2), 'js_cocos2dx_TextFieldTTF_textFieldWithPlaceHolder : wrong number of arguments');
assertThrows(() => cc.TextFieldTTF.create('a', { width: 1, height: 1 }, 'left', 'b', 2),
             'js_cocos2dx_TextFieldTTF_textFieldWithPlaceHolder : wrong number of arguments');
const made = new cc.TextFieldTTF();
assertEq(made.initWithPlaceHolder('p', 'Arial', 12), true);
assertEq(made.getPlaceHolder(), 'p');
assertEq(made.initWithPlaceHolder('q', { width: 5, height: 5 }, 2, 'Arial', 12), true);
assertThrows(() => made.initWithPlaceHolder('p'), 'js_cocos2dx_TextFieldTTF_initWithPlaceHolder : wrong number of arguments');
assertThrows(() => made.initWithPlaceHolder.call({}, 'p', 'f', 1), 'js_cocos2dx_TextFieldTTF_initWithPlaceHolder : Invalid Native Object');
assertThrows(() => field.getCharCount(1), /js_cocos2dx_TextFieldTTF_getCharCount : wrong number of arguments: 1, was expecting 0/);
