// Draws whose vertices reach past the buffers of the enabled attribute
// arrays the program reads are refused at once with "Error processing arguments" (GL never
// reads there), whatever the offset, stride, size and type of each array,
// and as the buffers are when the draw is made; drawElements by the largest
// index it draws (restart indices left out). bufferData and bufferSubData
// take an ArrayBuffer as well as a view.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/gl/gl_common.js');
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');

var fb = gl._createFramebuffer(), tex = gl._createTexture();
gl._bindTexture(GLC.TEXTURE_2D, tex);
gl._texImage2D(GLC.TEXTURE_2D, 0, GLC.RGBA, 4, 4, 0, GLC.RGBA, GLC.UNSIGNED_BYTE, new Uint8Array(64));
gl._bindFramebuffer(GLC.FRAMEBUFFER, fb);
gl.framebufferTexture2D(GLC.FRAMEBUFFER, GLC.COLOR_ATTACHMENT0, GLC.TEXTURE_2D, tex, 0);
gl.viewport(0, 0, 4, 4);
// The program reads both arrays (only those a program reads limit a draw):
// p at 0, c at 1, whose value reaches the fragments.
var prog = gl._createProgram();
gl._attachShader(prog, glShader(GLC.VERTEX_SHADER, '#version 120\nattribute vec2 p;\nattribute vec4 c;\nvarying vec4 v;\n' +
                                'void main() { v = c; gl_Position = vec4(p, 0.0, 1.0); }\n'));
gl._attachShader(prog, glShader(GLC.FRAGMENT_SHADER, '#version 120\nvarying vec4 v;\n' +
                                'void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0) + v * 0.001; }\n'));
gl._bindAttribLocation(prog, 0, 'p');
gl._bindAttribLocation(prog, 1, 'c');
gl._linkProgram(prog);
assertEq(gl._getProgramParameter(prog, GLC.LINK_STATUS), 1, 'links: ' + gl._getProgramInfoLog(prog));
gl._useProgram(prog);
for (var a = 0; a < 16; ++a) gl.disableVertexAttribArray(a);

// Three vertices of two floats: 24 bytes.
var vbo = gl._createBuffer();
gl._bindBuffer(GLC.ARRAY_BUFFER, vbo);
gl.bufferData(GLC.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), GLC.STATIC_DRAW);
gl.enableVertexAttribArray(0);
var short = gl._createBuffer();  // one vertex of two floats
gl._bindBuffer(GLC.ARRAY_BUFFER, short);
gl.bufferData(GLC.ARRAY_BUFFER, new Float32Array([0, 0]), GLC.STATIC_DRAW);
gl._bindBuffer(GLC.ARRAY_BUFFER, vbo);
glClearErrors();

function pointer(size, type, stride, offset) {
  return function () { gl.vertexAttribPointer(0, size, type, 0, stride, offset); };
}
var plain = pointer(2, GLC.FLOAT, 0, 0);
function arrays(first, count) { return function () { gl.drawArrays(GLC.TRIANGLES, first, count); }; }
function elements(type, indices, count) {
  return function () { gl.drawElements(GLC.TRIANGLES, count === undefined ? indices.length : count, type, indices); };
}
var U8 = GLC.UNSIGNED_BYTE, U16 = GLC.UNSIGNED_SHORT, U32 = GLC.UNSIGNED_INT, RESTART_FIXED_INDEX = 0x8D69;

// [what, attribute set-up, the draw, refused (or 'glError': GL refuses it itself)]
var rows = [
  ['the three vertices', plain, arrays(0, 3), false],
  ['a fourth vertex', plain, arrays(0, 4), true],
  ['from the second vertex, three', plain, arrays(1, 3), true],
  ['from the second vertex, two', plain, arrays(1, 2), false],
  ['2147483647 vertices', plain, arrays(0, 2147483647), true],
  ['one vertex at 2147483647', plain, arrays(2147483647, 1), true],
  ['first 2147483647, count 2: the end past 32 bits', plain, arrays(2147483647, 2), true],
  ['first and count 2147483647', plain, arrays(2147483647, 2147483647), true],
  ['no vertices', plain, arrays(0, 0), false],
  ['no vertices past the end', plain, arrays(5, 0), false],
  ['a negative count', plain, arrays(0, -1), 'glError'],
  ['a negative first', plain, arrays(-1, 3), true],
  ['a negative first, no vertices', plain, arrays(-1, 0), true],
  ['offset 8: two vertices left', pointer(2, GLC.FLOAT, 0, 8), arrays(0, 2), false],
  ['offset 8: three', pointer(2, GLC.FLOAT, 0, 8), arrays(0, 3), true],
  ['offset past the end', pointer(2, GLC.FLOAT, 0, 24), arrays(0, 1), true],
  ['stride 12: two vertices', pointer(2, GLC.FLOAT, 12, 0), arrays(0, 2), false],
  ['stride 12: three', pointer(2, GLC.FLOAT, 12, 0), arrays(0, 3), true],
  ['stride 16, offset 12: the last vertex ends at 20', pointer(2, GLC.FLOAT, 16, 12), arrays(0, 1), false],
  ['four bytes a vertex: six', pointer(4, GLC.UNSIGNED_BYTE, 0, 0), arrays(0, 6), false],
  ['four bytes a vertex: seven', pointer(4, GLC.UNSIGNED_BYTE, 0, 0), arrays(0, 7), true],
  ['four floats a vertex: one', pointer(4, GLC.FLOAT, 0, 0), arrays(0, 1), false],
  ['four floats a vertex: two', pointer(4, GLC.FLOAT, 0, 0), arrays(0, 2), true],
  ['shorts, three a vertex: four', pointer(3, GLC.SHORT, 0, 0), arrays(0, 4), false],
  ['shorts, three a vertex: five', pointer(3, GLC.SHORT, 0, 0), arrays(0, 5), true],
  ['a second array of one vertex', function () {
    plain();
    gl._bindBuffer(GLC.ARRAY_BUFFER, short);
    gl.vertexAttribPointer(1, 2, GLC.FLOAT, 0, 0, 0);
    gl.enableVertexAttribArray(1);
    gl._bindBuffer(GLC.ARRAY_BUFFER, vbo);
  }, arrays(0, 2), true],
  ['... and its one vertex', null, arrays(0, 1), false],
  ['... disabled again', function () { gl.disableVertexAttribArray(1); }, arrays(0, 3), false],

  ['indices 0 1 2', plain, elements(U16, new Uint16Array([0, 1, 2])), false],
  ['index 3', plain, elements(U16, new Uint16Array([0, 1, 3])), true],
  ['index 65535', plain, elements(U16, new Uint16Array([0, 65535, 1])), true],
  ['index 65535 past the count', plain, elements(U16, new Uint16Array([0, 1, 2, 65535]), 3), false],
  ['byte index 255', plain, elements(U8, new Uint8Array([0, 255, 1])), true],
  ['byte indices 2 1 0', plain, elements(U8, new Uint8Array([2, 1, 0])), false],
  ['int index 4294967295', plain, elements(U32, new Uint32Array([0, 1, 4294967295])), true],
  ['int index 2147483648', plain, elements(U32, new Uint32Array([2147483648, 1, 0])), true],
  ['no indices', plain, elements(U16, new Uint16Array([9]), 0), false],
  ['a DataView of indices 0 1 2', plain, elements(U16, new DataView(new Uint16Array([0, 1, 2]).buffer), 3), false],
  ['a DataView with index 3', plain, elements(U16, new DataView(new Uint16Array([0, 3, 1]).buffer), 3), true],
  ['a DataView from byte 1', plain, elements(U8, new DataView(new Uint8Array([200, 2, 1, 0]).buffer, 1), 3), false],
  ['a view from index 2: the indices before it', plain, elements(U16, new Uint16Array([9, 9, 0, 1, 2]).subarray(2)),
   false],
  ['a view from index 1: its last index', plain, elements(U16, new Uint16Array([0, 1, 2, 9]).subarray(1)), true],
  ['a view of three: the fourth index, beyond it, not read', plain,
   elements(U32, new Uint32Array([2, 1, 0, 9]).subarray(0, 3)), false],
  ['offset 8: index 1', pointer(2, GLC.FLOAT, 0, 8), elements(U16, new Uint16Array([1, 0, 1])), false],
  ['offset 8: index 2', pointer(2, GLC.FLOAT, 0, 8), elements(U16, new Uint16Array([1, 0, 2])), true],
  ['restart index left out', function () { plain(); gl.enable(RESTART_FIXED_INDEX); },
   elements(U16, new Uint16Array([0, 1, 2, 65535, 2, 1, 0])), false],
  ['restart index drawn once restart is off', function () { gl.disable(RESTART_FIXED_INDEX); },
   elements(U16, new Uint16Array([0, 1, 2, 65535, 2, 1, 0])), true],
];
rows.forEach(function (row) {
  var what = row[0], setup = row[1], draw = row[2], refused = row[3];
  if (setup) setup();
  glClearErrors();
  if (refused === true) {
    glRefused(draw, undefined, what);
  } else {
    draw();
    var error = gl.getError();
    if (refused === 'glError') assert(error !== GLC.NO_ERROR, what + ': GL refuses it');
    else assertEq(error, GLC.NO_ERROR, what);
  }
  glClearErrors();
});

// The buffers as they are at the draw: one made shorter, deleted, or changed
// by a conversion the draw's arguments run.
plain();
gl.bufferData(GLC.ARRAY_BUFFER, new Float32Array([0, 0, 1, 1]), GLC.STATIC_DRAW);
glRefused(arrays(0, 3), undefined, 'the buffer made shorter');
gl.drawArrays(GLC.TRIANGLES, 0, 2);
assertEq(gl.getError(), GLC.NO_ERROR);
gl.bufferData(GLC.ARRAY_BUFFER, new Float32Array(6), GLC.STATIC_DRAW);
function hostile(value, act) { return { valueOf: function () { act(); return value; } }; }
glRefused(function () {
  gl.drawArrays(GLC.TRIANGLES, 0, hostile(3, function () {
    gl.bufferData(GLC.ARRAY_BUFFER, new Float32Array(2), GLC.STATIC_DRAW);
  }));
}, undefined, 'the buffer shortened by a conversion');
gl.bufferData(GLC.ARRAY_BUFFER, new Float32Array(6), GLC.STATIC_DRAW);
glRefused(function () {
  gl.drawElements(GLC.TRIANGLES, hostile(3, function () { gl.vertexAttribPointer(0, 2, GLC.FLOAT, 0, 0, 16); }),
                  U16, new Uint16Array([0, 1, 2]));
}, undefined, 'the offset moved by a conversion');
plain();
var indices = new Uint16Array([0, 1, 2]);
glRefused(function () {
  gl.drawElements(GLC.TRIANGLES, hostile(3, function () { indices[1] = 7; }), U16, indices);
}, undefined, 'an index changed by a conversion');
var doomed = gl._createBuffer();
gl._bindBuffer(GLC.ARRAY_BUFFER, doomed);
gl.bufferData(GLC.ARRAY_BUFFER, new Float32Array(6), GLC.STATIC_DRAW);
gl.vertexAttribPointer(0, 2, GLC.FLOAT, 0, 0, 0);
gl._deleteBuffer(doomed);
glRefused(arrays(0, 3), undefined, 'the buffer deleted');
gl._bindBuffer(GLC.ARRAY_BUFFER, vbo);

// --- bufferData and bufferSubData from an ArrayBuffer: a triangle over the
// whole framebuffer draws green; moved away by bufferSubData, nothing does.
function pixel() {
  var p = new Uint8Array(4);
  gl.readPixels(1, 1, 1, 1, GLC.RGBA, GLC.UNSIGNED_BYTE, p);
  return Array.from(p);
}
function redThenDraw(count) {
  gl.clearColor(1, 0, 0, 1);
  gl.clear(GLC.COLOR_BUFFER_BIT);
  gl.drawArrays(GLC.TRIANGLES, 0, count);
  assertEq(gl.getError(), GLC.NO_ERROR);
  return pixel();
}
gl.bufferData(GLC.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]).buffer, GLC.STATIC_DRAW);
assertEq(gl.getError(), GLC.NO_ERROR);
plain();
assertEq(redThenDraw(3), [0, 255, 0, 255], 'drawn from the ArrayBuffer\'s bytes');
glRefused(arrays(0, 4), undefined, 'the buffer holds the ArrayBuffer\'s 24 bytes');
gl.bufferSubData(GLC.ARRAY_BUFFER, 0, new Float32Array([5, 5, 6, 5, 5, 6]).buffer);
assertEq(gl.getError(), GLC.NO_ERROR);
assertEq(redThenDraw(3), [255, 0, 0, 255], 'moved away by bufferSubData from an ArrayBuffer');
gl.bufferSubData(GLC.ARRAY_BUFFER, 8, new Float32Array([-1, -1, 3, -1, -1, 3]).buffer);
assertEq(gl.getError(), GLC.INVALID_VALUE, 'GL checks the ArrayBuffer\'s length against the buffer');
// A detached ArrayBuffer has no bytes; other objects are no data.
var gone = new ArrayBuffer(16);
__glProbe.detach(gone);
gl.bufferData(GLC.ARRAY_BUFFER, gone, GLC.STATIC_DRAW);
assertEq(gl.getError(), GLC.NO_ERROR);
glRefused(arrays(0, 1), undefined, 'an empty buffer holds no vertex');
var NOT_DATA = 'Not an ArrayBufferView object';
glRefused(function () { gl.bufferData(GLC.ARRAY_BUFFER, {}, GLC.STATIC_DRAW); }, NOT_DATA);
glRefused(function () { gl.bufferData(GLC.ARRAY_BUFFER, [1, 2, 3], GLC.STATIC_DRAW); }, NOT_DATA);
glRefused(function () { gl.bufferSubData(GLC.ARRAY_BUFFER, 0, 5); }, NOT_DATA);
