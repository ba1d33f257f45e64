// A draw node's shapes as drawn, read back pixel by pixel from render
// textures (run under a virtual X server): every kind of primitive (round
// ends and dots included), colours under the blend functions and the node's
// opacity, the same pictures whether a node's triangles are copied into the
// frame (a small node) or drawn where the node keeps them (a large one, in
// several parts), the node's transform, drawing added after a frame, clear(),
// and a node cleared or added to while a frame that drew it is still queued.
require('render/gl/pixel_helpers.js');
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
const pt = (x, y) => ({ x, y });
const color = (r, g, b, a = 255) => ({ r, g, b, a });
const director = cc.Director.getInstance();
director.setProjection(0);
const YELLOW = [255, 255, 0, 255];
const red = color(255, 0, 0), green = color(0, 255, 0), blue = color(0, 0, 255), white = color(255, 255, 255);
const none = color(0, 0, 0, 0);

function node(draw) {
  const d = cc.DrawNode.create();
  draw(d);
  return d;
}

// --- the look of each primitive: [what, drawing, rows of [label, x, y, rgba]]
// (a pixel (x, y) is sampled at its centre (x + 0.5, y + 0.5))
const looks = [
  ['dot', d => d.drawDot(pt(32, 32), 10, red), [
    ['centre', 32, 32, RED], ['just inside the rim', 32, 40, RED], ['beyond the rim', 32, 43, BLACK],
    ['inside the diagonal', 38, 38, RED], ['corner of its square', 39, 39, BLACK], ['left of it', 20, 32, BLACK]]],
  ['segment', d => d.drawSegment(pt(12, 32), pt(52, 32), 6, green), [
    ['middle', 32, 32, GREEN], ['inside its width', 32, 37, GREEN], ['beyond its width', 32, 39, BLACK],
    ['round start', 7, 32, GREEN], ['past the start', 5, 32, BLACK], ['start, inside the round', 8, 36, GREEN],
    ['start, corner outside the round', 7, 37, BLACK], ['round end', 56, 32, GREEN], ['past the end', 58, 32, BLACK],
    ['end, corner outside the round', 56, 37, BLACK]]],
  ['diagonal segment', d => d.drawSegment(pt(16, 16), pt(48, 48), 4, blue), [
    ['middle', 32, 32, BLUE], ['inside its width', 30, 34, BLUE], ['beyond its width', 29, 35, BLACK],
    ['round start', 13, 13, BLUE], ['past the start', 12, 12, BLACK], ['round end', 50, 50, BLUE]]],
  ['segment of no length', d => d.drawSegment(pt(32, 32), pt(32, 32), 8, red), [
    ['a dot', 32, 32, RED], ['inside', 37, 32, RED], ['outside', 32, 41, BLACK], ['corner', 38, 38, BLACK]]],
  ['line', d => d.drawLine(pt(4, 20.5), pt(60, 20.5), white), [
    ['on it', 30, 20, WHITE], ['above', 30, 22, BLACK], ['below', 30, 18, BLACK], ['past its end', 62, 20, BLACK]]],
  ['rect outline', d => d.drawRect(pt(10.5, 10.5), pt(50.5, 40.5), white), [
    ['left side', 10, 25, WHITE], ['right side', 50, 25, WHITE], ['bottom', 30, 10, WHITE], ['top', 30, 40, WHITE],
    ['inside', 30, 25, BLACK], ['outside', 8, 25, BLACK]]],
  ['four-point rect', d => d.drawRect(pt(10.5, 10.5), pt(50.5, 10.5), pt(50.5, 40.5), pt(10.5, 40.5), red), [
    ['left side', 10, 25, RED], ['inside', 30, 25, BLACK]]],
  ['solid rect', d => d.drawSolidRect(pt(10, 10), pt(50, 40), blue), [
    ['inside', 30, 25, BLUE], ['near a corner', 11, 11, BLUE], ['near the far corner', 49, 39, BLUE],
    ['right of it', 51, 25, BLACK], ['above it', 30, 41, BLACK]]],
  ['triangle', d => d.drawTriangle(pt(8, 8), pt(56, 8), pt(32, 56), red), [
    ['low inside', 32, 20, RED], ['near the top', 32, 50, RED], ['left of it', 12, 40, BLACK],
    ['right of it', 52, 40, BLACK]]],
  ['solid circle', d => d.drawSolidCircle(pt(32, 32), 20, 0, 64, color(255, 255, 0)), [
    ['centre', 32, 32, YELLOW], ['inside the top', 32, 50, YELLOW], ['above', 32, 54, BLACK],
    ['inside the diagonal', 45, 45, YELLOW], ['outside the diagonal', 47, 47, BLACK]]],
  ['scaled solid circle', d => d.drawSolidCircle(pt(32, 32), 10, 0, 64, 2, 1, green), [
    ['wide', 50, 32, GREEN], ['not tall', 32, 45, BLACK]]],
  ['circle outline', d => d.drawCircle(pt(32, 32), 19.5, 0, 64, false, white), [
    ['on the right', 51, 32, WHITE], ['inside', 32, 32, BLACK], ['outside', 54, 32, BLACK]]],
  ['circle with its radius', d => d.drawCircle(pt(32, 32.5), 19.5, 0, 64, true, white), [
    ['the line to the centre', 40, 32, WHITE], ['off the line', 40, 35, BLACK]]],
  ['point', d => d.drawPoint(pt(20.5, 20.5), 6, green), [
    ['centre', 20, 20, GREEN], ['corner', 22, 22, GREEN], ['outside', 16, 20, BLACK]]],
  ['filled polygon with a border', d => d.drawPoly([pt(10, 10), pt(54, 10), pt(54, 54), pt(10, 54)], red, 2, white), [
    ['inside', 32, 32, RED], ['border', 11, 32, WHITE], ['inside the border', 13, 32, RED], ['outside', 7, 32, BLACK]]],
  ['outlined polygon', d => d.drawPoly([pt(10, 10), pt(54, 10), pt(32, 54)], none, 1, green), [
    ['inside', 32, 25, BLACK], ['bottom edge', 32, 10, GREEN]]],
  ['quadratic curve', d => d.drawQuadBezier(pt(4, 10.5), pt(32, 10.5), pt(60, 10.5), 16, red), [
    ['on it', 30, 10, RED], ['off it', 30, 12, BLACK]]],
  ['cubic curve', d => d.drawCubicBezier(pt(4, 30.5), pt(20, 30.5), pt(40, 30.5), pt(60, 30.5), 16, blue), [
    ['on it', 30, 30, BLUE], ['off it', 30, 32, BLACK]]],
  ['cardinal spline', d => __draw.cardinalSpline(d, [pt(4, 40.5), pt(30, 40.5), pt(60, 40.5)], 0.5, 32, green), [
    ['on it', 20, 40, GREEN], ['further on', 45, 40, GREEN], ['off it', 20, 43, BLACK]]],
];
for (const [what, draw, rows] of looks) checkPixels(drawn([node(draw)]), rows, what);

// --- colours: blend functions, translucency and the node's opacity
const translucentRed = color(255, 0, 0, 128);
const colours = [
  // [what, colour, blend, opacity, expected at the dot's centre over opaque black]
  ['opaque, premultiplied blend', red, null, 255, RED],
  ['translucent, premultiplied blend', translucentRed, null, 255, [128, 0, 0, 255]],
  ['half opacity', red, null, 128, [128, 0, 0, 255]],
  ['translucent at half opacity', translucentRed, null, 128, [64, 0, 0, 255]],
  ['translucent, straight alpha blend', translucentRed, { src: 0x0302, dst: 0x0303 }, 255, [128, 0, 0, 191]],
  ['translucent, replacing (ONE, ZERO)', translucentRed, { src: 1, dst: 0 }, 255, [128, 0, 0, 128]],
  ['translucent, additive (ONE, ONE)', translucentRed, { src: 1, dst: 1 }, 255, [128, 0, 0, 255]],
  ['half opacity, replacing', red, { src: 1, dst: 0 }, 128, [128, 0, 0, 128]],
];
for (const [what, c, blend, opacity, expected] of colours) {
  const d = node(n => n.drawDot(pt(32, 32), 10, c));
  if (blend) d.setBlendFunc(blend);
  d.setOpacity(opacity);
  checkPixels(drawn([d]), [['centre', 32, 32, expected]], 'colour: ' + what);
}
// A translucent segment covers its ends once, like its middle.
{
  const d = node(n => n.drawSegment(pt(12, 32), pt(52, 32), 6, translucentRed));
  checkPixels(drawn([d]), [['middle', 32, 32, [128, 0, 0, 255]], ['near the start', 13, 32, [128, 0, 0, 255]],
                           ['in the round start', 8, 32, [128, 0, 0, 255]], ['near the end', 51, 34, [128, 0, 0, 255]]],
              'translucent segment');
}

// --- the same picture from a small node (copied into the frame) and a large
// one (drawn in place, in parts of 65536 vertices): the large node holds the
// same shapes first, then many more outside the texture.
function picture(d, offscreen) {
  d.drawSolidRect(pt(2, 2), pt(30, 20), color(0, 0, 255, 200));
  d.drawSegment(pt(6, 40), pt(58, 50), 5, color(255, 128, 0, 180));
  d.drawDot(pt(44, 14), 9, color(0, 255, 0, 100));
  d.drawTriangle(pt(20, 24), pt(40, 60), pt(8, 60), color(255, 255, 255, 255));
  d.drawPoly([pt(34, 22), pt(62, 22), pt(62, 36), pt(34, 36)], color(255, 0, 255, 90), 1.5, color(0, 255, 255, 255));
  d.drawCubicBezier(pt(0, 30.5), pt(20, 10), pt(40, 50), pt(64, 30.5), 32, color(255, 255, 0, 255));
  for (let i = 0; i < offscreen; ++i) d.drawSegment(pt(-1000 - i % 50, -1000), pt(-990, -990 - i % 30), 2, green);
}
function samePixels(a, b, what) {
  const pa = __render.pixels(a).data, pb = __render.pixels(b).data;
  assertEq(pa.length, pb.length);
  let differ = 0, first = -1;
  for (let i = 0; i < pa.length; ++i)
    if (Math.abs(pa[i] - pb[i]) > 1) { ++differ; if (first < 0) first = i; }
  assert(differ === 0, `${what}: ${differ} channel values differ, the first at byte ${first}: ` +
                       `${pa.slice(first - first % 4, first - first % 4 + 4)} and ${pb.slice(first - first % 4, first - first % 4 + 4)}`);
}
for (const [what, setup] of [['as drawn', d => {}], ['at half opacity', d => d.setOpacity(128)],
                             ['straight alpha blend', d => d.setBlendFunc({ src: 0x0302, dst: 0x0303 })],
                             ['moved, turned and scaled', d => { d.setPosition(40, 8); d.setRotation(30); d.setScale(0.75); }]]) {
  const small = node(d => picture(d, 0)), large = node(d => picture(d, 40000));
  setup(small);
  setup(large);
  const m = __draw.mesh(large);
  assert(m.vertices > 65536 && m.parts >= 3, 'the large node spans several parts: ' + JSON.stringify(m));
  assert(__draw.mesh(small).vertices < 4096, 'the small node is copied');
  samePixels(drawn([small]), drawn([large]), 'small and large node ' + what);
}
// A polygon larger than a part: its fan goes on in the next part.
{
  const ring = [];
  for (let i = 0; i < 100000; ++i) {
    const a = 2 * Math.PI * i / 100000;
    ring.push(pt(32 + 28 * Math.cos(a), 32 + 28 * Math.sin(a)));
  }
  const d = node(n => n.drawPoly(ring, color(0, 0, 255), 0, none));
  assert(__draw.mesh(d).parts >= 2, 'the polygon spans parts');
  const rows = [['centre', 32, 32, BLUE], ['outside', 62, 62, BLACK]];
  for (let k = 0; k < 16; ++k) {
    const a = 2 * Math.PI * (k + 0.5) / 16;
    rows.push(['inside the rim at ' + k, Math.floor(32 + 24 * Math.cos(a)), Math.floor(32 + 24 * Math.sin(a)), BLUE]);
  }
  checkPixels(drawn([d]), rows, 'polygon of 100 000 vertices');
}

// --- a node drawn, added to and cleared over frames; a node changed while a
// frame that drew it is still queued draws that frame as it was queued.
(async function () {
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(1);
  for (const count of [10, 20000]) {  // copied, and drawn in place
    const d = cc.DrawNode.create();
    for (let i = 0; i < count; ++i) d.drawSegment(pt(-500, -500), pt(-400, -400), 2, green);
    d.drawDot(pt(16, 16), 6, red);
    const rt = cc.RenderTexture.create(64, 64);
    const frame = () => { rt.beginWithClear(0, 0, 0, 1); d.visit(); rt.end(); };
    frame();
    checkPixels(rt, [['the dot', 16, 16, RED], ['no second dot yet', 48, 48, BLACK]], count + ': first frame');
    d.drawDot(pt(48, 48), 6, blue);
    frame();
    checkPixels(rt, [['the dot', 16, 16, RED], ['the dot added', 48, 48, BLUE]], count + ': added after a frame');
    d.clear();
    assertEq(__draw.mesh(d).vertices, 0, 'clear() drops the triangles');
    frame();
    checkPixels(rt, [['cleared', 16, 16, BLACK], ['cleared too', 48, 48, BLACK]], count + ': cleared');
    d.drawDot(pt(32, 32), 6, green);
    frame();
    checkPixels(rt, [['drawn again', 32, 32, GREEN]], count + ': drawn after clear');

    // A script drawing queued after the node, in the same frame, changes it:
    // the frame shows what was queued; the next frame shows the change.
    for (let i = 0; i < count; ++i) d.drawSegment(pt(-500, -500), pt(-400, -400), 2, green);
    const glNode = new cc.GLNode();
    let change = () => { d.clear(); d.drawDot(pt(16, 48), 6, white); };
    glNode.draw = () => { if (change) { const c = change; change = null; c(); } };
    const holder = cc.Node.create();
    holder.addChild(d);
    holder.addChild(glNode);
    rt.beginWithClear(0, 0, 0, 1);
    holder.visit();
    rt.end();
    checkPixels(rt, [['as queued', 32, 32, GREEN], ['not yet', 16, 48, BLACK]], count + ': changed in the frame');
    change = () => { d.drawDot(pt(48, 16), 6, red); d.removeFromParent(); };
    rt.beginWithClear(0, 0, 0, 1);
    holder.visit();
    rt.end();
    checkPixels(rt, [['the change', 16, 48, WHITE], ['not yet', 48, 16, BLACK], ['gone', 32, 32, BLACK]],
                count + ': the next frame; added to and removed in it');
  }
})();
