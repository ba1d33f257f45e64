// Paths, names and sources the engine takes as C strings: a text holding a
// U+0000 would reach the engine cut at it, so the natives refuse it with
// their "Error processing arguments" and do nothing; the same texts without
// the NUL pass. Other texts (labels, item captions) keep taking any text.
const NUL = 'a\u0000b';
const ttf = (path, glyphs) => ({ fontFilePath: path, fontSize: 12, glyphs: glyphs ? 3 : 0, customGlyphs: glyphs || '' });

(async function () {
  const rt = new cc.RenderTexture();
  const label = new cc.Label();
  label.retain();
  // [what, call with the NUL, message, the same call without it]
  const rows = [
    ['RenderTexture.saveToFile name', () => rt.saveToFile('x' + NUL + '.png'),
     'js_cocos2dx_RenderTexture_saveToFile : Error processing arguments', () => rt.saveToFile('ok.png')],
    ['Label.createWithTTF font path', () => cc.Label.prototype.createWithTTF(ttf('f' + NUL + '.ttf'), 'x'),
     'js_cocos2dx_Label_createWithTTF : Error processing arguments',
     () => cc.Label.prototype.createWithTTF(ttf('f.ttf'), 'x')],
    ['Label.createWithTTF custom glyphs', () => cc.Label.prototype.createWithTTF(ttf('f.ttf', NUL), 'x'),
     'js_cocos2dx_Label_createWithTTF : Error processing arguments',
     () => cc.Label.prototype.createWithTTF(ttf('f.ttf', 'ab'), 'x')],
    ['Label.setTTFConfig font path', () => label.setTTFConfig(ttf(NUL)),
     'js_cocos2dx_Label_setTTFConfig : Error processing arguments', () => label.setTTFConfig(ttf('f.ttf'))],
    ['GLProgram.create file name', () => cc.GLProgram.create('v' + NUL, 'f.fsh'), 'Error processing arguments',
     () => cc.GLProgram.create('v.vsh', 'f.fsh')],
    ['GLProgram.createWithString source', () => cc.GLProgram.createWithString('void main(){}', NUL),
     'Error processing arguments', () => cc.GLProgram.createWithString('void main(){}', 'void main(){}')],
    ['MenuItemAtlasFont.create character map', () => cc.MenuItemAtlasFont.create('1', 'c' + NUL + '.png', 8, 8, 48),
     'Error processing arguments', () => cc.MenuItemAtlasFont.create('1', 'c.png', 8, 8, 48)],
  ];
  for (const [what, refused, message, accepted] of rows) {
    assertThrows(refused, message, what);
    let ok = true;
    try { accepted(); } catch (e) { ok = false; }
    assert(ok, what + ': the same call without the NUL passes');
  }
  // A NUL given through toString is found too (the text is made once).
  let made = 0;
  const text = { toString() { ++made; return NUL; } };
  assertThrows(() => rt.saveToFile(text), 'js_cocos2dx_RenderTexture_saveToFile : Error processing arguments');
  assertEq(made, 1, 'toString ran once');

  // Texts that are not handed over as C strings keep their NUL-free part as
  // before (names are engine strings, captions are label texts).
  const n = new cc.Node();
  n.setName(NUL);
  assertEq(n.getName().length > 0, true);
  assert(cc.MenuItemFont.create(NUL) instanceof cc.MenuItemFont);
  label.release();
  __test.takeReportedErrors();
  __test.takeLog();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
