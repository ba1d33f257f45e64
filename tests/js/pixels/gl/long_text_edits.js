// Long labels edited in place, read back from a render texture under a
// virtual X server. Labels of 1 MB (100 000 lines; a wrapped, right-aligned
// text with a shadow and an outline; a bitmap font) and a text field holding
// a paste of 1 000 000 characters are changed the ways a game changes them
// (typing and Backspace at the end, lines added, cut or replaced, a middle
// line grown, line feeds put in and taken out of the middle, half the text
// replaced). After each change:
//  - the end of the text in view draws the pixels of a short label made of
//    the text's last lines, in the same place;
//  - the changed middle in view draws the pixels of a label made afresh with
//    the whole text, in the same place;
//  - a frame draws about what shows (a few chunks of glyphs beyond the short
//    label's), not the whole text.
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
cc.Director.getInstance().setProjection(0);
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/pixels.js');
const W = 320, H = 160;
const drawn = pixelReader(W, H);
const F = __test.env('LV_TEST_SOURCE_DIR') + '/js/pixels/fixtures/';
// Glyphs drawn beyond what shows: chunks of 128 glyphs are drawn or skipped
// whole, each layer (shadow, outline, text) its own.
const SLACK = 3 * 128 * 3;

// The pixels a node draws and the quads that took (six indices a quad).
function draw(node) {
  __render.resetStats();
  const img = drawn(node);
  return { img, quads: __render.drawnVertices() / 6 };
}
function differing(a, b) {
  let n = 0;
  for (let i = 0; i < a.data.length; i += 4)
    if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) ++n;
  return n;
}
function litCount(img) {
  let n = 0;
  for (let y = 0; y < img.height; ++y) for (let x = 0; x < img.width; ++x) if (lit(px(img, x, y))) ++n;
  return n;
}
function lastLines(text, count) {
  let at = text.length;
  for (let k = 0; k < count && at > 0; ++k) at = text.lastIndexOf('\n', at - 1);
  return at <= 0 ? text : text.slice(at + 1);
}
function release(node) { node.release(); }

// Rows of [what, a label of a text, line i of the text, a short piece to type].
const rows = [
  ['system font, 100 000 lines', (t) => cc.Label.createWithSystemFont(t, 'Arial', 20),
   (i) => String(i).padStart(6, '0') + ' Wé€', (k) => ['ab', 'Vo é', 'xyz'][k % 3]],
  ['wrapped at 300, right-aligned, a shadow and an outline', (t) => {
    const l = cc.Label.createWithSystemFont(t, 'Arial', 18, { width: 300, height: 0 }, 2, 0);
    l.enableShadow(color(255, 0, 0), { width: 3, height: -3 }, 0);
    l.enableOutline(color(0, 0, 255), 2);
    return l;
  }, (i) => 'para ' + String(i).padStart(5, '0') + ' words wrap here and ' + 'iW'.repeat(i % 4 + 1),
   (k) => [' more words', 'x', 'Wi'][k % 3]],
  ['bitmap font', (t) => cc.Label.createWithBMFont(F + 'glyphs.fnt', t),
   (i) => Array.from(String(i).padStart(6, '0'), (d) => 'ABC'[d % 3] + (d > 4 ? ' ' : '')).join(''),
   (k) => ['AB', 'C A', 'BBB'][k % 3]],
];

// Changes: [what, the texts set in turn from the old one (typing sets one a
// key)].
function edits(line, typed) {
  const middle = (t) => t.indexOf('\n', t.length >> 1) + 1;
  const keys = (t, s) => Array.from(s, (ch, k) => t + s.slice(0, k + 1));
  const backspaces = (t, n) => Array.from({ length: n }, (_, k) => t.slice(0, t.length - k - 1));
  const one = (f) => (t) => [f(t)];
  return [
    ['typing at the end, a key at a time', (t) => keys(t, typed(0) + typed(1) + typed(2).repeat(12))],
    ['Backspace at the end, a key at a time', (t) => backspaces(t, 14)],
    ['new lines typed at the end', one((t) => t + '\n' + line(7) + '\n' + line(80) + typed(2))],
    ['a page of lines pasted at the end',
     one((t) => t + '\n' + Array.from({ length: 30 }, (_, k) => line(k * 7)).join('\n'))],
    ['the last three lines cut', one((t) => t.slice(0, t.length - lastLines(t, 3).length - 1))],
    ['the last line replaced by a longer one', one((t) => t.slice(0, t.length - lastLines(t, 1).length) +
      line(123456) + typed(0) + typed(1) + typed(2))],
    ['a middle line grown', one((t) => { const m = middle(t); return t.slice(0, m) + typed(0).repeat(9) + t.slice(m); })],
    ['a line feed put in the middle', one((t) => { const m = middle(t) + 3; return t.slice(0, m) + '\n' + t.slice(m); })],
    ['a line feed taken out of the middle', one((t) => { const m = middle(t) - 1; return t.slice(0, m) + t.slice(m + 1); })],
    ['half the text replaced', one((t) => t.slice(0, t.length >> 1) + typed(1) + '\n' + line(99) + '\n' + line(5))],
  ];
}

for (const [what, make, line, typed] of rows) {
  const all = [];
  for (let i = 0; i < 100000; ++i) all.push(line(i));
  let text = all.join('\n');
  const long = make(text);
  long.retain();
  long.setAnchorPoint(0, 0);
  const lineHeight = long.getContentSize().height / long.getStringNumLines();
  const inView = Math.ceil(H / lineHeight) + 2;

  // The end in view: the pixels of a short label of the last lines.
  function checkEnd(when) {
    long.setPosition(4, 4);
    const seen = draw(long);
    const short = make(lastLines(text, inView));
    short.setAnchorPoint(0, 0);
    short.setPosition(4, 4);
    const want = draw(short);
    assert(litCount(want.img) > 200, what + ', ' + when + ': the short label shows text');
    assertEq(differing(seen.img, want.img), 0, what + ', ' + when + ': the end draws as a short label of it');
    assert(seen.quads <= want.quads + SLACK,
           what + ', ' + when + ': ' + seen.quads + ' quads drawn for the ' + want.quads + ' that show');
  }
  // A place in view (where the text changed, or its middle): the pixels of
  // a label made afresh with the whole text, in the same place; a view
  // shows some hundreds of glyphs a layer.
  function checkAt(index, when) {
    // A letter with a sprite of its own (a line feed has none).
    while (index > 0 && /[\n ]/.test(text[index])) --index;
    const letter = long.getLetter(index);
    assert(letter, what + ', ' + when + ': letter ' + index + ' is there');
    const y = H / 2 - letter.getPositionY();
    long.setPosition(4, y);
    const seen = draw(long);
    const fresh = make(text);
    fresh.setAnchorPoint(0, 0);
    fresh.setPosition(4, y);
    const want = draw(fresh);
    assert(litCount(want.img) > 200, what + ', ' + when + ': the fresh label shows text there');
    assertEq(differing(seen.img, want.img), 0, what + ', ' + when + ': the change draws as a fresh label');
    assert(seen.quads <= SLACK + 2000, what + ', ' + when + ': ' + seen.quads + ' quads drawn at the change');
  }

  checkEnd('unchanged');
  checkAt(text.length >> 1, 'unchanged');
  for (const [change, next] of edits(line, typed)) {
    const before = text;
    next(text).forEach((each, k) => {
      text = each;
      long.setString(text);
      // Drawn now and then: changes also pile up between frames.
      if (k % 4 === 3) draw(long);
    });
    assertEq(long.getString(), text, what + ', ' + change + ': the text');
    // Where the text changed, and its end.
    let at = 0;
    while (at < text.length && text[at] === before[at]) ++at;
    checkAt(Math.min(at, text.length - 1), change);
    checkEnd(change);
  }
  release(long);
}

// A text field holding a paste of 1 000 000 characters on one line, typed
// into and cut with Backspace: its middle and its end draw as a field given
// the whole text at once.
{
  let paste = '';
  for (let i = 0; paste.length < 1000000; ++i) paste += 'w' + (i % 997) + ' ';
  paste = paste.slice(0, 1000000);
  const field = ccui.TextField.create('type here', 'Arial', 20);
  field.retain();
  field.attachWithIME();
  __test.paste(paste);
  const keys = ['typed é€', '\b\b', 'Wo', '\b\b\b\b\b'];
  let text = paste;
  for (const key of keys) {
    __test.type(key);
    for (const ch of key) text = ch === '\b' ? text.slice(0, -1) : text + ch;
    assertEq(field.getString(), text, 'the field after typing ' + JSON.stringify(key));
    const fresh = ccui.TextField.create('type here', 'Arial', 20);
    fresh.setString(text);
    // The field's middle in view, then its end.
    for (const [ax, x] of [[0.5, W / 2], [1, W - 4]]) {
      for (const f of [field, fresh]) {
        f.setAnchorPoint(ax, 0.5);
        f.setPosition(x, H / 2);
      }
      const seen = draw(field), want = draw(fresh);
      assert(litCount(want.img) > 200, 'a field given the text shows it');
      assertEq(differing(seen.img, want.img), 0,
               'after typing ' + JSON.stringify(key) + ', anchored at ' + ax + ': the pixels of a field given the text');
      assert(seen.quads <= SLACK, 'after typing ' + JSON.stringify(key) + ': ' + seen.quads + ' quads drawn');
    }
  }
  field.release();
}
__test.takeLog();
