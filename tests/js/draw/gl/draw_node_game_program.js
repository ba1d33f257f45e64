// A draw node under a program the game gives it (run under a virtual X
// server, read back from render textures): dots, segments and their ends are
// as round as under the engine's own program (the corners of their squares
// stay empty), whatever the program, the radius or the node's size (copied
// into the frame or drawn in place); a translucent segment covers its ends
// once; shapes added after a frame, a program changed between frames and
// clear() draw as they should, and a script drawing in the same frame that
// clears the node and gives it back the engine's program changes only the
// next frame.
require('render/gl/pixel_helpers.js');
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
const pt = (x, y) => ({ x, y });
const color = (r, g, b, a = 255) => ({ r, g, b, a });
cc.Director.getInstance().setProjection(0);
const red = color(255, 0, 0), green = color(0, 255, 0), blue = color(0, 0, 255);

const shaders = cc.ShaderCache.getInstance();
// A program of the game's own: position and colour, the colour's green and
// red swapped (so that it is seen to be the one drawing).
const swapped = cc.GLProgram.createWithByteArrays(
  'attribute vec4 a_position;\nattribute vec4 a_color;\nvarying vec4 v_colour;\n' +
  'void main() {\n  gl_Position = CC_MVPMatrix * a_position;\n  v_colour = a_color;\n}\n',
  'varying vec4 v_colour;\nvoid main() {\n  gl_FragColor = v_colour.grba;\n}\n');
assertEq(__draw.program(swapped).linked, true, 'the game\'s program links');
// [what, the program, what it makes of red, green and blue]
const programs = [
  ['ShaderPositionColor', () => shaders.getProgram('ShaderPositionColor'), { R: RED, G: GREEN, B: BLUE }],
  ['a program of the game\'s own', () => swapped, { R: GREEN, G: RED, B: BLUE }],
];

// [what, drawing, rows of [label, x, y, colour key or BLACK]]
// (a pixel (x, y) is sampled at its centre (x + 0.5, y + 0.5))
const looks = [
  ['dot', d => d.drawDot(pt(32, 32), 10, red), [
    ['centre', 32, 32, 'R'], ['just inside the rim', 32, 40, 'R'], ['beyond the rim', 32, 43, BLACK],
    ['inside the diagonal', 38, 38, 'R'], ['corner of its square', 39, 39, BLACK],
    ['lower corner of its square', 23, 23, BLACK], ['left of it', 20, 32, BLACK]]],
  ['large dot', d => d.drawDot(pt(32, 32), 30, blue), [
    ['centre', 32, 32, 'B'], ['inside the rim', 32, 61, 'B'], ['inside the diagonal', 52, 52, 'B'],
    ['outside the diagonal', 54, 54, BLACK], ['corner of its square', 61, 61, BLACK], ['far corner', 3, 3, BLACK]]],
  ['small dot', d => d.drawDot(pt(32, 32), 2.5, green), [
    ['centre', 32, 32, 'G'], ['its edge', 33, 32, 'G'], ['corner of its square', 34, 34, BLACK]]],
  ['segment', d => d.drawSegment(pt(12, 32), pt(52, 32), 6, green), [
    ['middle', 32, 32, 'G'], ['inside its width', 32, 37, 'G'], ['beyond its width', 32, 39, BLACK],
    ['round start', 7, 32, 'G'], ['past the start', 5, 32, BLACK], ['start, inside the round', 8, 36, 'G'],
    ['start, corner outside the round', 7, 37, BLACK], ['round end', 56, 32, 'G'], ['past the end', 58, 32, BLACK],
    ['end, corner outside the round', 56, 37, BLACK], ['end, lower corner outside', 56, 26, BLACK]]],
  ['diagonal segment', d => d.drawSegment(pt(16, 16), pt(48, 48), 4, blue), [
    ['middle', 32, 32, 'B'], ['inside its width', 30, 34, 'B'], ['beyond its width', 29, 35, BLACK],
    ['round start', 13, 13, 'B'], ['past the start', 12, 12, BLACK], ['round end', 50, 50, 'B'],
    ['start, square corner', 11, 16, BLACK], ['end, square corner', 52, 48, BLACK]]],
  ['segment of no length', d => d.drawSegment(pt(32, 32), pt(32, 32), 8, red), [
    ['a dot', 32, 32, 'R'], ['inside', 37, 32, 'R'], ['outside', 32, 41, BLACK], ['corner', 38, 38, BLACK]]],
  ['solid rect (no round part)', d => d.drawSolidRect(pt(10, 10), pt(50, 40), blue), [
    ['inside', 30, 25, 'B'], ['near a corner', 11, 11, 'B'], ['right of it', 51, 25, BLACK]]],
  ['point (a square)', d => d.drawPoint(pt(20.5, 20.5), 6, green), [
    ['centre', 20, 20, 'G'], ['corner', 22, 22, 'G'], ['outside', 16, 20, BLACK]]],
];
function expect(rows, keys) {
  return rows.map(([label, x, y, c]) => [label, x, y, typeof c === 'string' ? keys[c] : c]);
}
for (const [name, program, keys] of programs) {
  for (const [what, draw, rows] of looks) {
    const d = cc.DrawNode.create();
    draw(d);
    d.setShaderProgram(program());
    checkPixels(drawn([d]), expect(rows, keys), name + ': ' + what);
  }
}

// A translucent segment covers its ends once, like its middle.
for (const [name, program] of programs) {
  const d = cc.DrawNode.create();
  d.drawSegment(pt(12, 32), pt(52, 32), 6, color(0, 0, 255, 128));
  d.setShaderProgram(program());
  checkPixels(drawn([d]), [['middle', 32, 32, [0, 0, 128, 255]], ['near the start', 13, 32, [0, 0, 128, 255]],
                           ['in the round start', 8, 32, [0, 0, 128, 255]], ['near the end', 51, 34, [0, 0, 128, 255]]],
              name + ': translucent segment');
}

// The same picture from a small node (copied into the frame) and a large one
// (drawn in place), and the same under the game's program as under the
// engine's where the edges are not round.
function picture(d, offscreen) {
  d.drawSolidRect(pt(2, 2), pt(30, 20), color(0, 0, 255, 200));
  d.drawSegment(pt(6, 40), pt(58, 50), 5, color(255, 128, 0, 180));
  d.drawDot(pt(44, 14), 9, color(0, 255, 0, 100));
  d.drawTriangle(pt(20, 24), pt(40, 60), pt(8, 60), color(255, 255, 255, 255));
  for (let i = 0; i < offscreen; ++i) d.drawSegment(pt(-1000 - i % 50, -1000), pt(-990, -990 - i % 30), 2, green);
}
{
  const small = cc.DrawNode.create(), large = cc.DrawNode.create();
  picture(small, 0);
  picture(large, 20000);
  for (const d of [small, large]) {
    d.setShaderProgram(shaders.getProgram('ShaderPositionColor'));
    d.setPosition(4, 2);
  }
  const a = __render.pixels(drawn([small])).data, b = __render.pixels(drawn([large])).data;
  let differ = 0;
  for (let i = 0; i < a.length; ++i) if (Math.abs(a[i] - b[i]) > 1) ++differ;
  assertEq(differ, 0, 'small and large node under the game\'s program');
  const rows = [['the segment\'s middle', 36, 47, [180, 90, 0, 255]], ['the segment\'s round start', 6, 40, null],
                ['the dot\'s centre', 48, 16, null], ['the dot\'s square corner', 55, 23, BLACK],
                ['the segment\'s square corner', 6, 36, BLACK]];
  const drawnLarge = drawn([large]);
  for (const [label, x, y, expected] of rows) {
    const got = __render.pixel(drawnLarge, x, y);
    if (expected) assert(near(got, expected, 4), `large node: ${label} is ${JSON.stringify(got)}`);
    else assert(got[0] + got[1] + got[2] > 60, `large node: ${label} is drawn: ${JSON.stringify(got)}`);
  }
}

// Over frames: drawn under the engine's program, then the game's; a dot
// added after that frame; the node cleared and drawn on again; the engine's
// program given back.
{
  const d = cc.DrawNode.create();
  d.drawDot(pt(16, 16), 8, red);
  const rt = cc.RenderTexture.create(64, 64);
  const frame = () => { rt.beginWithClear(0, 0, 0, 1); d.visit(); rt.end(); };
  const steps = [
    ['the engine\'s program', () => {}, [['dot', 16, 16, RED], ['its corner', 23, 23, BLACK]]],
    ['the game\'s program', () => d.setShaderProgram(swapped), [['dot', 16, 16, GREEN], ['its corner', 23, 23, BLACK]]],
    ['a dot added', () => d.drawDot(pt(48, 48), 8, blue),
     [['first dot', 16, 16, GREEN], ['the dot added', 48, 48, BLUE], ['its corner', 55, 55, BLACK]]],
    ['cleared', () => d.clear(), [['first dot', 16, 16, BLACK], ['second dot', 48, 48, BLACK]]],
    ['drawn on again', () => d.drawSegment(pt(10, 32), pt(54, 32), 5, red),
     [['middle', 32, 32, GREEN], ['round end', 58, 32, GREEN], ['square corner', 58, 36, BLACK],
      ['first dot', 16, 16, BLACK]]],
    ['the engine\'s program again', () => d.setShaderProgram(shaders.getProgram('ShaderPositionLengthTextureColor')),
     [['middle', 32, 32, RED], ['round end', 58, 32, RED], ['square corner', 58, 36, BLACK]]],
  ];
  for (const [what, change, rows] of steps) {
    change();
    frame();
    checkPixels(rt, rows, 'over frames: ' + what);
  }
}

// A script drawing queued after the node, in the same frame, clears it,
// draws on it and gives it the engine's program: the frame shows the
// polygons queued; the next one the change.
for (const count of [10, 20000]) {  // copied, and drawn in place
  const d = cc.DrawNode.create();
  for (let i = 0; i < count; ++i) d.drawSegment(pt(-500, -500), pt(-400, -400), 2, green);
  d.drawDot(pt(16, 16), 8, red);
  d.setShaderProgram(swapped);
  const glNode = new cc.GLNode();
  let change = () => {
    d.clear();
    d.drawDot(pt(48, 48), 8, blue);
    d.setShaderProgram(shaders.getProgram('ShaderPositionLengthTextureColor'));
  };
  glNode.draw = () => { if (change) { const c = change; change = null; c(); } };
  const holder = cc.Node.create();
  holder.addChild(d);
  holder.addChild(glNode);
  checkPixels(drawn([holder]), [['as queued', 16, 16, GREEN], ['its corner', 23, 23, BLACK], ['not yet', 48, 48, BLACK]],
              count + ': changed in the frame');
  checkPixels(drawn([holder]), [['the change', 48, 48, BLUE], ['its corner', 55, 55, BLACK], ['cleared', 16, 16, BLACK]],
              count + ': the next frame');
}
