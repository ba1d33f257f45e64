// Labels of long texts (1 MB of 170 000 lines, one line of 1 MB, 50 000
// lines, wrapped and aligned text with a shadow and an outline, a clipped
// box, a bitmap font, a text field holding a paste of 1 000 000 characters
// and typed into after it), moved, turned and scaled so that only part of
// each shows, read back from a render texture under a virtual X server: a
// label draws only the glyphs that can be seen (a frame costs what it
// shows, not its text), and what it draws is every pixel that drawing all
// of it gives (the same label drawn with a copy of the engine's program,
// which the label cannot see through, so it draws everything).
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
cc.Director.getInstance().setProjection(0);
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/pixels.js');
const W = 320, H = 160;
const drawn = pixelReader(W, H);
const F = __test.env('LV_TEST_SOURCE_DIR') + '/js/pixels/fixtures/';

// The engine's textured program, as a program of the game's own.
const copy = cc.GLProgram.createWithByteArrays(
  'attribute vec4 a_position;\nattribute vec2 a_texCoord;\nattribute vec4 a_color;\n' +
  'varying vec4 v_fragmentColor;\nvarying vec2 v_texCoord;\n' +
  'void main() {\n  gl_Position = CC_MVPMatrix * a_position;\n  v_fragmentColor = a_color;\n' +
  '  v_texCoord = a_texCoord;\n}\n',
  'varying vec4 v_fragmentColor;\nvarying vec2 v_texCoord;\n' +
  'void main() {\n  gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);\n}\n');
assert(copy.link(), 'the copy of the textured program links');
const drawAll = cc.GLProgramState.create(copy);
// The engine's own program, set as a state: a label sees through it.
const engineState = cc.GLProgramState.getOrCreateWithGLProgramName('ShaderPositionTextureColor');

function lines(count, perLine) {
  const out = [];
  for (let i = 0; i < count; ++i) out.push(String(i % 99991).padStart(perLine - 1, 'w'));
  return out.join('\n');
}
function words(bytes) {
  let s = '';
  for (let i = 0; s.length < bytes; ++i) s += 'w' + (i % 997) + ' ';
  return s.slice(0, bytes);
}
function system(text, size = 20) { return cc.Label.createWithSystemFont(text, 'Arial', size); }

// What a label draws into the render texture (with a program state set, or
// as it is), and the vertex indices (six a quad) that took.
function drawnWith(node, state) {
  const label = node instanceof ccui.TextField ? node.getVirtualRenderer() : node;
  if (state) label.setGLProgramState(state);
  __render.resetStats();
  const img = drawn(node);
  return { img, indices: __render.drawnVertices() };
}
function samePixels(a, b) {
  let differ = 0;
  for (let i = 0; i < a.data.length; ++i) if (a.data[i] !== b.data[i]) ++differ;
  return differ;
}
function litCount(img) {
  let n = 0;
  for (let y = 0; y < img.height; ++y) for (let x = 0; x < img.width; ++x) if (lit(px(img, x, y))) ++n;
  return n;
}

// Rows of [what, the node made and placed, the glyphs its text holds at least].
const rows = [
  ['1 MB in 170 000 lines, its middle lines shown', () => {
    const l = system(lines(170000, 6));
    l.setAnchorPoint(0, 0.5);
    l.setPosition(6, H / 2);
    return l;
  }, 800000],
  ['one line of 1 MB, its middle shown', () => {
    const l = system(words(1000000));
    l.setPosition(W / 2, H / 2);
    return l;
  }, 700000],
  ['50 000 lines turned and scaled', () => {
    const l = system(lines(50000, 6));
    l.setRotation(30);
    l.setScale(1.7, 0.6);
    l.setPosition(W / 2, H / 2);
    return l;
  }, 200000],
  ['wrapped, centred, with a shadow and an outline', () => {
    const l = cc.Label.createWithSystemFont(words(200000), 'Arial', 18, { width: 300, height: 0 }, 1, 0);
    l.enableShadow(color(255, 0, 0), { width: 3, height: -3 }, 0);
    l.enableOutline(color(0, 0, 255), 2);
    l.setAnchorPoint(0.5, 0.3);
    l.setPosition(W / 2, H / 2);
    return l;
  }, 100000],
  ['clipped to its box, the box half out of view', () => {
    const l = cc.Label.createWithSystemFont(lines(40000, 12), 'Arial', 16, { width: 200, height: 120 }, 2, 1);
    l.setClipMarginEnabled(true);
    l.setAnchorPoint(0, 0);
    l.setPosition(200, 80);
    return l;
  }, 0],
  ['a bitmap font, 1 MB', () => {
    const l = cc.Label.createWithBMFont(F + 'glyphs.fnt', 'AB CABBA C\n'.repeat(100000));
    l.setAnchorPoint(0.5, 0.5);
    l.setPosition(W / 2, H / 2);
    return l;
  }, 800000],
  ['a text field holding a paste of 1 000 000 characters, typed into', () => {
    const f = ccui.TextField.create('type here', 'Arial', 20);
    f.setPosition(W / 2, H / 2);
    f.attachWithIME();
    __test.paste(words(1000000));
    __test.type('typed é😀' + '\b'.repeat(3) + 'xyz');
    assertEq(f.getStringLength(), 1000000 + 'typedxyz'.length, 'the field holds all of it');
    return f;
  }, 700000],
];

for (const [what, make, glyphs] of rows) {
  const node = make();
  const seen = drawnWith(node, null);
  const all = drawnWith(node, drawAll);
  const lit = litCount(seen.img);
  console.log(what + ': ' + seen.indices / 6 + ' quads drawn, ' + all.indices / 6 + ' for all of it, ' + lit +
              ' pixels lit');
  assert(lit > 500, what + ': text shows (' + lit + ' pixels lit)');
  assertEq(samePixels(seen.img, all.img), 0, what + ': the pixels of drawing it all');
  // A 320 x 160 view shows some hundreds of glyphs; chunks of them are
  // drawn whole, and every layer (shadow, outline, text) draws its own.
  assert(seen.indices <= 6 * 12000, what + ': ' + seen.indices / 6 + ' quads drawn for what shows');
  assert(all.indices >= 6 * glyphs, what + ': ' + all.indices / 6 + ' quads for all of it');
}

// A label moved across its text draws what shows at each place: the same
// pixels as drawing it all.
{
  const l = system(lines(20000, 30));
  l.setAnchorPoint(0, 0);
  const height = l.getContentSize().height;
  for (const [x, y] of [[0, 0], [-200, -100000], [-150, -300000], [10, H - height + 20], [-400, -40]]) {
    l.setPosition(x, y);
    const seen = drawnWith(l, engineState), all = drawnWith(l, drawAll);
    assert(seen.indices < all.indices / 10, 'at (' + x + ', ' + y + '): what shows drawn, no more');
    assertEq(samePixels(seen.img, all.img), 0, 'at (' + x + ', ' + y + '): the pixels of drawing it all');
  }
}
__test.takeLog();
