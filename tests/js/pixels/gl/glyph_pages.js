// Glyph pages, read back from render textures under a virtual X server:
// glyphs of any size are drawn (a glyph larger than a shared page gets a
// page of its own), in proportion to the label's content size; thousands of
// distinct characters of one font and size all draw, and so does a label
// made after them; a label stepped through many sizes, or through many
// characters, leaves the atlas pages' memory bounded; a character the font
// lacks is named in the log and drawn as the font's missing-glyph box.
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
cc.Director.getInstance().setProjection(0);
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/pixels.js');

function litCount(img, x0 = 0, y0 = 0, x1 = img.width, y1 = img.height) {
  let n = 0;
  for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) if (lit(px(img, x, y))) ++n;
  return n;
}
function label(text, size) {
  const l = cc.Label.createWithSystemFont(text, 'Arial', size);
  l.setAnchorPoint(0, 0);
  return l;
}
// Code points the default font (DejaVu Sans) has, with ink and an advance.
function ranges(list, skip) {
  const out = [];
  for (const [a, b] of list) for (let c = a; c <= b; ++c) if (!skip.includes(c)) out.push(c);
  return out;
}

(async () => {
  const scene = new cc.Scene();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  // --- large glyphs: lit, in proportion to the content size (each label
  // scaled to 200 pixels at its longer side).
  const big = pixelReader(240, 240);
  const rows = [['W', 100], ['W', 250], ['W', 300], ['W', 600], ['W', 1000], ['MW', 400]];
  let base = 0;
  for (const [text, size] of rows) {
    const l = label(text, size);
    const cs = l.getContentSize();
    const scale = 200 / Math.max(cs.width, cs.height);
    l.setScale(scale);
    l.setPosition(20, 20);
    const n = litCount(big(l));
    const share = n / (cs.width * scale * cs.height * scale);
    console.log('glyph ' + text + ' at ' + size + ' px: ' + n + ' pixels lit at scale ' + scale.toFixed(3) +
                ', ' + (100 * share).toFixed(1) + '% of the content');
    assert(n > 0, text + ' at ' + size + ' px is drawn');
    if (!base) base = share;
    assert(share > base * 0.6 && share < base * 1.6,
           text + ' at ' + size + ' px lights ' + share.toFixed(3) + ' of its box, at 100 px ' + base.toFixed(3));
  }

  // --- 2 000 distinct characters of one font and size, one label each, at
  // half scale in cells of a grid: every cell lit.
  const codes = ranges([[0x21, 0x7e], [0xa1, 0x2e9], [0x3a3, 0x525], [0x531, 0x556], [0x561, 0x587],
                        [0x10d0, 0x10fc], [0x1e00, 0x1efb], [0x2190, 0x2311], [0x2500, 0x269c], [0x2801, 0x28ff]],
                       [0xad, 0x483, 0x484, 0x485, 0x486, 0x487, 0x488, 0x489]).slice(0, 2000);
  assertEq(codes.length, 2000);
  const COLS = 50, CW = 24, CH = 26;
  const grid = pixelReader(COLS * CW, Math.ceil(codes.length / COLS) * CH);
  const labels = codes.map((c, i) => {
    const l = label(String.fromCodePoint(c), 40);
    l.setScale(0.5);
    l.setPosition((i % COLS) * CW + 2, Math.floor(i / COLS) * CH + 1);
    return l;
  });
  const img = grid(...labels);
  const dark = [];
  codes.forEach((c, i) => {
    const x = (i % COLS) * CW, y = Math.floor(i / COLS) * CH;
    if (!litCount(img, x, y, x + CW, y + CH)) dark.push(c.toString(16));
  });
  assertEq(dark, [], 'every character drawn');
  const manyBytes = __labels.atlasBytes();
  console.log('2000 characters at 40 px: ' + (manyBytes / 1048576).toFixed(1) + ' MiB of glyph pages');
  assert(manyBytes > 4 * 1048576, 'more than one page: ' + manyBytes);
  // A label made after them still draws its glyphs, old and new.
  const small = pixelReader(120, 60);
  for (const text of ['z', '\u0531\u0532', 'Az']) {
    const l = label(text, 40);
    l.setPosition(10, 5);
    assert(litCount(small(l)) > 30, 'a new label "' + text + '" is drawn');
  }
  // Dropped: their atlas goes once the frame lets them go.
  labels.length = 0;
  __test.gc();
  await runFrames(2);
  __test.gc();
  await runFrames(1);
  console.log('after dropping them: ' + (__labels.atlasBytes() / 1048576).toFixed(2) + ' MiB of glyph pages');

  // --- memory stays bounded: one label through every size from 8 to 200
  // and back, drawn at each.
  const sizes = [];
  for (let s = 8; s <= 200; ++s) sizes.push(s);
  for (let s = 199; s >= 8; --s) sizes.push(s);
  const wide = pixelReader(64, 64);
  const stepper = label('Ag', 8);
  let most = 0;
  for (const s of sizes) {
    stepper.setSystemFontSize(s);
    stepper.setScale(40 / s);
    wide(stepper);
    most = Math.max(most, __labels.atlasBytes());
  }
  console.log('sizes 8..200..8: at most ' + (most / 1048576).toFixed(2) + ' MiB of glyph pages alive');
  assert(most <= 3 * 2 * 1048576, 'at most three pages alive: ' + most);

  // A chat window: one label showing 40 texts of 50 new characters in turn
  // (2 000 distinct characters at 41 px, several pages' worth): the pages no
  // label draws from any more are freed.
  __test.gc();
  const chat = label('', 41);
  chat.setScale(0.25);
  const wideChat = pixelReader(400, 40);
  let chatMost = 0;
  for (let i = 0; i < codes.length; i += 50) {
    chat.setString(String.fromCodePoint(...codes.slice(i, i + 50)));
    assert(litCount(wideChat(chat)) > 50, 'chat text ' + i / 50 + ' drawn');
    chatMost = Math.max(chatMost, __labels.atlasBytes());
  }
  console.log('chat of 2000 characters at 41 px: at most ' + (chatMost / 1048576).toFixed(2) + ' MiB alive');
  assert(chatMost < manyBytes, 'fewer pages than all the characters need: ' + chatMost + ' < ' + manyBytes);

  // --- a character the font lacks: named once in the log, drawn as the
  // font's box, and measured as drawn.
  __test.takeLog();
  const missing = label('A\u0d85B', 30);
  missing.setPosition(5, 5);
  const withBox = litCount(small(missing));
  const plain = label('AB', 30);
  plain.setPosition(5, 5);
  assert(withBox > litCount(small(plain)) + 20, 'the missing glyph is drawn as a box');
  assert(missing.getContentSize().width > plain.getContentSize().width + 5, 'and measured');
  label('\u0d85', 12);
  const lines = __test.takeLog().filter((l) => l.includes('U+0D85'));
  assertEq(lines.length, 1, 'named once: ' + JSON.stringify(lines));
  assert(/font ".*DejaVuSans.ttf" has no glyph for U\+0D85: its missing-glyph box is drawn/.test(lines[0]), lines[0]);
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
