// Which attribute arrays a draw's range check counts (run under a virtual X
// server): those the program in use reads, its active attributes at their
// locations (a matrix takes one a column), as WebGL counts them. An enabled
// array the program does not read never refuses a draw; one it reads that is
// too short always does. Where what the program reads cannot be told (no
// program in use, a link that failed, built-in attributes), every enabled
// array counts. A cc.GLNode that draws a mesh with colours, then a second
// mesh with a program that has no colour attribute while the colour array
// stays enabled, shows both meshes.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/gl/gl_common.js');
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');

var fb = gl._createFramebuffer(), tex = gl._createTexture();
gl._bindTexture(GLC.TEXTURE_2D, tex);
gl._texImage2D(GLC.TEXTURE_2D, 0, GLC.RGBA, 4, 4, 0, GLC.RGBA, GLC.UNSIGNED_BYTE, new Uint8Array(64));
gl._bindFramebuffer(GLC.FRAMEBUFFER, fb);
gl.framebufferTexture2D(GLC.FRAMEBUFFER, GLC.COLOR_ATTACHMENT0, GLC.TEXTURE_2D, tex, 0);
gl.viewport(0, 0, 4, 4);

var GREEN_OUT = '#version 120\nvoid main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n';
// A program whose attributes sit where bindAttribLocation puts them.
function program(vertexSource, locations, fragmentSource) {
  var p = gl._createProgram();
  gl._attachShader(p, glShader(GLC.VERTEX_SHADER, vertexSource));
  gl._attachShader(p, glShader(GLC.FRAGMENT_SHADER, fragmentSource || GREEN_OUT));
  for (var name in locations) gl._bindAttribLocation(p, locations[name], name);
  gl._linkProgram(p);
  assertEq(gl._getProgramParameter(p, GLC.LINK_STATUS), 1, 'links: ' + gl._getProgramInfoLog(p));
  return p;
}
function vertexShader(declarations, uses) {
  return '#version 120\n' + declarations + 'varying vec4 v;\nvoid main() { v = ' + uses +
         '; gl_Position = vec4(p, 0.0, 1.0); }\n';
}
// The colour reaches the fragments, so that no compiler leaves `c` out.
var USE_V = '#version 120\nvarying vec4 v;\nvoid main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0) + v * 0.001; }\n';
var positionOnly = program(vertexShader('attribute vec2 p;\n', 'vec4(1.0)'), { p: 0 }, USE_V);
var withColour = program(vertexShader('attribute vec2 p;\nattribute vec4 c;\n', 'c'), { p: 0, c: 1 }, USE_V);
var colourAt5 = program(vertexShader('attribute vec2 p;\nattribute vec4 c;\n', 'c'), { p: 0, c: 5 }, USE_V);
var matrixAt2 = program(vertexShader('attribute vec2 p;\nattribute mat2 m;\n', 'vec4(m[0], m[1])'),
                        { p: 0, m: 2 }, USE_V);
var builtIn = program('#version 120\nattribute vec2 p;\nvarying vec4 v;\n' +
                      'void main() { v = gl_Vertex; gl_Position = vec4(p, 0.0, 1.0); }\n', { p: 1 }, USE_V);

// Three vertices of two floats, and an array of one vertex.
var vbo = gl._createBuffer();
gl._bindBuffer(GLC.ARRAY_BUFFER, vbo);
gl.bufferData(GLC.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), GLC.STATIC_DRAW);
var short = gl._createBuffer();
gl._bindBuffer(GLC.ARRAY_BUFFER, short);
gl.bufferData(GLC.ARRAY_BUFFER, new Float32Array([0, 0]), GLC.STATIC_DRAW);
function reset() {
  for (var a = 0; a < 16; ++a) gl.disableVertexAttribArray(a);
  gl._bindBuffer(GLC.ARRAY_BUFFER, vbo);
  gl.vertexAttribPointer(0, 2, GLC.FLOAT, 0, 0, 0);
  gl.enableVertexAttribArray(0);
}
// The array at the location reads the one-vertex buffer.
function shortAt(location) {
  gl._bindBuffer(GLC.ARRAY_BUFFER, short);
  gl.vertexAttribPointer(location, 2, GLC.FLOAT, 0, 0, 0);
  gl.enableVertexAttribArray(location);
  gl._bindBuffer(GLC.ARRAY_BUFFER, vbo);
}
function pixel() {
  var p = new Uint8Array(4);
  gl.readPixels(1, 1, 1, 1, GLC.RGBA, GLC.UNSIGNED_BYTE, p);
  return Array.from(p);
}

// [what, program in use, location of the short array, refused]
var rows = [
  ['a program without that attribute', positionOnly, 1, false],
  ['... and the array far off', positionOnly, 9, false],
  ['the colour it reads', withColour, 1, true],
  ['the colour it reads elsewhere', colourAt5, 5, true],
  ['... not where it does not', colourAt5, 1, false],
  ['the first column of a matrix', matrixAt2, 2, true],
  ['its second column', matrixAt2, 3, true],
  ['past the matrix', matrixAt2, 4, false],
  ['the position array itself', positionOnly, 0, true],
  ['a built-in attribute: every array counts', builtIn, 3, true],
  ['no program in use: every array counts', 0, 1, true],
];
rows.forEach(function (row) {
  var what = row[0], prog = row[1], location = row[2], refused = row[3];
  reset();
  gl._useProgram(prog);
  shortAt(location);
  glClearErrors();
  if (refused) {
    glRefused(function () { gl.drawArrays(GLC.TRIANGLES, 0, 3); }, undefined, what);
    glRefused(function () { gl.drawElements(GLC.TRIANGLES, 3, GLC.UNSIGNED_SHORT, new Uint16Array([0, 1, 2])); },
              undefined, what + ' (elements)');
  } else {
    gl.clearColor(1, 0, 0, 1);
    gl.clear(GLC.COLOR_BUFFER_BIT);
    gl.drawArrays(GLC.TRIANGLES, 0, 3);
    assertEq(gl.getError(), GLC.NO_ERROR, what);
    assertEq(pixel(), [0, 255, 0, 255], what + ': drawn');
    gl.drawElements(GLC.TRIANGLES, 3, GLC.UNSIGNED_SHORT, new Uint16Array([0, 1, 2]));
    assertEq(gl.getError(), GLC.NO_ERROR, what + ' (elements)');
  }
});

// The program as it is at the draw: changed by a conversion of the draw's
// arguments, relinked with other attributes, or relinked and failing (GL then
// still draws with what the earlier link made, which the program no longer
// lists).
function hostile(value, act) { return { valueOf: function () { act(); return value; } }; }
reset();
shortAt(1);
gl._useProgram(positionOnly);
glRefused(function () {
  gl.drawArrays(GLC.TRIANGLES, 0, hostile(3, function () { gl._useProgram(withColour); }));
}, undefined, 'a program that reads the array, used by a conversion');
gl._useProgram(withColour);
gl.drawArrays(GLC.TRIANGLES, 0, hostile(3, function () { gl._useProgram(positionOnly); }));
assertEq(gl.getError(), GLC.NO_ERROR, 'a program that does not read it, used by a conversion');
// Deleted while in use, a program still draws, and still reads its arrays.
var doomed = program(vertexShader('attribute vec2 p;\nattribute vec4 c;\n', 'c'), { p: 0, c: 1 }, USE_V);
gl._useProgram(doomed);
glRefused(function () {
  gl.drawArrays(GLC.TRIANGLES, 0, hostile(3, function () { gl._deleteProgram(doomed); }));
}, undefined, 'the program in use deleted by a conversion');
gl._useProgram(positionOnly);

var changing = gl._createProgram(), firstVertex = glShader(GLC.VERTEX_SHADER, vertexShader('attribute vec2 p;\n', 'vec4(1.0)'));
gl._attachShader(changing, firstVertex);
gl._attachShader(changing, glShader(GLC.FRAGMENT_SHADER, USE_V));
gl._bindAttribLocation(changing, 0, 'p');
gl._linkProgram(changing);
gl._useProgram(changing);
gl.drawArrays(GLC.TRIANGLES, 0, 3);
assertEq(gl.getError(), GLC.NO_ERROR, 'before the relink');
gl.detachShader(changing, firstVertex);
gl._attachShader(changing, glShader(GLC.VERTEX_SHADER, vertexShader('attribute vec2 p;\nattribute vec4 c;\n', 'c')));
gl._bindAttribLocation(changing, 1, 'c');
gl._linkProgram(changing);
assertEq(gl._getProgramParameter(changing, GLC.LINK_STATUS), 1, 'relinked with a colour');
glRefused(function () { gl.drawArrays(GLC.TRIANGLES, 0, 3); }, undefined, 'relinked to read the array');

var failing = program(vertexShader('attribute vec2 p;\nattribute vec4 c;\n', 'c'), { p: 0, c: 1 }, USE_V);
gl._useProgram(failing);
// A second vertex shader with its own main: the link fails.
gl._attachShader(failing, glShader(GLC.VERTEX_SHADER, vertexShader('attribute vec2 p;\n', 'vec4(1.0)')));
gl._linkProgram(failing);
assertEq(gl._getProgramParameter(failing, GLC.LINK_STATUS), 0, 'the relink fails');
glClearErrors();
glRefused(function () { gl.drawArrays(GLC.TRIANGLES, 0, 3); }, undefined,
          'after a failed link GL draws with the colour it read before');
gl._useProgram(0);
reset();
gl._bindFramebuffer(GLC.FRAMEBUFFER, 0);
glClearErrors();

// --- a cc.GLNode drawing two meshes: the first (two triangles over the left
// half) with a colour array of its four vertices, the second (the right
// half, six vertices) with a program that has no colour attribute, the
// colour array left enabled as WebGL code leaves it.
assert(__test.openView(64, 64), 'a view for the director');
cc.Director.getInstance().setProjection(0);
var meshColour = program('#version 120\nattribute vec2 a_position;\nattribute vec4 a_color;\nvarying vec4 v;\n' +
                         'void main() { v = a_color; gl_Position = vec4(a_position, 0.0, 1.0); }\n',
                         { a_position: 0, a_color: 1 },
                         '#version 120\nvarying vec4 v;\nvoid main() { gl_FragColor = v; }\n');
var meshPlain = program('#version 120\nattribute vec2 a_position;\n' +
                        'void main() { gl_Position = vec4(a_position, 0.0, 1.0); }\n', { a_position: 0 },
                        '#version 120\nvoid main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n');
var leftQuad = gl._createBuffer(), leftColours = gl._createBuffer(), rightTriangles = gl._createBuffer();
gl._bindBuffer(GLC.ARRAY_BUFFER, leftQuad);
gl.bufferData(GLC.ARRAY_BUFFER, new Float32Array([-1, -1, 0, -1, 0, 1, -1, 1]), GLC.STATIC_DRAW);
gl._bindBuffer(GLC.ARRAY_BUFFER, leftColours);
gl.bufferData(GLC.ARRAY_BUFFER, new Float32Array([1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1]), GLC.STATIC_DRAW);
gl._bindBuffer(GLC.ARRAY_BUFFER, rightTriangles);
gl.bufferData(GLC.ARRAY_BUFFER, new Float32Array([0, -1, 1, -1, 1, 1, 0, -1, 1, 1, 0, 1]), GLC.STATIC_DRAW);
gl._bindBuffer(GLC.ARRAY_BUFFER, 0);
var errors = [];
var meshes = new cc.GLNode();
meshes.draw = function () {
  try {
    gl._useProgram(meshColour);
    gl._bindBuffer(GLC.ARRAY_BUFFER, leftQuad);
    gl.vertexAttribPointer(0, 2, GLC.FLOAT, 0, 0, 0);
    gl.enableVertexAttribArray(0);
    gl._bindBuffer(GLC.ARRAY_BUFFER, leftColours);
    gl.vertexAttribPointer(1, 4, GLC.FLOAT, 0, 0, 0);
    gl.enableVertexAttribArray(1);
    gl.drawElements(GLC.TRIANGLES, 6, GLC.UNSIGNED_SHORT, new Uint16Array([0, 1, 2, 0, 2, 3]));
    gl._useProgram(meshPlain);
    gl._bindBuffer(GLC.ARRAY_BUFFER, rightTriangles);
    gl.vertexAttribPointer(0, 2, GLC.FLOAT, 0, 0, 0);
    gl.drawArrays(GLC.TRIANGLES, 0, 6);
  } catch (e) {
    errors.push(String(e.message || e));
  }
  gl.disableVertexAttribArray(1);
  gl._bindBuffer(GLC.ARRAY_BUFFER, 0);
};
var rt = cc.RenderTexture.create(64, 64);
rt.beginWithClear(0, 0, 0, 1);
meshes.visit();
rt.end();
assertEq(errors, [], 'both meshes drawn without a refusal');
[['the first mesh', 16, 32, [255, 0, 0, 255]], ['the second mesh', 48, 32, [0, 0, 255, 255]],
 ['the second mesh, low', 60, 4, [0, 0, 255, 255]]].forEach(function (row) {
  assertEq(__render.pixel(rt, row[1], row[2]), row[3], row[0]);
});
