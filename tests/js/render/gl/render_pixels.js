// Scenes drawn into render textures and read back pixel by pixel (run under
// a virtual X server): sprites (position, flips, rotation, scale, rotated and
// offset frames, batch nodes), colour and gradient layers, draw-node shapes,
// clipping (stencil, inverted, alpha threshold), Z order, opacity, blending,
// batching of draw calls, and saveToFile writing what was drawn.
require('render/gl/pixel_helpers.js');
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
const pt = (x, y) => ({ x, y });
const color = (r, g, b, a = 255) => ({ r, g, b, a });
const rect = (x, y, width, height) => ({ x, y, width, height });
const size = (width, height) => ({ width, height });
const director = cc.Director.getInstance();
director.setProjection(0);  // orthographic over the window size
assertEq(__render.isDrawing(), true, 'the renderer draws with a context');

const Q = 'render/fixtures/quadrants.png';     // 16x16: red TL, green TR, blue BL, white BR
const HALF = 'render/fixtures/halfalpha.png';  // 8x8: opaque left half, transparent right half

function sprite(file, x, y, setup) {
  const s = cc.Sprite.create(file);
  s.setPosition(x, y);
  if (setup) setup(s);
  return s;
}

// --- sprites: a 16x16 sprite centred on (20, 20) covers 12..28
const spriteCases = [
  ['plain', s => {}, [['top left', 14, 26, RED], ['top right', 26, 26, GREEN], ['bottom left', 14, 14, BLUE],
                      ['bottom right', 26, 14, WHITE], ['outside', 30, 20, BLACK], ['outside below', 20, 10, BLACK]]],
  ['flipped x', s => s.setFlippedX(true), [['top left', 14, 26, GREEN], ['bottom right', 26, 14, BLUE]]],
  ['flipped y', s => s.setFlippedY(true), [['top left', 14, 26, BLUE], ['bottom right', 26, 14, GREEN]]],
  ['rotated 90 clockwise', s => s.setRotation(90), [['top right', 26, 26, RED], ['bottom right', 26, 14, GREEN],
                                                     ['bottom left', 14, 14, WHITE], ['top left', 14, 26, BLUE]]],
  ['scaled 2', s => s.setScale(2), [['far top left', 6, 34, RED], ['far bottom right', 34, 6, WHITE],
                                     ['just outside', 37, 20, BLACK]]],
  ['anchor at the corner', s => s.setAnchorPoint(0, 0), [['top left', 22, 34, RED], ['bottom left', 22, 22, BLUE],
                                                          ['below', 14, 14, BLACK]]],
  ['colour tint', s => s.setColor(color(0, 255, 255)), [['white turns cyan', 26, 14, [0, 255, 255, 255]],
                                                            ['red turns black', 14, 26, BLACK]]],
  ['half opacity', s => s.setOpacity(128), [['red at half', 14, 26, [128, 0, 0, 255]]]],
  ['invisible', s => s.setVisible(false), [['nothing', 14, 26, BLACK]]],
];
for (const [name, setup, rows] of spriteCases) checkPixels(drawn([sprite(Q, 20, 20, setup)]), rows, 'sprite ' + name);

// a child moves with its parent's transform
{
  const parent = cc.Node.create();
  parent.setPosition(30, 0);
  parent.addChild(sprite(Q, 10, 20));
  checkPixels(drawn([parent]), [['child top left', 32, 26, RED], ['left of the child', 20, 26, BLACK]], 'child sprite');
}

// --- sprite frames: a rectangle, a rotated rectangle, an offset in the untrimmed size
{
  const tex = cc.Sprite.create(Q).getTexture();
  const red = cc.Sprite.createWithSpriteFrame(cc.SpriteFrame.create(Q, rect(0, 0, 8, 8)));
  red.setPosition(20, 20);  // 8x8 over 16..24
  checkPixels(drawn([red]), [['the red quarter only', 17, 23, RED], ['right of it', 25, 20, BLACK]], 'frame rect');
  // a rotated frame lies a quarter turn clockwise in the texture
  const turned = cc.Sprite.createWithSpriteFrame(cc.SpriteFrame.create(Q, rect(0, 0, 16, 16), true, pt(0, 0), size(16, 16)));
  turned.setPosition(20, 20);
  checkPixels(drawn([turned]), [['bottom left', 14, 14, RED], ['top left', 14, 26, GREEN], ['top right', 26, 26, WHITE],
                                ['bottom right', 26, 14, BLUE]], 'rotated frame');
  // the red quarter, trimmed from a 16x16 original, 4 units right of centre
  const offset = cc.Sprite.createWithSpriteFrame(cc.SpriteFrame.create(Q, rect(0, 0, 8, 8), false, pt(4, 0), size(16, 16)));
  offset.setPosition(20, 20);  // content 12..28; the quad at x 20..28, y 16..24
  checkPixels(drawn([offset]), [['inside the offset quad', 24, 20, RED], ['left of it', 16, 20, BLACK]], 'offset frame');
  offset.setFlippedX(true);  // the offset mirrors: x 12..20
  checkPixels(drawn([offset]), [['mirrored quad', 16, 20, RED], ['where it was', 24, 20, BLACK]], 'flipped offset frame');
  assert(tex instanceof cc.Texture2D);
}

// --- batch nodes: their sprites in one draw call, in child order
{
  const batch = cc.SpriteBatchNode.create(Q);
  const a = cc.Sprite.createWithTexture(batch.getTexture());
  a.setPosition(10, 10);
  const b = cc.Sprite.createWithTexture(batch.getTexture());
  b.setPosition(40, 40);
  b.setFlippedX(true);
  const c = cc.Sprite.createWithTexture(batch.getTexture());
  c.setPosition(40, 10);
  c.setVisible(false);
  batch.addChild(a); batch.addChild(b); batch.addChild(c);
  __render.resetStats();
  const rt = drawn([batch]);
  assertEq(__render.drawCalls(), 1, 'a batch node is one draw call');
  checkPixels(rt, [['first sprite', 4, 16, RED], ['second, flipped', 34, 46, GREEN], ['hidden third', 36, 6, BLACK]],
              'batch node');
}

// --- layers
checkPixels(drawn([(() => { const l = cc.LayerColor.create(color(255, 0, 0, 255), 10, 10); l.setPosition(30, 0); return l; })()]),
            [['inside', 35, 5, RED], ['outside', 45, 5, BLACK], ['above', 35, 15, BLACK]], 'colour layer');
// a colour layer blends non-premultiplied: half its colour, and half its alpha over the opaque clear
checkPixels(drawn([cc.LayerColor.create(color(0, 0, 255, 128), 10, 10)]), [['half blue', 5, 5, [0, 0, 128, 191]]],
            'translucent layer');
{
  const g = cc.LayerGradient.create(color(255, 0, 0, 255), color(0, 0, 255, 255));
  g.setContentSize(size(64, 64));
  const rt = drawn([g]);
  const top = __render.pixel(rt, 32, 62), bottom = __render.pixel(rt, 32, 1), middle = __render.pixel(rt, 32, 32);
  assert(top[0] > 240 && top[2] < 15, 'the start colour at the top: ' + top);
  assert(bottom[2] > 240 && bottom[0] < 15, 'the end colour at the bottom: ' + bottom);
  assert(Math.abs(middle[0] - 128) < 12 && Math.abs(middle[2] - 128) < 12, 'halfway between in the middle: ' + middle);
  g.setVector(pt(1, 0));  // from the start on the left to the end on the right
  const rt2 = drawn([g]);
  assert(__render.pixel(rt2, 1, 32)[0] > 240 && __render.pixel(rt2, 62, 32)[2] > 240, 'along x: start on the left, end on the right');
}

// --- draw nodes
{
  const d = cc.DrawNode.create();
  d.drawDot(pt(50, 50), 5, color(0, 255, 0, 255));
  d.drawSegment(pt(5, 60), pt(35, 60), 2, color(255, 0, 0, 255));
  d.drawRect(pt(10.5, 10.5), pt(30.5, 30.5), color(255, 255, 255, 255));  // one unit wide, on pixel centres
  d.drawSolidRect(pt(40, 5), pt(60, 15), color(0, 0, 255, 255));
  d.drawPoly([pt(5, 35.5), pt(25, 35.5), pt(15, 50)], color(0, 0, 0, 0), 1, color(255, 0, 0, 255));  // an outline
  d.drawPoly([pt(40, 20), pt(60, 20), pt(50, 38)], color(255, 255, 0, 255), 1, color(0, 255, 255, 255));
  checkPixels(drawn([d]), [
    ['dot centre', 50, 50, GREEN], ['beside the dot', 50, 57, BLACK],
    ['segment middle', 20, 60, RED], ['segment round end', 4, 60, RED], ['above the segment', 20, 64 - 1, BLACK],
    ['rect outline', 10, 20, WHITE], ['inside the outline', 20, 20, BLACK],
    ['solid rect', 50, 10, BLUE],
    ['outline edge', 15, 35, RED], ['inside the outline', 15, 40, BLACK],
    ['filled polygon', 50, 26, [255, 255, 0, 255]], ['its border', 50, 20, [0, 255, 255, 255]],
  ], 'draw node');
  const line = cc.DrawNode.create();
  line.drawLine(pt(0, 32.5), pt(64, 32.5), color(255, 255, 255, 255));
  line.drawQuadBezier(pt(0, 5.5), pt(32, 5.5), pt(64, 5.5), 8, color(255, 0, 0, 255));
  checkPixels(drawn([line]), [['line', 30, 32, WHITE], ['off the line', 30, 35, BLACK], ['bezier', 30, 5, RED]],
              'draw node lines');
}

// --- clipping
function clipper(setup) {
  const stencil = cc.DrawNode.create();
  stencil.drawSolidRect(pt(0, 0), pt(32, 32), color(255, 255, 255, 255));
  const c = cc.ClippingNode.create(stencil);
  c.addChild(cc.LayerColor.create(color(255, 0, 0, 255), 64, 64));
  if (setup) setup(c);
  return c;
}
checkPixels(drawn([clipper()]), [['inside the stencil', 16, 16, RED], ['outside', 48, 48, BLACK], ['beside', 48, 16, BLACK]],
            'clipping');
checkPixels(drawn([clipper(c => c.setInverted(true))]), [['inside the stencil', 16, 16, BLACK], ['outside', 48, 48, RED]],
            'inverted clipping');
{
  // a sprite stencil: only its opaque half counts below a threshold of 0.5
  const make = threshold => {
    const stencil = cc.Sprite.create(HALF);
    stencil.setAnchorPoint(0, 0);
    stencil.setScale(8);  // 64x64: opaque x < 32
    const c = cc.ClippingNode.create(stencil);
    c.addChild(cc.LayerColor.create(color(0, 255, 0, 255), 64, 64));
    c.setAlphaThreshold(threshold);
    return c;
  };
  checkPixels(drawn([make(0.5)]), [['opaque half', 16, 32, GREEN], ['transparent half', 48, 32, BLACK]], 'alpha threshold');
  checkPixels(drawn([make(1)]), [['opaque half', 16, 32, GREEN], ['transparent half', 48, 32, GREEN]],
              'no alpha test at threshold 1');
}
{
  // nested: the inner clipper clips to both stencils
  const outer = clipper();
  outer.removeAllChildren();
  const inner = cc.DrawNode.create();
  inner.drawSolidRect(pt(16, 16), pt(64, 64), color(255, 255, 255, 255));
  const c2 = cc.ClippingNode.create(inner);
  c2.addChild(cc.LayerColor.create(color(0, 0, 255, 255), 64, 64));
  outer.addChild(c2);
  const after = cc.LayerColor.create(color(255, 255, 255, 255), 8, 8);
  after.setPosition(56, 56);
  checkPixels(drawn([outer, after]), [['in both', 24, 24, BLUE], ['only in the outer', 8, 8, BLACK],
                                      ['only in the inner', 40, 40, BLACK], ['drawn after, unclipped', 60, 60, WHITE]],
              'nested clipping');
}

// --- Z order and global Z
{
  const parent = cc.Node.create();
  const red = cc.LayerColor.create(color(255, 0, 0, 255), 20, 20);
  const blue = cc.LayerColor.create(color(0, 0, 255, 255), 20, 20);
  blue.setPosition(10, 10);
  parent.addChild(red, 1);
  parent.addChild(blue, 0);
  checkPixels(drawn([parent]), [['overlap: higher local z on top', 15, 15, RED], ['blue alone', 25, 25, BLUE]], 'local z');
  parent.reorderChild(red, -1);
  checkPixels(drawn([parent]), [['overlap after reorder', 15, 15, BLUE]], 'reordered z');
  red.setGlobalZOrder(5);
  checkPixels(drawn([parent]), [['global z wins over local', 15, 15, RED]], 'global z');
  // the same local z: order of arrival
  const p2 = cc.Node.create();
  const s1 = sprite(Q, 20, 20), s2 = sprite(Q, 24, 20);
  s2.setFlippedX(true);
  p2.addChild(s1); p2.addChild(s2);
  checkPixels(drawn([p2]), [['later sprite on top', 22, 26, GREEN]], 'arrival order');
}

// --- opacity cascade and blending
{
  const parent = cc.Node.create();
  parent.setCascadeOpacityEnabled(true);
  parent.addChild(cc.LayerColor.create(color(255, 255, 255, 255), 10, 10));
  parent.setOpacity(64);
  checkPixels(drawn([parent]), [['a quarter white', 5, 5, [64, 64, 64, 207]]], 'cascaded opacity');

  const red = cc.LayerColor.create(color(255, 0, 0, 255), 20, 20);
  const green = cc.LayerColor.create(color(0, 255, 0, 255), 20, 20);
  green.setPosition(10, 0);
  green.setBlendFunc({ src: 1, dst: 1 });  // additive
  checkPixels(drawn([red, green]), [['red plus green', 15, 5, [255, 255, 0, 255]], ['green alone', 25, 5, GREEN]],
              'additive blend');
  green.setBlendFunc({ src: 0x0306, dst: 0 });  // GL_DST_COLOR, GL_ZERO: multiplies
  checkPixels(drawn([red, green]), [['red times green', 15, 5, BLACK], ['green times black', 25, 5, BLACK]],
              'multiplying blend');
  const s = sprite(Q, 20, 20, s => s.setBlendFunc({ src: 0x0302, dst: 0x0303 }));  // non-premultiplied alpha
  s.setOpacity(128);
  checkPixels(drawn([s]), [['red at half', 14, 26, [128, 0, 0, 191]]], 'non-premultiplied blend');
}

// --- batching: consecutive quads of one texture share a draw call
{
  const nodes = [];
  for (let i = 0; i < 50; ++i) nodes.push(sprite(Q, i, 20));
  __render.resetStats();
  drawn(nodes);
  assertEq(__render.drawCalls(), 1, 'fifty sprites of one texture: one draw call');
  const other = cc.Sprite.create(HALF);
  const mixed = [sprite(Q, 5, 5), sprite(Q, 6, 6), other, sprite(Q, 7, 7)];
  __render.resetStats();
  drawn(mixed);
  assertEq(__render.drawCalls(), 3, 'a texture change breaks the batch');
  const tinted = [sprite(Q, 5, 5), sprite(Q, 6, 6, s => s.setBlendFunc({ src: 1, dst: 1 })), sprite(Q, 7, 7)];
  __render.resetStats();
  drawn(tinted);
  assertEq(__render.drawCalls(), 3, 'a blend change breaks the batch');
}

// --- a shader program: a node's program state draws it
{
  const vsh = 'attribute vec4 a_position; attribute vec4 a_color;\n' +
              'void main() { gl_Position = CC_MVPMatrix * a_position; }\n';
  const fsh = 'void main() { gl_FragColor = vec4(0.0, 1.0, 1.0, 1.0); }\n';
  const program = new cc.GLProgram();
  program.initWithString(vsh, fsh);
  program.link();
  program.updateUniforms();
  const layer = cc.LayerColor.create(color(255, 0, 0, 255), 10, 10);
  layer.setShaderProgram(program);
  checkPixels(drawn([layer]), [['cyan from the program', 5, 5, [0, 255, 255, 255]]], 'shader program');
}

// --- a render texture drawn by another, and saveToFile of what was drawn
// (its callback comes once the file is written, in a later frame: the file
// is loaded back at the end)
let savedPath = null;
{
  const inner = drawn([sprite(Q, 8, 8)], 16, 16);
  inner.clearDepth(1);
  inner.clearStencil(0);  // depth and stencil only: the colours stay
  inner.setPosition(32, 32);  // its sprite centres the texture there: 24..40
  checkPixels(drawn([inner]), [['top left texel', 26, 38, RED], ['bottom right texel', 38, 26, WHITE],
                                ['outside', 10, 10, BLACK]], 'render texture shown');
  assertEq(inner.saveToFile('drawn.png', 1, true, (rt, path) => { savedPath = path; }), true);
  assertEq(savedPath, null, 'no callback before the file is written');
}

// --- the default 3D projection shows the plane z = 0 as the 2D one does
director.setProjection(1);
checkPixels(drawn([sprite(Q, 20, 20)]), [['top left', 14, 26, RED], ['bottom right', 26, 14, WHITE],
                                         ['outside', 30, 20, BLACK]], '3D projection');
director.setProjection(0);

// --- the director draws a running scene each frame, with its draw calls counted
(async function () {
  // The file saved above, once on disk (frames take no time here: the
  // writer thread gets 10 ms each).
  for (let i = 0; i < 1000 && savedPath === null; i++) {
    __test.sleep(10);
    await runFrames(1);
  }
  assert(savedPath && savedPath.endsWith('drawn.png'), 'the callback gets the path');
  cc.Director.getInstance().getTextureCache().removeTextureForKey(savedPath);
  const back = cc.Sprite.create(savedPath);
  assert(back, 'the saved file loads');
  back.setPosition(20, 20);
  checkPixels(drawn([back]), [['top left', 14, 26, RED], ['top right', 26, 26, GREEN], ['bottom left', 14, 14, BLUE],
                              ['bottom right', 26, 14, WHITE]], 'saved and loaded again');

  const scene = cc.Scene.create();
  for (let i = 0; i < 20; ++i) scene.addChild(sprite(Q, 100 + i, 100));
  director.runWithScene(scene);
  await runFrames(2);
  assertEq(__render.drawCalls(), 1, 'the frame drew the scene in one call');
  assertEq(__render.queued(), 0, 'the queue is empty after the frame');
})();
