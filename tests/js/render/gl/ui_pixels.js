// ccui widgets drawn into render textures and read back pixel by pixel (run
// under a virtual X server): a layout's background colour, clipping of its
// children by scissor and by stencil (nested too), nine-sliced buttons,
// image views, loading bars and sliders, a slider's progress following its
// percent, and a text drawing something.
require('render/gl/pixel_helpers.js');
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
const color = (r, g, b, a = 255) => ({ r, g, b, a });
const rect = (x, y, width, height) => ({ x, y, width, height });
const size = (width, height) => ({ width, height });
cc.Director.getInstance().setProjection(0);  // orthographic over the window size

const NINE = 'render/fixtures/nineslice.png';   // 12x12: red 4x4 corners, green edges, blue centre
const Q = 'render/fixtures/quadrants.png';      // 16x16: red TL, green TR, blue BL, white BR
const WHITE_PNG = 'render/fixtures/solid_white.png';    // 8x8 white
const YELLOW_PNG = 'render/fixtures/solid_yellow.png';  // 8x8 yellow
const YELLOW = [255, 255, 0, 255];
const GREY = [100, 100, 100, 255];
const STENCIL = 0, SCISSOR = 1;  // ccui.Layout clipping types

function layout(x, y, w, h, bg) {
  const l = ccui.Layout.create();
  l.setContentSize(size(w, h));
  l.setPosition(x, y);
  if (bg) {
    l.setBackGroundColorType(1);
    l.setBackGroundColor(color(...bg));
  }
  return l;
}
// A plain sprite (not a widget) in a layout: placed where it is put.
function sprite(file, x, y, scale = 1) {
  const s = cc.Sprite.create(file);
  s.setPosition(x, y);
  s.setScale(scale);
  return s;
}

// --- a layout's background colour, under its children
{
  const l = layout(10, 10, 30, 20, [100, 100, 100]);
  l.addChild(sprite(YELLOW_PNG, 20, 10));  // 16..24, 6..14 in the layout
  checkPixels(drawn([l]), [['background', 12, 12, GREY], ['background far corner', 38, 28, GREY],
                           ['child over it', 30, 20, YELLOW], ['outside', 42, 20, BLACK], ['below', 20, 8, BLACK]],
              'layout background');
}

// --- clipping: a child larger than the layout shows only inside it, by
// either clipping type, and not at all with clipping off
const clipCases = [
  ['none', null, [['inside', 20, 20, YELLOW], ['left of the layout', 5, 20, YELLOW], ['above', 20, 45, YELLOW]]],
  ['scissor', SCISSOR,
   [['inside', 20, 20, YELLOW], ['left of the layout', 5, 20, BLACK], ['above', 20, 45, BLACK],
    ['right of it', 45, 20, BLACK], ['inner edge', 11, 11, YELLOW], ['top inner edge', 38, 38, YELLOW]]],
  ['stencil', STENCIL,
   [['inside', 20, 20, YELLOW], ['left of the layout', 5, 20, BLACK], ['above', 20, 45, BLACK],
    ['right of it', 45, 20, BLACK], ['inner edge', 11, 11, YELLOW], ['top inner edge', 38, 38, YELLOW]]],
];
for (const [name, type, rows] of clipCases) {
  const l = layout(10, 10, 30, 30);
  l.addChild(sprite(YELLOW_PNG, 15, 15, 8));  // 64x64 around the layout's centre
  if (type !== null) {
    l.setClippingType(type);
    l.setClippingEnabled(true);
  }
  const sibling = sprite(WHITE_PNG, 56, 56);  // drawn over, after the layout: not clipped
  const all = rows.concat([['a sibling after the clip', 56, 56, WHITE]]);
  checkPixels(drawn([l, sibling]), all, 'clipping ' + name);
}

// nested clips: the inner layout shows only where both layouts do; moved
// and scaled layouts clip to their place on screen
for (const [outerType, innerType] of [[SCISSOR, SCISSOR],
                                      [STENCIL, STENCIL],
                                      [SCISSOR, STENCIL],
                                      [STENCIL, SCISSOR]]) {
  const outer = layout(10, 10, 30, 30);    // 10..40
  outer.setClippingType(outerType);
  outer.setClippingEnabled(true);
  const inner = layout(20, 0, 30, 15);     // 30..60 x 10..25 on screen: shows 30..40 x 10..25
  inner.setClippingType(innerType);
  inner.setClippingEnabled(true);
  inner.addChild(sprite(YELLOW_PNG, 15, 15, 8));
  outer.addChild(inner);
  const rt = drawn([outer]);
  checkPixels(rt, [['both show it', 35, 15, YELLOW], ['inner only', 45, 15, BLACK], ['outer only', 20, 30, BLACK],
                   ['above the inner', 35, 30, BLACK]], `nested clipping ${outerType}/${innerType}`);
}
{
  const l = layout(8, 8, 10, 10);
  l.setScale(2);  // covers 8..28 on screen
  l.setClippingType(SCISSOR);
  l.setClippingEnabled(true);
  l.addChild(sprite(YELLOW_PNG, 5, 5, 8));
  checkPixels(drawn([l]), [['inside the scaled box', 26, 26, YELLOW], ['past it', 30, 20, BLACK]], 'scaled clipping');
}

// --- nine-slicing: a 12x12 source with 4-pixel caps stretched to 40x24 over
// (10..50, 10..34): corners keep their 4 pixels, edges stretch one way, the
// centre both ways. Were the whole picture scaled, the red corners would
// reach 13 pixels in.
const nineRows = [
  ['bottom left corner', 12, 12, RED], ['top right corner', 48, 32, RED], ['top left corner', 12, 32, RED],
  ['bottom right corner', 48, 12, RED], ['bottom edge just past the corner', 19, 12, GREEN],
  ['bottom edge middle', 30, 12, GREEN], ['left edge middle', 12, 22, GREEN], ['top edge middle', 30, 32, GREEN],
  ['right edge past the corner', 48, 19, GREEN], ['centre', 30, 22, BLUE], ['centre near the caps', 19, 19, BLUE],
  ['outside', 52, 22, BLACK], ['below', 30, 8, BLACK],
];
const nineCases = [
  ['Scale9Sprite', () => {
    const s = ccui.Scale9Sprite.create(NINE, rect(0, 0, 12, 12), rect(4, 4, 4, 4));
    s.setPreferredSize(size(40, 24));
    return s;
  }],
  ['Scale9Sprite by insets', () => {
    const s = ccui.Scale9Sprite.create(NINE);
    s.setInsetLeft(4); s.setInsetRight(4); s.setInsetTop(4); s.setInsetBottom(4);
    s.setContentSize(size(40, 24));
    return s;
  }],
  ['Button', () => {
    const b = ccui.Button.create(NINE);
    b.setScale9Enabled(true);
    b.setCapInsets(rect(4, 4, 4, 4));
    b.setContentSize(size(40, 24));
    return b;
  }],
  ['ImageView', () => {
    const v = ccui.ImageView.create(NINE);
    v.setCapInsets(rect(4, 4, 4, 4));
    v.setScale9Enabled(true);
    v.setContentSize(size(40, 24));
    return v;
  }],
  ['Layout background image', () => {
    const l = ccui.Layout.create();
    l.setBackGroundImageCapInsets(rect(4, 4, 4, 4));
    l.setBackGroundImage(NINE);
    l.setBackGroundImageScale9Enabled(true);
    l.setContentSize(size(40, 24));
    return l;
  }],
];
for (const [name, make] of nineCases) {
  const node = make();
  node.setAnchorPoint(0.5, 0.5);
  node.setPosition(30, 22);
  checkPixels(drawn([node]), nineRows, 'nine-sliced ' + name);
}
// a nine-slice sprite with scale9 off scales the whole picture; flipped, it mirrors
{
  const s = ccui.Scale9Sprite.create(Q, rect(0, 0, 16, 16), rect(4, 4, 8, 8));
  s.setScale9Enabled(false);
  s.setPreferredSize(size(32, 32));
  s.setAnchorPoint(0, 0);
  s.setPosition(10, 10);  // 10..42
  checkPixels(drawn([s]), [['red quarter reaches far', 24, 38, RED], ['blue quarter', 14, 14, BLUE],
                           ['white quarter', 38, 14, WHITE]], 'nine-slice sprite unsliced');
  s.setFlippedX(true);
  checkPixels(drawn([s]), [['green now top left', 14, 38, GREEN], ['red now top right', 38, 38, RED]], 'nine-slice sprite flipped');
  s.setColor(color(0, 255, 255));
  checkPixels(drawn([s]), [['white tinted cyan', 14, 14, [0, 255, 255, 255]]], 'nine-slice sprite tinted');
}
// a button or a layout's background image without scale9 keeps its texture's size, whatever its own
{
  const l = ccui.Layout.create();
  l.setBackGroundImage(NINE);
  l.setContentSize(size(40, 24));
  l.setPosition(10, 10);  // the image centred: 24..36 x 16..28
  checkPixels(drawn([l]), [['its centre', 30, 22, BLUE], ['its corner', 25, 17, RED], ['past its 12 pixels', 40, 22, BLACK]],
              'layout background image unsliced');
}
{
  const b = ccui.Button.create(NINE);
  b.setContentSize(size(40, 24));
  b.setPosition(30, 22);
  checkPixels(drawn([b]), [['its centre', 30, 22, BLUE], ['past its 12 pixels', 40, 22, BLACK]], 'button unsliced');
}

// --- progress: a slider's progress bar and a loading bar fill their
// percentage of the width (40 wide over 10..50), sliced or scaled
const progressCases = [];
for (const scale9 of [true, false]) {
  for (const percent of [25, 75]) progressCases.push([scale9, percent]);
}
for (const [scale9, percent] of progressCases) {
  const end = 10 + 40 * percent / 100;
  const slider = ccui.Slider.create();
  slider.loadBarTexture(WHITE_PNG);
  slider.loadProgressBarTexture(YELLOW_PNG);
  slider.setScale9Enabled(scale9);
  if (scale9) slider.setContentSize(size(40, 8));
  else slider.setScaleX(5);  // the 8-pixel bar shown 40 wide
  slider.setPosition(30, 20);  // 16..24 high
  slider.setPercent(percent);
  checkPixels(drawn([slider]), [['filled start', 12, 20, YELLOW], ['filled end', end - 2, 20, YELLOW],
                                ['bar past the progress', end + 2, 20, WHITE], ['bar end', 48, 20, WHITE],
                                ['above the bar', 30, 27, BLACK]],
              `slider at ${percent}%${scale9 ? ' sliced' : ''}`);

  const bar = ccui.LoadingBar.create(YELLOW_PNG, percent);
  bar.setScale9Enabled(scale9);
  if (scale9) bar.setContentSize(size(40, 8));
  else bar.setScaleX(5);
  bar.setPosition(30, 20);
  checkPixels(drawn([bar]), [['filled start', 12, 20, YELLOW], ['filled end', end - 2, 20, YELLOW],
                             ['empty part', end + 2, 20, BLACK]], `loading bar at ${percent}%${scale9 ? ' sliced' : ''}`);
  bar.setDirection(1);  // fills from the right
  checkPixels(drawn([bar]), [['filled end', 48, 20, YELLOW], ['empty start', 50 - 40 * percent / 100 - 2, 20, BLACK]],
              `loading bar from the right at ${percent}%${scale9 ? ' sliced' : ''}`);
}

// --- a panel: a clipping layout with a background, a nine-sliced button, a
// slider and a text; the button hangs over the right edge and is cut there
{
  const panel = layout(4, 4, 88, 56, [100, 100, 100]);  // 4..92 x 4..60
  panel.setClippingType(SCISSOR);
  panel.setClippingEnabled(true);
  const button = ccui.Button.create(NINE);
  button.setScale9Enabled(true);
  button.setCapInsets(rect(4, 4, 4, 4));
  button.setContentSize(size(40, 20));
  button.setPosition(76, 44);  // 56..96 x 34..54 in the panel: 60..100 x 38..58 on screen
  button.setTitleText('OK');
  panel.addChild(button);
  const slider = ccui.Slider.create();
  slider.loadBarTexture(WHITE_PNG);
  slider.loadProgressBarTexture(YELLOW_PNG);
  slider.setScale9Enabled(true);
  slider.setContentSize(size(40, 8));
  slider.setPosition(26, 10);  // 6..46 x 6..14 in the panel: 10..50 x 10..18 on screen
  slider.setPercent(50);
  panel.addChild(slider);
  const text = ccui.Text.create('Hello', 'Arial', 18);
  text.setTextColor(color(255, 0, 255));
  text.setPosition(28, 38);
  panel.addChild(text);
  const rt = drawn([panel], 112, 64);
  checkPixels(rt, [['background', 6, 30, GREY], ['background under the button', 58, 30, GREY],
                   ['button corner', 62, 40, RED], ['button centre', 75, 48, BLUE],
                   ['button top edge', 75, 56, GREEN], ['button centre at the panel edge', 90, 48, BLUE], ['button cut at the panel', 95, 48, BLACK],
                   ['slider progress', 20, 14, YELLOW], ['slider bar', 40, 14, WHITE], ['outside the panel', 100, 2, BLACK]],
              'panel');
  const img = __render.pixels(rt);
  let magenta = 0;
  const tb = text.getBoundingBox();
  for (let y = 0; y < img.height; ++y) {
    for (let x = 0; x < img.width; ++x) {
      const i = (y * img.width + x) * 4;
      if (img.data[i] > 150 && img.data[i + 1] < 80 && img.data[i + 2] > 150) {
        ++magenta;
        assert(x >= 4 + tb.x - 1 && x <= 4 + tb.x + tb.width + 1 && y >= 4 + tb.y - 1 && y <= 4 + tb.y + tb.height + 1,
               `text pixel (${x}, ${y}) inside the text's box`);
      }
    }
  }
  assert(magenta > 10, 'the text drew its glyphs: ' + magenta + ' pixels');
}

// --- a scroll view shows its content through its own bounds only, where it
// has been scrolled to
{
  const view = ccui.ScrollView.create();
  view.setContentSize(size(30, 20));       // 10..40 x 10..30 on screen
  view.setInnerContainerSize(size(30, 60));
  view.setPosition(10, 10);
  // 32x32 pictures, each taller than the view, at the bottom and the top of the content
  const low = sprite(YELLOW_PNG, 15, 10, 4);
  const high = sprite(WHITE_PNG, 15, 50, 4);
  view.addChild(low);
  view.addChild(high);
  view.jumpToTop();
  const outside = [['above the view', 25, 33, BLACK], ['below the view', 25, 7, BLACK]];
  checkPixels(drawn([view]), [['the top of the content', 25, 20, WHITE]].concat(outside), 'scroll view at the top');
  view.jumpToBottom();
  checkPixels(drawn([view]), [['the bottom of the content', 25, 20, YELLOW]].concat(outside), 'scroll view at the bottom');
  view.setClippingEnabled(false);
  checkPixels(drawn([view]), [['unclipped, above the view', 25, 33, YELLOW]], 'scroll view unclipped');
}

// --- a nine-slice sprite of a rotated frame shows it upright, as a sprite does
{
  const frame = cc.SpriteFrame.create(Q, rect(0, 0, 16, 16), true, { x: 0, y: 0 }, size(16, 16));
  const plain = cc.Sprite.createWithSpriteFrame(frame);
  const sliced = ccui.Scale9Sprite.createWithSpriteFrame(frame, rect(4, 4, 8, 8));
  sliced.setPreferredSize(size(16, 16));
  for (const node of [plain, sliced]) node.setPosition(20, 20);
  const a = drawn([plain]), b = drawn([sliced]);
  for (const [x, y] of [[14, 26], [26, 26], [14, 14], [26, 14]]) {
    const want = __render.pixel(a, x, y);
    checkPixels(b, [['as the sprite shows it', x, y, want]], 'rotated frame');
  }
  checkPixels(a, [['the frame turned (green unturned)', 26, 26, WHITE]], 'rotated frame sprite');
}
