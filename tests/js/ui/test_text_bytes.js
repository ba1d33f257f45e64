// Text that is not whole UTF-8 reaching a field, every way text enters one
// (a paste of raw bytes, typing, insertText with a byte count that cuts a
// character), for ccui.TextField, ccui.EditBox and cc.TextFieldTTF: bytes
// that are no UTF-8 become U+FFFD, a character the count cuts short at the
// end is dropped, getString() is always a string, and typing and Backspace
// go on after it.
const R = '\uFFFD';
const utf8 = (s) => Array.from(unescape(encodeURIComponent(s)), (c) => c.charCodeAt(0));

// Rows of [what, the bytes pasted, what the field gains].
const pastes = [
  ['a paste that is not UTF-8', [0x6f, 0x6b, 0xff, 0xfe, 0xc3, 0x28], 'ok' + R + R + R + '('],
  ['a lone lead byte at the end', [0x61, 0xc3], 'a'],
  ['a euro sign cut after two bytes', [0x61, 0xe2, 0x82], 'a'],
  ['an emoji cut in the middle', [0x78, 0xf0, 0x9f, 0x98, 0x79], 'x' + R + 'y'],
  ['an overlong slash', [0xc0, 0xaf], R + R],
  ['an encoded surrogate', [0xed, 0xa0, 0x80], R + R + R],
  ['past U+10FFFF', [0xf4, 0x90, 0x80, 0x80], R + R + R + R],
  ['stray continuation bytes', [0x80, 0xbf, 0x41], R + R + 'A'],
  ['whole UTF-8', utf8('é€😀'), 'é€😀'],
];
// Rows of [text, byte count, what the field gains].
const cuts = [
  ['é', 1, ''],
  ['aé', 2, 'a'],
  ['a😀', 3, 'a'],
  ['😀b', 4, '😀'],
  ['€x', 2, ''],
  ['ab', 99, 'ab'],
];

const fields = [
  ['ccui.TextField', () => {
    const f = ccui.TextField.create('here', 'Arial', 20);
    return { node: f.getVirtualRenderer(), read: () => f.getString(), attach: () => f.attachWithIME() };
  }],
  ['ccui.EditBox', () => {
    const b = ccui.EditBox.create({ width: 200, height: 30 }, ccui.Scale9Sprite.create());
    const node = b.getVirtualRenderer();
    return { node, read: () => b.getString(), attach: () => node.attachWithIME() };
  }],
  ['cc.TextFieldTTF', () => {
    const t = cc.TextFieldTTF.create('here', 'Arial', 20);
    return { node: null, read: () => t.getString(), attach: () => t.attachWithIME() };
  }],
];

for (const [kind, make] of fields) {
  const check = (field, want, what) => {
    const got = field.read();
    assertEq(typeof got, 'string', kind + ', ' + what + ': getString() is a string');
    assertEq(got, want, kind + ', ' + what);
  };
  for (const [what, bytes, gained] of pastes) {
    const field = make();
    field.attach();
    __test.type('s');
    assert(__test.paste(bytes), kind + ', ' + what + ': still attached after the paste');
    check(field, 's' + gained, what);
    // Typing and Backspace go on, a replacement character deleted whole.
    __test.type('z');
    check(field, 's' + gained + 'z', what + ', then a key');
    __test.type('\b\b');
    check(field, 's' + Array.from(gained).slice(0, -1).join(''), what + ', then two Backspaces');
  }
  // A paste with a line feed ends the input there, mended as the rest.
  {
    const field = make();
    field.attach();
    assert(!__test.paste([0x61, 0xff, 0x0a, 0x62]), kind + ': a line feed in a paste ends the input');
    check(field, 'a' + R, 'a paste with a line feed');
  }
  if (!make().node) continue;
  for (const [text, count, gained] of cuts) {
    const field = make();
    field.attach();
    field.node.insertText('>', 1);
    field.node.insertText(text, count);
    check(field, '>' + gained, 'insertText(' + JSON.stringify(text) + ', ' + count + ')');
    __test.type('é');
    check(field, '>' + gained + 'é', 'insertText(' + JSON.stringify(text) + ', ' + count + '), then a key');
  }
}

// The maximum length counts the mended characters.
{
  const f = ccui.TextField.create('here', 'Arial', 20);
  f.setMaxLengthEnabled(true);
  f.setMaxLength(3);
  f.attachWithIME();
  __test.paste([0xff, 0xfe, 0x41, 0x42]);
  assertEq(f.getString(), R + R + 'A');
  assertEq(f.getStringLength(), 3);
}
