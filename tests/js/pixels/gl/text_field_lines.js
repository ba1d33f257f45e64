// What text fields show of their text, read back from a render texture under
// a virtual X server: a field given a width keeps its text within that width
// and no further, but up and down shows the line being typed whole (accents
// above and descenders below a box lower than the font); a field never given
// a size shows all its text.
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
cc.Director.getInstance().setProjection(0);
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/pixels.js');
const W = 640, H = 200;
const drawn = pixelReader(W, H);

// Where lit pixels are: their bounds, and how many rows hold lit pixels
// above and below y0..y1 (within columns x0..x1).
function bounds(img) {
  let left = W, right = -1, bottom = H, top = -1;
  for (let y = 0; y < H; ++y) {
    for (let x = 0; x < W; ++x) {
      if (!lit(px(img, x, y))) continue;
      left = Math.min(left, x);
      right = Math.max(right, x);
      bottom = Math.min(bottom, y);
      top = Math.max(top, y);
    }
  }
  return { left, right, bottom, top };
}
function rowsLit(img, x0, x1, y0, y1) {
  let above = 0, below = 0;
  for (let y = 0; y < H; ++y) {
    if (y >= y0 && y < y1) continue;
    let on = false;
    for (let x = x0; x < x1 && !on; ++x) on = lit(px(img, x, y));
    if (on && y >= y1) ++above;
    if (on && y < y0) ++below;
  }
  return { above, below };
}
function differing(a, b) {
  let n = 0;
  for (let i = 0; i < a.data.length; ++i) if (a.data[i] !== b.data[i]) ++n;
  return n;
}

const GLYPHS = '\u00C4\u00C9gjpqy';          // ÄÉgjpqy: accents above capitals, descenders
const LONG = (GLYPHS + ' ').repeat(12);      // far wider than any box here
const y0 = 80;

// How many rows the glyphs light, whole: a plain label of them.
const inkRows = (() => {
  const label = cc.Label.createWithSystemFont(GLYPHS, 'Arial', 40);
  label.setPosition(W / 2, H / 2);
  const b = bounds(drawn(label));
  return b.top - b.bottom + 1;
})();
assert(inkRows > 40, 'a 40 px line of accents and descenders lights more than 40 rows (' + inkRows + ')');

// Fields given a width lower than their font: [what, make(): { node, side:
// [x0, x1) the columns the text may light, box: [y0, y1) the box's rows }].
const LOW = [
  ['an edit box 30 high with a 40 px font', (text) => {
    const box = ccui.EditBox.create({ width: 300, height: 30 }, ccui.Scale9Sprite.create());
    box.setAnchorPoint(0, 0);
    box.setPosition(100, y0);
    box.setFontSize(40);
    box.setString(text);
    return { node: box, side: [105, 395], box: [y0, y0 + 30], middle: true };
  }],
  ['a text field given a size 20 high, with a 40 px font', (text) => {
    const field = ccui.TextField.create('', 'Arial', 40);
    field.ignoreContentAdaptWithSize(false);
    field.setContentSize(300, 20);
    field.setAnchorPoint(0, 0);
    field.setPosition(100, y0);
    field.setString(text);
    return { node: field, side: [100, 400], box: [y0, y0 + 20], middle: true };
  }],
  ['a label text field with dimensions 300 x 20, with a 40 px font', (text) => {
    const ttf = cc.TextFieldTTF.create('', { width: 300, height: 20 }, 0, 'Arial', 40);
    ttf.setAnchorPoint(0, 0);
    ttf.setPosition(100, y0);
    ttf.setString(text);
    return { node: ttf, side: [100, 400], box: [y0, y0 + 20] };
  }],
];
for (const [what, make] of LOW) {
  for (const [which, text] of [['the glyphs', GLYPHS], ['a line wider than the box', LONG]]) {
    const f = make(text);
    f.node.retain();
    const img = drawn(f.node);
    const b = bounds(img);
    const [x0, x1] = f.side;
    assert(b.right > b.left, what + ', ' + which + ': the text shows');
    assert(b.left >= x0 && b.right < x1,
           what + ', ' + which + ': nothing lit to either side of the box (columns ' + b.left + '..' + b.right + ')');
    // The box is lower than the glyphs: they show whole, past its top or
    // bottom (a line with its middle on the box's: both).
    assertEq(b.top - b.bottom + 1, inkRows, what + ', ' + which + ': the glyphs light all their rows');
    if (f.middle) {
      const rows = rowsLit(img, x0, x1, f.box[0], f.box[1]);
      assert(rows.above >= 4, what + ', ' + which + ': the accents show above the box (' + rows.above + ' rows)');
      assert(rows.below >= 4, what + ', ' + which + ': the descenders show below the box (' + rows.below + ' rows)');
    }
    f.node.release();
  }
}

// A text field that adapts its content to a size but was never given one
// shows all its text: just as one that follows its text does (placed with
// the same middle), typed or set.
{
  const make = (follows) => {
    const field = ccui.TextField.create('place', 'Arial', 24);
    field.ignoreContentAdaptWithSize(follows);
    field.setPosition(W / 2, H / 2);
    field.retain();
    return field;
  };
  for (const [how, give] of [['set', (f, s) => f.setString(s)],
                             ['typed', (f, s) => { f.attachWithIME(); __test.type(s); f.didNotSelectSelf(); }]]) {
    const bare = make(false), whole = make(true);
    give(bare, 'a world of no size');
    give(whole, 'a world of no size');
    const seen = drawn(bare), all = drawn(whole);
    const b = bounds(seen), a = bounds(all);
    assert(a.right - a.left > 150, how + ': the whole text is wide (' + (a.right - a.left) + ' columns)');
    assertEq([b.left, b.right], [a.left, a.right], how + ': the field of no size shows the text from end to end');
    assertEq(differing(seen, all), 0, how + ': pixel for pixel what the field that follows its text shows');
    bare.release();
    whole.release();
  }
}

// Other ways of being given a width, and a height alone: [what, make(): the
// node, the columns [x0, x1) it may light (null: the whole text shows),
// the text's own columns when drawn whole].
{
  const holder = ccui.Layout.create();
  holder.setContentSize(400, 100);
  holder.setPosition(100, y0 - 40);
  holder.retain();
  const ROWS = [
    ['a text field given only a touch area, narrower than its place holder', () => {
      const field = ccui.TextField.create('a place holder wider than the touch area', 'Arial', 24);
      field.ignoreContentAdaptWithSize(false);
      field.setTouchAreaEnabled(true);
      field.setTouchSize({ width: 120, height: 40 });
      field.setPosition(W / 2, H / 2);
      field.setString(LONG);
      return { node: field, side: [W / 2 - 60, W / 2 + 60] };
    }],
    ['a text field given a size while it followed its text, then not', () => {
      const field = ccui.TextField.create('', 'Arial', 24);
      field.setContentSize(200, 40);
      field.setString(LONG);
      field.ignoreContentAdaptWithSize(false);
      field.setAnchorPoint(0, 0);
      field.setPosition(100, y0);
      return { node: field, side: [100, 300] };
    }],
    ['a text field sized as a share of its parent', () => {
      const field = ccui.TextField.create('', 'Arial', 24);
      field.ignoreContentAdaptWithSize(false);
      field.setSizeType(1);  // a share of the parent's size
      field.setSizePercent({ x: 0.5, y: 0.4 });
      field.setAnchorPoint(0, 0);
      field.setPosition(0, 0);
      holder.addChild(field);
      field.setString(LONG);
      return { node: holder, side: [100, 300], done: () => field.removeFromParent() };
    }],
    ['a label text field with a height and no width, with a 40 px font', () => {
      const ttf = cc.TextFieldTTF.create('', { width: 0, height: 20 }, 0, 'Arial', 40);
      ttf.setPosition(W / 2, H / 2);
      ttf.setString(GLYPHS);
      return { node: ttf, side: null };
    }],
  ];
  for (const [what, make] of ROWS) {
    const f = make();
    f.node.retain();
    const img = drawn(f.node);
    const b = bounds(img);
    assert(b.right > b.left, what + ': the text shows');
    if (f.side) {
      assert(b.left >= f.side[0] && b.right < f.side[1],
             what + ': nothing lit to either side of its width (columns ' + b.left + '..' + b.right + ')');
      assert(b.right - b.left > (f.side[1] - f.side[0]) * 0.8, what + ': the text fills its width');
    } else {
      assertEq(b.top - b.bottom + 1, inkRows, what + ': the glyphs light all their rows');
    }
    if (f.done) f.done();
    f.node.release();
  }
  holder.release();
}
