// Glyphs far along one line, read back from render textures under a
// virtual X server: a text that repeats, scrolled tens of millions of
// pixels along its line, is drawn exactly as its start is (a float holds
// only every fourth pixel there, which set letters unevenly: "wo rd").
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
cc.Director.getInstance().setProjection(0);
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/pixels.js');

const W = 480, H = 80;
const read = pixelReader(W, H);

// The columns where two pictures differ, and by how much at most.
function differences(a, b) {
  let columns = 0, most = 0;
  for (let x = 0; x < W; ++x) {
    let differs = false;
    for (let y = 0; y < H; ++y) {
      const p = px(a, x, y), q = px(b, x, y);
      const d = Math.max(Math.abs(p[0] - q[0]), Math.abs(p[1] - q[1]), Math.abs(p[2] - q[2]));
      most = Math.max(most, d);
      if (d > 24) differs = true;
    }
    if (differs) ++columns;
  }
  return { columns, most };
}

// A word repeated: the font's advances and kerning are whole pixels, so the
// text repeats every `period` pixels exactly.
const WORD = 'wo rd ';
const SIZE = 50;
const period = cc.Label.createWithSystemFont(WORD + WORD, 'Arial', SIZE).getContentSize().width -
               cc.Label.createWithSystemFont(WORD, 'Arial', SIZE).getContentSize().width;
assert(period > 0 && Math.round(period) === period, 'a whole period: ' + period);
// Scrolled by a multiple of the period that a float holds exactly (a
// multiple of 4 below 2^26), about 4e7 pixels.
const shift = 4 * period * Math.round(4e7 / (4 * period));
const repeats = Math.ceil((shift + 2 * W) / period);

// Rows of [what, make(text)]: labels whose text is one long line.
const rows = [
  ['cc.Label', (t) => cc.Label.createWithSystemFont(t, 'Arial', SIZE)],
  ['ccui.TextField', (t) => {
    const f = ccui.TextField.create('', 'Arial', SIZE);
    f.setString(t);  // as a paste leaves it
    return f;
  }],
];
const text = WORD.repeat(repeats);
for (const [what, make] of rows) {
  const near = make(text);
  near.setAnchorPoint(0, 0);
  near.setPosition(0, 10);
  const start = read(near);
  const far = make(text);
  far.setAnchorPoint(0, 0);
  far.setPosition(-shift, 10);
  const along = read(far);
  let ink = 0;
  for (let x = 0; x < W; ++x) for (let y = 0; y < H; ++y) if (lit(px(along, x, y))) ++ink;
  assert(ink > 1000, what + ': the text is drawn ' + shift + ' px along: ' + ink + ' pixels lit');
  const d = differences(start, along);
  assertEq(d.columns, 0, what + ': drawn ' + shift + ' px along as at its start (columns that differ; most ' +
           d.most + ')');
}
