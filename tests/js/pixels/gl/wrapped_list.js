// A list view of wrapped lines (ccui.Text with a text area 0 high, each in a
// colour of its own), drawn into a render texture under a virtual X server
// and read back: each line's ink lies in a band of rows of its own, the
// bands top to bottom in the list's order and apart, a line wrapped in
// three as tall as three lines; and after more lines are pushed and the
// list jumps to its bottom before any frame, the drawn view shows the last
// line at its bottom and no longer the first.
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
cc.Director.getInstance().setProjection(0);
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/pixels.js');
const W = 400, H = 320;
const drawn = pixelReader(W, H);
const VIEW = { x: 40, y: 40, width: 320, height: 240 };
const WORDS = 'pack my box with five dozen liquor jugs and then some more of them ';

// Colours the lines are told apart by, and which one a pixel shows (by the
// hue that survives blending over black), if any.
const COLOURS = {
  red: color(255, 40, 40), green: color(40, 255, 40), blue: color(90, 90, 255),
  yellow: color(255, 255, 40), cyan: color(40, 255, 255), magenta: color(255, 40, 255),
};
function hue(p) {
  const [r, g, b] = p;
  const hi = Math.max(r, g, b);
  if (hi < 60) return null;
  const on = [r > hi * 0.6, g > hi * 0.6, b > hi * 0.6];
  const names = { '100': 'red', '010': 'green', '001': 'blue', '110': 'yellow', '011': 'cyan', '101': 'magenta' };
  return names[on.map(Number).join('')] || null;
}
// For each colour, the lowest and highest row its ink lights, and in how
// many rows.
function bands(img) {
  const out = {};
  for (let y = 0; y < H; ++y) {
    const seen = new Set();
    for (let x = 0; x < W; ++x) {
      const h = hue(px(img, x, y));
      if (h) seen.add(h);
    }
    for (const h of seen) {
      const b = out[h] || (out[h] = { bottom: y, top: y, rows: 0 });
      b.top = y;
      b.rows++;
    }
  }
  return out;
}

function line(text, colour) {
  const t = ccui.Text.create(text, 'Arial', 18);
  t.setTextAreaSize({ width: 300, height: 0 });
  t.setTextColor(COLOURS[colour]);
  return t;
}
const list = ccui.ListView.create();
list.setContentSize({ width: VIEW.width, height: VIEW.height });
list.setPosition(VIEW.x, VIEW.y);
list.setAnchorPoint({ x: 0, y: 0 });
list.setItemsMargin(8);
// [colour, how many times WORDS: lines of different counts]
const first = [['red', 0.3], ['green', 2.6], ['blue', 1.2]];
const items = first.map(([c, n]) => line(WORDS.repeat(Math.ceil(n)).slice(0, Math.round(WORDS.length * n)), c));
for (const item of items) list.pushBackCustomItem(item);
const lineHeight = items[0].getContentSize().height;
assert(items[1].getContentSize().height >= 3 * lineHeight, 'the green text wraps into three lines or more');

// --- the lines stack: bands apart, top to bottom, each as tall as its text
let seen = bands(drawn(list));
const order = first.map(([c]) => c);
for (const c of order) assert(seen[c], c + ' is drawn: ' + JSON.stringify(seen));
for (let i = 1; i < order.length; ++i) {
  const above = seen[order[i - 1]], below = seen[order[i]];
  assert(above.bottom > below.top, order[i - 1] + ' is drawn above ' + order[i] + ', apart: ' + JSON.stringify(seen));
}
order.forEach((c, i) => {
  const height = items[i].getContentSize().height;
  const span = seen[c].top - seen[c].bottom + 1;
  assert(span <= height + 2, c + ': its ink stays within its line\'s height (' + span + ' of ' + height + ')');
  assert(span > height - lineHeight, c + ': its ink spans its lines (' + span + ' of ' + height + ')');
});
assert(seen.red.top <= VIEW.y + VIEW.height && seen.red.top > VIEW.y + VIEW.height - lineHeight,
       'the first line is at the top of the view: ' + JSON.stringify(seen.red));

// --- more lines, and a jump to the bottom before any frame: the drawn view
// shows the last line at its bottom, the first one scrolled away
const more = [['yellow', 2], ['cyan', 1.5], ['magenta', 1]];
for (const [c, n] of more) list.pushBackCustomItem(line(WORDS.repeat(Math.ceil(n)).slice(0, Math.round(WORDS.length * n)), c));
list.jumpToBottom();
seen = bands(drawn(list));
assert(!seen.red, 'the first line is scrolled out of view: ' + JSON.stringify(seen));
assert(seen.magenta && seen.magenta.bottom >= VIEW.y && seen.magenta.bottom < VIEW.y + lineHeight,
       'the last line is at the bottom of the view: ' + JSON.stringify(seen));
assert(seen.cyan && seen.cyan.bottom > seen.magenta.top, 'the line before it is above it: ' + JSON.stringify(seen));
