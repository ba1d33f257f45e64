// Calls that would make GL read or write past the script's data, or take a
// client address where it expects a buffer offset, are refused before GL
// sees them with "Error processing arguments"; the same calls with just
// enough data go through. Script run by a conversion (valueOf) cannot undo
// a check: every check reads the state after all arguments are converted.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/gl/gl_common.js');
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');

// A 4 × 4 framebuffer, a program with every uniform shape used below, an
// array buffer and a texture.
var tex = gl._createTexture();
gl._bindTexture(GLC.TEXTURE_2D, tex);
gl._texImage2D(GLC.TEXTURE_2D, 0, GLC.RGBA, 4, 4, 0, GLC.RGBA, GLC.UNSIGNED_BYTE, new Uint8Array(64));
var fb = gl._createFramebuffer();
gl._bindFramebuffer(GLC.FRAMEBUFFER, fb);
gl.framebufferTexture2D(GLC.FRAMEBUFFER, GLC.COLOR_ATTACHMENT0, GLC.TEXTURE_2D, tex, 0);
assertEq(gl.checkFramebufferStatus(GLC.FRAMEBUFFER), GLC.FRAMEBUFFER_COMPLETE);
gl.viewport(0, 0, 4, 4);
// Images go to a texture of their own (the framebuffer keeps its colour).
gl._bindTexture(GLC.TEXTURE_2D, gl._createTexture());
gl._texImage2D(GLC.TEXTURE_2D, 0, GLC.RGBA, 4, 4, 0, GLC.RGBA, GLC.UNSIGNED_BYTE, new Uint8Array(64));
var prog = glProgram('#version 120\nattribute vec2 p;\nvoid main() { gl_Position = vec4(p, 0.0, 1.0); }\n',
  '#version 120\nuniform vec2 v2[3]; uniform ivec4 i4[2]; uniform mat2 m2; uniform mat3 m3; uniform mat4 m4;\n' +
  'void main() { gl_FragColor = vec4(v2[2], float(i4[1].x), m2[0][0] + m3[0][0] + m4[0][0]); }\n');
gl._useProgram(prog);
function loc(name) { return gl._getUniformLocation(prog, name); }
var vbo = gl._createBuffer();
gl._bindBuffer(GLC.ARRAY_BUFFER, vbo);
gl.bufferData(GLC.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), GLC.STATIC_DRAW);
gl.vertexAttribPointer(0, 2, GLC.FLOAT, 0, 0, 0);
gl.enableVertexAttribArray(0);
gl.clearColor(1, 0, 0, 1);
gl.clear(GLC.COLOR_BUFFER_BIT);
glClearErrors();

function bytes(n) { var a = new Uint8Array(n); a.fill(7); return a; }
function untouched(view) { return Array.prototype.every.call(view, function (b) { return b === 7; }); }
function store(name, value) { return function () { gl.pixelStorei(name, value); }; }

// Each row: the set-up (optional), the call, whether it is refused, and the
// store modes to put back afterwards.
var rows = [
  // readPixels: by format, type and the pack modes.
  { what: 'RGBA 2x2 in 16 bytes', call: function () { gl.readPixels(0, 0, 2, 2, GLC.RGBA, GLC.UNSIGNED_BYTE, bytes(16)); } },
  { what: 'RGBA 2x2 in 15 bytes', refused: true, view: bytes(15),
    call: function (v) { gl.readPixels(0, 0, 2, 2, GLC.RGBA, GLC.UNSIGNED_BYTE, v); } },
  { what: 'RGB 3x2, rows aligned to 4: 21 bytes', call: function () { gl.readPixels(0, 0, 3, 2, GLC.RGB, GLC.UNSIGNED_BYTE, bytes(21)); } },
  { what: 'RGB 3x2, rows aligned to 4: 20 bytes', refused: true,
    call: function () { gl.readPixels(0, 0, 3, 2, GLC.RGB, GLC.UNSIGNED_BYTE, bytes(20)); } },
  { what: 'RGB 3x2, rows aligned to 8: 24 bytes', refused: true, setup: store(GLC.PACK_ALIGNMENT, 8),
    reset: store(GLC.PACK_ALIGNMENT, 4), call: function () { gl.readPixels(0, 0, 3, 2, GLC.RGB, GLC.UNSIGNED_BYTE, bytes(24)); } },
  { what: 'RGB 3x2, rows aligned to 8: 25 bytes', setup: store(GLC.PACK_ALIGNMENT, 8), reset: store(GLC.PACK_ALIGNMENT, 4),
    call: function () { gl.readPixels(0, 0, 3, 2, GLC.RGB, GLC.UNSIGNED_BYTE, bytes(25)); } },
  { what: 'RGB 3x2, rows aligned to 1: 18 bytes', setup: store(GLC.PACK_ALIGNMENT, 1), reset: store(GLC.PACK_ALIGNMENT, 4),
    call: function () { gl.readPixels(0, 0, 3, 2, GLC.RGB, GLC.UNSIGNED_BYTE, bytes(18)); } },
  { what: 'RGB 3x2, rows aligned to 1: 17 bytes', refused: true, setup: store(GLC.PACK_ALIGNMENT, 1),
    reset: store(GLC.PACK_ALIGNMENT, 4), call: function () { gl.readPixels(0, 0, 3, 2, GLC.RGB, GLC.UNSIGNED_BYTE, bytes(17)); } },
  { what: 'rows of 4 pixels: 24 bytes', setup: store(GLC.PACK_ROW_LENGTH, 4), reset: store(GLC.PACK_ROW_LENGTH, 0),
    call: function () { gl.readPixels(0, 0, 2, 2, GLC.RGBA, GLC.UNSIGNED_BYTE, bytes(24)); } },
  { what: 'rows of 4 pixels: 23 bytes', refused: true, setup: store(GLC.PACK_ROW_LENGTH, 4),
    reset: store(GLC.PACK_ROW_LENGTH, 0), call: function () { gl.readPixels(0, 0, 2, 2, GLC.RGBA, GLC.UNSIGNED_BYTE, bytes(23)); } },
  { what: 'one row skipped: 23 bytes', refused: true, setup: store(GLC.PACK_SKIP_ROWS, 1),
    reset: store(GLC.PACK_SKIP_ROWS, 0), call: function () { gl.readPixels(0, 0, 2, 2, GLC.RGBA, GLC.UNSIGNED_BYTE, bytes(23)); } },
  { what: 'one row skipped: 24 bytes', setup: store(GLC.PACK_SKIP_ROWS, 1), reset: store(GLC.PACK_SKIP_ROWS, 0),
    call: function () { gl.readPixels(0, 0, 2, 2, GLC.RGBA, GLC.UNSIGNED_BYTE, bytes(24)); } },
  { what: 'float RGBA in 15 bytes', refused: true, call: function () { gl.readPixels(0, 0, 1, 1, GLC.RGBA, GLC.FLOAT, new Float32Array(3)); } },
  { what: 'float RGBA in 16 bytes', call: function () { gl.readPixels(0, 0, 1, 1, GLC.RGBA, GLC.FLOAT, new Float32Array(4)); } },
  { what: 'packed 5_6_5, 2x1 in 3 bytes', refused: true,
    call: function () { gl.readPixels(0, 0, 2, 1, GLC.RGB, GLC.UNSIGNED_SHORT_5_6_5, bytes(3)); } },
  { what: 'packed 5_6_5, 2x1 in 4 bytes', call: function () { gl.readPixels(0, 0, 2, 1, GLC.RGB, GLC.UNSIGNED_SHORT_5_6_5, bytes(4)); } },
  { what: 'a type of unknown size', refused: true, call: function () { gl.readPixels(0, 0, 1, 1, GLC.RGBA, 0x1234, bytes(4096)); } },
  { what: 'a format of unknown size', refused: true, call: function () { gl.readPixels(0, 0, 1, 1, 0x1234, GLC.UNSIGNED_BYTE, bytes(4096)); } },
  { what: 'an empty image in an empty view', call: function () { gl.readPixels(0, 0, 0, 3, GLC.RGBA, GLC.UNSIGNED_BYTE, bytes(0)); } },
  { what: 'a detached view', refused: true,
    call: function () { var v = bytes(64); __glProbe.detach(v.buffer); gl.readPixels(0, 0, 1, 1, GLC.RGBA, GLC.UNSIGNED_BYTE, v); } },
  { what: 'a pixel pack buffer bound', refused: true, setup: function () { gl._bindBuffer(GLC.PIXEL_PACK_BUFFER, vbo); },
    reset: function () { gl._bindBuffer(GLC.PIXEL_PACK_BUFFER, 0); },
    call: function () { gl.readPixels(0, 0, 1, 1, GLC.RGBA, GLC.UNSIGNED_BYTE, bytes(4096)); } },

  // texImage2D and texSubImage2D: by format, type and the unpack modes.
  { what: 'texImage2D 2x2 from 15 bytes', refused: true,
    call: function () { gl._texImage2D(GLC.TEXTURE_2D, 1, GLC.RGBA, 2, 2, 0, GLC.RGBA, GLC.UNSIGNED_BYTE, bytes(15)); } },
  { what: 'texImage2D 2x2 from 16 bytes',
    call: function () { gl._texImage2D(GLC.TEXTURE_2D, 1, GLC.RGBA, 2, 2, 0, GLC.RGBA, GLC.UNSIGNED_BYTE, bytes(16)); } },
  { what: 'texImage2D RGB 3x2 aligned to 8 from 24 bytes', refused: true, setup: store(GLC.UNPACK_ALIGNMENT, 8),
    reset: store(GLC.UNPACK_ALIGNMENT, 4),
    call: function () { gl._texImage2D(GLC.TEXTURE_2D, 1, GLC.RGB, 3, 2, 0, GLC.RGB, GLC.UNSIGNED_BYTE, bytes(24)); } },
  { what: 'texImage2D 2x2 with rows of 3 pixels from 19 bytes', refused: true, setup: store(GLC.UNPACK_ROW_LENGTH, 3),
    reset: store(GLC.UNPACK_ROW_LENGTH, 0),
    call: function () { gl._texImage2D(GLC.TEXTURE_2D, 1, GLC.RGBA, 2, 2, 0, GLC.RGBA, GLC.UNSIGNED_BYTE, bytes(19)); } },
  { what: 'texImage2D 2x2 with rows of 3 pixels from 20 bytes', setup: store(GLC.UNPACK_ROW_LENGTH, 3),
    reset: store(GLC.UNPACK_ROW_LENGTH, 0),
    call: function () { gl._texImage2D(GLC.TEXTURE_2D, 1, GLC.RGBA, 2, 2, 0, GLC.RGBA, GLC.UNSIGNED_BYTE, bytes(20)); } },
  { what: 'texImage2D from a pixel unpack buffer', refused: true, setup: function () { gl._bindBuffer(GLC.PIXEL_UNPACK_BUFFER, vbo); },
    reset: function () { gl._bindBuffer(GLC.PIXEL_UNPACK_BUFFER, 0); },
    call: function () { gl._texImage2D(GLC.TEXTURE_2D, 1, GLC.RGBA, 1, 1, 0, GLC.RGBA, GLC.UNSIGNED_BYTE, bytes(64)); } },
  { what: 'texSubImage2D 2x1 one pixel skipped from 11 bytes', refused: true, setup: store(GLC.UNPACK_SKIP_PIXELS, 1),
    reset: store(GLC.UNPACK_SKIP_PIXELS, 0),
    call: function () { gl._texSubImage2D(GLC.TEXTURE_2D, 0, 0, 0, 2, 1, GLC.RGBA, GLC.UNSIGNED_BYTE, bytes(11)); } },
  { what: 'texSubImage2D 2x1 one pixel skipped from 12 bytes', setup: store(GLC.UNPACK_SKIP_PIXELS, 1),
    reset: store(GLC.UNPACK_SKIP_PIXELS, 0),
    call: function () { gl._texSubImage2D(GLC.TEXTURE_2D, 0, 0, 0, 2, 1, GLC.RGBA, GLC.UNSIGNED_BYTE, bytes(12)); } },
  { what: 'texSubImage2D 4x4 from a 2x2 image', refused: true,
    call: function () { gl._texSubImage2D(GLC.TEXTURE_2D, 0, 0, 0, 4, 4, GLC.RGBA, GLC.UNSIGNED_BYTE, bytes(16)); } },

  // Compressed images: the image size the script gives against the view.
  { what: 'compressedTexImage2D of 8 bytes from 7', refused: true,
    call: function () { gl.compressedTexImage2D(GLC.TEXTURE_2D, 0, GLC.COMPRESSED_RGB_S3TC_DXT1, 4, 4, 0, 8, bytes(7)); } },
  { what: 'compressedTexImage2D of 8 bytes from 8', glError: true,
    call: function () { gl.compressedTexImage2D(GLC.TEXTURE_2D, 0, GLC.COMPRESSED_RGB_S3TC_DXT1, 4, 4, 0, 8, bytes(8)); } },
  { what: 'compressedTexSubImage2D of 64 bytes from 8', refused: true,
    call: function () { gl.compressedTexSubImage2D(GLC.TEXTURE_2D, 0, 0, 0, 4, 4, GLC.COMPRESSED_RGB_S3TC_DXT1, 64, bytes(8)); } },

  // Uniform vectors and matrices: count × components values at least.
  { what: 'uniform2fv 3 vectors from 5 values', refused: true, call: function () { gl.uniform2fv(loc('v2'), 3, new Float32Array(5)); } },
  { what: 'uniform2fv 3 vectors from 6 values', call: function () { gl.uniform2fv(loc('v2'), 3, new Float32Array(6)); } },
  { what: 'uniform2fv 3 vectors from a plain array of 5', refused: true, call: function () { gl.uniform2fv(loc('v2'), 3, [1, 2, 3, 4, 5]); } },
  { what: 'uniform4iv 2 vectors from 7 values', refused: true, call: function () { gl.uniform4iv(loc('i4'), 2, new Int32Array(7)); } },
  { what: 'uniform4iv 2 vectors from 8 values', call: function () { gl.uniform4iv(loc('i4'), 2, new Int32Array(8)); } },
  { what: 'uniform1fv with a huge count', refused: true, call: function () { gl.uniform1fv(loc('v2'), 0x7fffffff, new Float32Array(4)); } },
  { what: 'uniform2fv with a negative count', glError: true, call: function () { gl.uniform2fv(loc('v2'), -1, new Float32Array(0)); } },
  { what: 'uniformMatrix2fv from 3 values', refused: true, call: function () { gl.uniformMatrix2fv(loc('m2'), 0, new Float32Array(3)); } },
  { what: 'uniformMatrix2fv from 4 values', call: function () { gl.uniformMatrix2fv(loc('m2'), 0, new Float32Array(4)); } },
  { what: 'uniformMatrix3fv from 8 values', refused: true, call: function () { gl.uniformMatrix3fv(loc('m3'), 0, new Float32Array(8)); } },
  { what: 'uniformMatrix3fv from 9 values', call: function () { gl.uniformMatrix3fv(loc('m3'), 0, new Float32Array(9)); } },
  { what: 'uniformMatrix4fv from 15 values', refused: true, call: function () { gl.uniformMatrix4fv(loc('m4'), 0, new Float32Array(15)); } },
  { what: 'uniformMatrix4fv from a plain array of 16', call: function () { gl.uniformMatrix4fv(loc('m4'), 0, new Array(16).fill(1)); } },
  { what: 'vertexAttrib4fv from 3 values', refused: true, call: function () { gl.vertexAttrib4fv(3, new Float32Array(3)); } },
  { what: 'vertexAttrib1fv from none', refused: true, call: function () { gl.vertexAttrib1fv(3, []); } },

  // Offsets and client addresses.
  { what: 'vertexAttribPointer with no array buffer', refused: true, setup: function () { gl._bindBuffer(GLC.ARRAY_BUFFER, 0); },
    reset: function () { gl._bindBuffer(GLC.ARRAY_BUFFER, vbo); },
    call: function () { gl.vertexAttribPointer(0, 2, GLC.FLOAT, 0, 0, 0x10000); } },
  { what: 'vertexAttribPointer with an array buffer', call: function () { gl.vertexAttribPointer(0, 2, GLC.FLOAT, 0, 0, 0); } },
  { what: 'drawElements from 3 shorts', call: function () { gl.drawElements(GLC.TRIANGLES, 3, GLC.UNSIGNED_SHORT, new Uint16Array([0, 1, 2])); } },
  { what: 'drawElements 4 shorts from 3', refused: true,
    call: function () { gl.drawElements(GLC.TRIANGLES, 4, GLC.UNSIGNED_SHORT, new Uint16Array([0, 1, 2])); } },
  { what: 'drawElements 3 ints from 11 bytes', refused: true,
    call: function () { gl.drawElements(GLC.TRIANGLES, 3, GLC.UNSIGNED_INT, bytes(11)); } },
  { what: 'drawElements of an unknown index type', refused: true,
    call: function () { gl.drawElements(GLC.TRIANGLES, 3, GLC.FLOAT, new Float32Array(3)); } },
  { what: 'drawElements with an element buffer bound', refused: true,
    setup: function () { gl._bindBuffer(GLC.ELEMENT_ARRAY_BUFFER, vbo); },
    reset: function () { gl._bindBuffer(GLC.ELEMENT_ARRAY_BUFFER, 0); },
    call: function () { gl.drawElements(GLC.TRIANGLES, 3, GLC.UNSIGNED_BYTE, new Uint8Array([0, 1, 2])); } },
  { what: 'drawArrays from a buffer', call: function () { gl.drawArrays(GLC.TRIANGLES, 0, 3); } },
];

rows.forEach(function (row) {
  glClearErrors();
  if (row.setup) row.setup();
  var view = row.view;
  if (row.refused) {
    glRefused(function () { row.call(view); }, undefined, row.what);
    if (view) assert(untouched(view), row.what + ': the view was written');
  } else {
    row.call(view);
    if (!row.glError) assertEq(gl.getError(), GLC.NO_ERROR, row.what);
  }
  glClearErrors();
  if (row.reset) row.reset();
});

// The array buffer behind an enabled attribute deleted: its pointer would
// now be read as a client address, so draws are refused until it is set
// again.
var doomed = gl._createBuffer();
gl._bindBuffer(GLC.ARRAY_BUFFER, doomed);
gl.bufferData(GLC.ARRAY_BUFFER, new Float32Array(6), GLC.STATIC_DRAW);
gl.vertexAttribPointer(0, 2, GLC.FLOAT, 0, 0, 0);
gl._deleteBuffer(doomed);
glRefused(function () { gl.drawArrays(GLC.TRIANGLES, 0, 3); }, undefined, 'drawArrays after the delete');
glRefused(function () { gl.drawElements(GLC.TRIANGLES, 3, GLC.UNSIGNED_BYTE, new Uint8Array([0, 1, 2])); });
gl._bindBuffer(GLC.ARRAY_BUFFER, vbo);
gl.vertexAttribPointer(0, 2, GLC.FLOAT, 0, 0, 0);
gl.drawArrays(GLC.TRIANGLES, 0, 3);
assertEq(gl.getError(), GLC.NO_ERROR);

// Conversions that run script: the checks see what the script did.
function hostile(value, act) { return { valueOf: function () { act(); return value; } }; }
var big = bytes(64);
glRefused(function () {
  gl.readPixels(0, 0, hostile(2, function () { __glProbe.detach(big.buffer); }), 2, GLC.RGBA, GLC.UNSIGNED_BYTE, big);
}, undefined, 'the view detached by a conversion');
glRefused(function () {
  gl.vertexAttribPointer(0, 2, GLC.FLOAT, 0, 0, hostile(0, function () { gl._bindBuffer(GLC.ARRAY_BUFFER, 0); }));
}, undefined, 'the array buffer unbound by a conversion');
gl._bindBuffer(GLC.ARRAY_BUFFER, vbo);
glRefused(function () {
  gl.drawElements(GLC.TRIANGLES, hostile(3, function () { gl._bindBuffer(GLC.ELEMENT_ARRAY_BUFFER, vbo); }),
                  GLC.UNSIGNED_BYTE, new Uint8Array([0, 1, 2]));
}, undefined, 'an element buffer bound by a conversion');
gl._bindBuffer(GLC.ELEMENT_ARRAY_BUFFER, 0);
glRefused(function () {
  gl.readPixels(0, 0, 2, 2, GLC.RGBA, GLC.UNSIGNED_BYTE, bytes(16), hostile(0, function () {}));
}, 'Invalid number of arguments');
var shrinking = [1, 2, 3, 4, 5, 6];
glRefused(function () {
  gl.uniform2fv(loc('v2'), hostile(3, function () { shrinking.length = 2; }), shrinking);
}, undefined, 'a plain array shortened by the count\'s conversion');
// A plain array's elements convert after the count: the values stand.
var values = [1, 2, 3, 4, 5, { valueOf: function () { gl._useProgram(prog); return 6; } }];
gl.uniform2fv(loc('v2'), 3, values);
assertEq(Array.from(gl._getUniform(prog, loc('v2[2]'))), [5, 6]);
assertEq(gl.getError(), GLC.NO_ERROR);
