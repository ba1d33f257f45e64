// ccui widgets drawn into render textures and read back pixel by pixel (run
// under a virtual X server): a layout's background colour, clipping of its
// children by scissor and by stencil (nested too), nine-sliced buttons,
// image views, loading bars and sliders, a slider's progress following its
// percent, and a text drawing something.
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
const pt = (x, y) => ({ x, y });
const color = (r, g, b, a = 255) => ({ r, g, b, a });
const rect = (x, y, width, height) => ({ x, y, width, height });
const size = (width, height) => ({ width, height });
cc.Director.getInstance().setProjection(0);  // orthographic over the window size

const NINE = 'render/fixtures/nineslice.png';   // 12x12: red 4x4 corners, green edges, blue centre
const Q = 'render/fixtures/quadrants.png';      // 16x16: red TL, green TR, blue BL, white BR
const WHITE_PNG = 'render/fixtures/solid_white.png';    // 8x8 white
const YELLOW_PNG = 'render/fixtures/solid_yellow.png';  // 8x8 yellow
const RED = [255, 0, 0, 255], GREEN = [0, 255, 0, 255], BLUE = [0, 0, 255, 255];
const WHITE = [255, 255, 255, 255], BLACK = [0, 0, 0, 255], YELLOW = [255, 255, 0, 255];
const GREY = [100, 100, 100, 255];
const STENCIL = 0, SCISSOR = 1;  // ccui.Layout clipping types

function drawn(nodes, w = 64, h = 64) {
  const rt = cc.RenderTexture.create(w, h);
  rt.beginWithClear(0, 0, 0, 1);
  for (const n of nodes) n.visit();
  rt.end();
  return rt;
}
function near(actual, expected, tolerance = 3) {
  return actual && expected.every((v, i) => Math.abs(actual[i] - v) <= tolerance);
}
// rows: [label, x, y, expected rgba]
function checkPixels(rt, rows, what) {
  for (const [label, x, y, expected] of rows) {
    const got = __render.pixel(rt, x, y);
    assert(near(got, expected), `${what}: ${label} at (${x}, ${y}) is ${JSON.stringify(got)}, expected ${JSON.stringify(expected)}`);
  }
}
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
