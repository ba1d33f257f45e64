// Text typed into fields read back from a render texture under a virtual X
// server. A long line typed into a 400 x 50 ccui.EditBox (in the middle, and
// against the right edge), a ccui.TextField given that size and a
// cc.TextFieldTTF with those dimensions:
//  - draws nothing outside the box (nothing else is on the texture);
//  - shows each key typed after it inside the box: the end being typed stays
//    in view;
//  - Backspace back to a short text shows it where a short text starts.
// A long place holder shows its start, inside the box.
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
cc.Director.getInstance().setProjection(0);
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/pixels.js');
const W = 640, H = 160;
const drawn = pixelReader(W, H);
const BW = 400, BH = 50;

// Lit pixels inside and outside a box (x, y from the bottom left, in pixels),
// the lit columns inside it, and the box's pixels themselves.
function look(img, box) {
  let inside = 0, outside = 0, left = W, right = -1;
  const pixels = [];
  for (let y = 0; y < H; ++y) {
    for (let x = 0; x < W; ++x) {
      const on = lit(px(img, x, y));
      const within = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
      if (within) pixels.push(on ? 1 : 0);
      if (!on) continue;
      if (within) {
        ++inside;
        left = Math.min(left, x);
        right = Math.max(right, x);
      } else {
        ++outside;
      }
    }
  }
  return { inside, outside, left, right, pixels: pixels.join('') };
}

// Rows of [what, where the box's left edge is, make(x): the field's node
// with the box's lower left at (x, y0), its text node (attached for typing),
// a short text's first lit column in the box].
const y0 = 50;
function editBox(x) {
  // A background that draws nothing: whatever is lit is text.
  const box = ccui.EditBox.create({ width: BW, height: BH }, ccui.Scale9Sprite.create());
  box.setAnchorPoint(0, 0);
  box.setPosition(x, y0);
  box.setFontSize(24);
  return { node: box, text: box.getVirtualRenderer(), startsBy: 5 + 4 };
}
function textField(x) {
  const field = ccui.TextField.create('', 'Arial', 24);
  field.ignoreContentAdaptWithSize(false);
  field.setContentSize(BW, BH);
  field.setAnchorPoint(0, 0);
  field.setPosition(x, y0);
  // A short text is centred in the field.
  return { node: field, text: field, startsBy: BW / 2 };
}
function labelField(x) {
  const ttf = cc.TextFieldTTF.create('', { width: BW, height: BH }, 0, 'Arial', 24);
  ttf.setAnchorPoint(0, 0);
  ttf.setPosition(x, y0);
  return { node: ttf, text: ttf, startsBy: 4 };
}
function clippedLabelField(x) {
  const f = labelField(x);
  f.node.setClipMarginEnabled(true);
  return f;
}
const rows = [
  ['an edit box', 100, editBox],
  ['an edit box against the right edge', W - BW, editBox],
  ['a text field given a size', 100, textField],
  ['a label text field with dimensions', 100, labelField],
  ['a label text field with dimensions and its clip margin on', 100, clippedLabelField],
];

// A line far longer than the box (words, so that the label field wraps it
// into more lines than its box holds).
const line = Array.from({ length: 24 }, (_, k) => 'word' + k).join(' ');

for (const [what, x, make] of rows) {
  const f = make(x);
  f.node.retain();
  const box = { x, y: y0, w: BW, h: BH };
  f.text.attachWithIME();
  __test.type(line);
  let seen = look(drawn(f.node), box);
  assert(seen.inside > 300, what + ': the long line shows in the box (' + seen.inside + ' pixels lit)');
  assertEq(seen.outside, 0, what + ': nothing drawn outside the box');
  // Each key typed shows in the box.
  for (const key of ['W', 'M', '#', 'W']) {
    __test.type(key);
    const after = look(drawn(f.node), box);
    assert(after.pixels !== seen.pixels, what + ': "' + key + '" typed at the end shows in the box');
    assertEq(after.outside, 0, what + ': nothing drawn outside the box after "' + key + '"');
    seen = after;
  }
  // Back to a short text: nothing is scrolled away.
  __test.type('\b'.repeat(line.length + 4 - 3));
  assertEq(f.text.getString(), 'wor', what + ': Backspace leaves the short text');
  seen = look(drawn(f.node), box);
  assert(seen.inside > 20, what + ': the short text shows');
  assert(seen.left >= x && seen.left <= x + f.startsBy,
         what + ': the short text starts where a short text starts (column ' + (seen.left - x) + ')');
  assertEq(seen.outside, 0, what + ': nothing drawn outside the box with the short text');
  __test.type('\n');
  f.node.release();
}

// A long place holder shows its start in the box, and nothing outside it.
{
  const box = editBox(100);
  box.node.retain();
  box.node.setPlaceHolder('a place holder far longer than the box it is shown in, and longer still');
  const seen = look(drawn(box.node), { x: 100, y: y0, w: BW, h: BH });
  assert(seen.inside > 300, 'the long place holder shows');
  assertEq(seen.outside, 0, 'nothing of the place holder is drawn outside the box');
  assert(seen.left <= 100 + 5 + 4, 'the place holder shows from its start (column ' + (seen.left - 100) + ')');
  box.node.release();
}
