// Pixel state a script leaves set (row lengths, skips, alignments, a pixel
// buffer bound) does not reach the engine's own transfers: a render
// texture's read-back and a texture's upload read and write exactly their
// own pixels, and the script finds its state as it left it afterwards (its
// own calls are still checked against it).
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/gl/gl_common.js');
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
assert(__test.openView(64, 64), 'a view for the director');

const DOT = __test.env('LV_TEST_SOURCE_DIR') + '/js/pixels/fixtures/dot.png';
const cache = cc.Director.getInstance().getTextureCache();
const rt = cc.RenderTexture.create(64, 64);
const vbo = gl._createBuffer();
gl._bindBuffer(GLC.ARRAY_BUFFER, vbo);
gl.bufferData(GLC.ARRAY_BUFFER, new Uint8Array(64), GLC.STATIC_DRAW);
gl._bindBuffer(GLC.ARRAY_BUFFER, 0);
const refused = /Error processing arguments/;

// The engine's transfers: a read-back of the whole render texture, and an
// upload of an image made into a texture and drawn into it.
function readBack() {
  rt.beginWithClear(1, 0, 0, 1);
  rt.end();
  assertEq(rt.saveToFile('readback.png'), true, 'saved');
  return __render.pixel(rt, 40, 40);
}
function upload() {
  cache.removeTextureForKey(DOT);
  const s = new cc.Sprite(DOT);
  s.setPosition(4, 4);
  rt.beginWithClear(0, 0, 0, 1);
  s.visit();
  rt.end();
  return __render.pixel(rt, 4, 4);
}

// What the engine's transfers give with the default state.
const readBackPixel = readBack();
const uploadPixel = upload();
assertEq(readBackPixel, [255, 0, 0, 255], 'the read-back sees the clear colour');

// Each row: the state the script leaves, which transfer, and a script call
// that its own state must still refuse (so the state was put back).
const rows = [
  { what: 'pack row length 8192', set: () => gl.pixelStorei(GLC.PACK_ROW_LENGTH, 8192),
    reset: () => gl.pixelStorei(GLC.PACK_ROW_LENGTH, 0), transfer: readBack, expect: readBackPixel,
    still: () => gl.readPixels(0, 0, 2, 2, GLC.RGBA, GLC.UNSIGNED_BYTE, new Uint8Array(16)) },
  { what: 'pack skip rows 4000', set: () => gl.pixelStorei(GLC.PACK_SKIP_ROWS, 4000),
    reset: () => gl.pixelStorei(GLC.PACK_SKIP_ROWS, 0), transfer: readBack, expect: readBackPixel,
    still: () => gl.readPixels(0, 0, 1, 1, GLC.RGBA, GLC.UNSIGNED_BYTE, new Uint8Array(4)) },
  { what: 'pack alignment 8', set: () => gl.pixelStorei(GLC.PACK_ALIGNMENT, 8),
    reset: () => gl.pixelStorei(GLC.PACK_ALIGNMENT, 4), transfer: readBack, expect: readBackPixel,
    still: () => gl.readPixels(0, 0, 1, 2, GLC.RGBA, GLC.UNSIGNED_BYTE, new Uint8Array(8)) },
  { what: 'a pixel pack buffer bound', set: () => gl._bindBuffer(GLC.PIXEL_PACK_BUFFER, vbo),
    reset: () => gl._bindBuffer(GLC.PIXEL_PACK_BUFFER, 0), transfer: readBack, expect: readBackPixel,
    still: () => gl.readPixels(0, 0, 1, 1, GLC.RGBA, GLC.UNSIGNED_BYTE, new Uint8Array(4)) },
  { what: 'unpack row length 8192', set: () => gl.pixelStorei(GLC.UNPACK_ROW_LENGTH, 8192),
    reset: () => gl.pixelStorei(GLC.UNPACK_ROW_LENGTH, 0), transfer: upload, expect: uploadPixel,
    still: () => gl._texImage2D(GLC.TEXTURE_2D, 0, GLC.RGBA, 2, 2, 0, GLC.RGBA, GLC.UNSIGNED_BYTE, new Uint8Array(16)) },
  { what: 'unpack skip pixels 4000', set: () => gl.pixelStorei(GLC.UNPACK_SKIP_PIXELS, 4000),
    reset: () => gl.pixelStorei(GLC.UNPACK_SKIP_PIXELS, 0), transfer: upload, expect: uploadPixel,
    still: () => gl._texImage2D(GLC.TEXTURE_2D, 0, GLC.RGBA, 1, 1, 0, GLC.RGBA, GLC.UNSIGNED_BYTE, new Uint8Array(4)) },
  { what: 'a pixel unpack buffer bound', set: () => gl._bindBuffer(GLC.PIXEL_UNPACK_BUFFER, vbo),
    reset: () => gl._bindBuffer(GLC.PIXEL_UNPACK_BUFFER, 0), transfer: upload, expect: uploadPixel,
    still: () => gl._texImage2D(GLC.TEXTURE_2D, 0, GLC.RGBA, 1, 1, 0, GLC.RGBA, GLC.UNSIGNED_BYTE, new Uint8Array(4)) },
];

const tex = gl._createTexture();
for (const row of rows) {
  gl._bindTexture(GLC.TEXTURE_2D, tex);
  row.set();
  const got = row.transfer();
  assertEq(got, row.expect, row.what + ': the engine\'s transfer is as without the state');
  gl._bindTexture(GLC.TEXTURE_2D, tex);
  assertThrows(row.still, refused, row.what + ': the script\'s state is back');
  row.reset();
  assertEq(gl.getError(), GLC.NO_ERROR, row.what + ': no GL error left');
}
