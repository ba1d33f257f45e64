// `gl` on a real context (a hidden window under a virtual X server): shaders
// and programs with their logs and parameters, buffers, textures,
// framebuffers and renderbuffers through their life, clearing and reading
// pixels, a triangle drawn by a script shader, and every uniform type set and
// read back.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/gl/gl_common.js');
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
glClearErrors();

// --- shaders and programs
var VS = '#version 120\nattribute vec2 a_position;\nuniform vec2 u_offset;\n' +
         'void main() { gl_Position = vec4(a_position + u_offset, 0.0, 1.0); }\n';
var FS = '#version 120\nuniform vec4 u_color;\nvoid main() { gl_FragColor = u_color; }\n';

var vs = gl._createShader(GLC.VERTEX_SHADER);
assertEq(typeof vs, 'number');
assert(vs > 0 && gl.isShader(vs) === 1);
gl._shaderSource(vs, VS);
assertEq(gl._getShaderSource(vs), VS, 'the source reads back whole');
gl._compileShader(vs);
assertEq(gl._getShaderParameter(vs, GLC.COMPILE_STATUS), 1, gl._getShaderInfoLog(vs));
assertEq(gl._getShaderParameter(vs, GLC.SHADER_TYPE), GLC.VERTEX_SHADER);
var fs = glShader(GLC.FRAGMENT_SHADER, FS);

var broken = gl._createShader(GLC.FRAGMENT_SHADER);
assertEq(gl._getShaderSource(broken), '', 'no source yet');
assertEq(gl._getShaderInfoLog(broken), '', 'no log yet');
gl._shaderSource(broken, '#version 120\nvoid main() { gl_FragColor = undefined_thing; }\n');
gl._compileShader(broken);
assertEq(gl._getShaderParameter(broken, GLC.COMPILE_STATUS), 0);
assert(/undefined_thing/.test(gl._getShaderInfoLog(broken)), 'the compile log names the fault');
gl._deleteShader(broken);
assertEq(gl.isShader(broken), 0);

var prog = gl._createProgram();
gl._attachShader(prog, vs);
gl._attachShader(prog, fs);
assertEq(gl._getAttachedShaders(prog).sort(), [vs, fs].sort());
gl._bindAttribLocation(prog, 3, 'a_position');
gl._linkProgram(prog);
assertEq(gl._getProgramParameter(prog, GLC.LINK_STATUS), 1);
assertEq(gl._getProgramInfoLog(prog), '', 'a clean link has an empty log');
assertEq(gl._getAttribLocation(prog, 'a_position'), 3, 'bound before linking');
assertEq(gl._getAttribLocation(prog, 'a_missing'), -1);
assertEq(gl._getProgramParameter(prog, GLC.ACTIVE_ATTRIBUTES), 1);
assertEq(gl._getProgramParameter(prog, GLC.ACTIVE_UNIFORMS), 2);
assertEq(gl._getActiveAttrib(prog, 0), { size: 1, type: GLC.FLOAT_VEC2, name: 'a_position' });
var uniformNames = [gl._getActiveUniform(prog, 0).name, gl._getActiveUniform(prog, 1).name].sort();
assertEq(uniformNames, ['u_color', 'u_offset']);
assertEq(gl._getActiveUniform(prog, 7), { size: -1, type: -1, name: '' }, 'no uniform at that index');
assertEq(gl.getError(), GLC.INVALID_VALUE);
gl._validateProgram(prog);
assertEq(gl._getProgramParameter(prog, GLC.VALIDATE_STATUS), 1);
gl.detachShader(prog, vs);
assertEq(gl._getAttachedShaders(prog), [fs]);
gl._attachShader(prog, vs);

// A program whose one uniform name is longer than every attribute name.
var longName = 'u_a_uniform_whose_name_is_longer_than_any_attribute_name';
var longProg = glProgram('#version 120\nattribute vec2 p;\nvoid main() { gl_Position = vec4(p, 0.0, 1.0); }\n',
                         '#version 120\nuniform vec4 ' + longName + ';\nvoid main() { gl_FragColor = ' + longName + '; }\n');
assertEq(gl._getActiveUniform(longProg, 0), { size: 1, type: GLC.FLOAT_VEC4, name: longName });
assertEq(gl._getActiveAttrib(longProg, 0).name, 'p');
gl._deleteProgram(longProg);
assertEq(gl.isProgram(longProg), 0);
assertEq(gl.isProgram(prog), 1);
assertEq(gl.getError(), GLC.NO_ERROR);

// --- buffers
var buf = gl._createBuffer();
assert(buf > 0);
assertEq(gl.isBuffer(buf), 0, 'a name only, until bound');
gl._bindBuffer(GLC.ARRAY_BUFFER, buf);
assertEq(gl.isBuffer(buf), 1);
gl.bufferData(GLC.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1]), GLC.STATIC_DRAW);
gl.bufferSubData(GLC.ARRAY_BUFFER, 8, new Float32Array([1, -1]));
assertEq(gl.getError(), GLC.NO_ERROR);
gl.bufferSubData(GLC.ARRAY_BUFFER, 20, new Float32Array([1, 1]));
assertEq(gl.getError(), GLC.INVALID_VALUE, 'GL checks sub-data against the buffer size');
var scratch = gl._createBuffer();
gl._bindBuffer(GLC.ARRAY_BUFFER, scratch);
gl.bufferData(GLC.ARRAY_BUFFER, new DataView(new ArrayBuffer(12)), GLC.DYNAMIC_DRAW);
gl._deleteBuffer(scratch);
assertEq(gl.isBuffer(scratch), 0);
gl._bindBuffer(GLC.ARRAY_BUFFER, buf);

// --- textures, framebuffers and renderbuffers
var tex = gl._createTexture();
gl.activeTexture(GLC.TEXTURE0);
gl._bindTexture(GLC.TEXTURE_2D, tex);
assertEq(gl.isTexture(tex), 1);
gl._texImage2D(GLC.TEXTURE_2D, 0, GLC.RGBA, 8, 8, 0, GLC.RGBA, GLC.UNSIGNED_BYTE, new Uint8Array(8 * 8 * 4));
gl.texParameteri(GLC.TEXTURE_2D, GLC.TEXTURE_MIN_FILTER, GLC.NEAREST);
gl.texParameterf(GLC.TEXTURE_2D, GLC.TEXTURE_MAG_FILTER, GLC.LINEAR);
assertEq(gl.getTexParameter(GLC.TEXTURE_2D, GLC.TEXTURE_MIN_FILTER), GLC.NEAREST, 'a number, not an array');
assertEq(gl.getTexParameter(GLC.TEXTURE_2D, GLC.TEXTURE_MAG_FILTER), GLC.LINEAR);
assertEq(gl.getTexParameter(0x1004, 0x1004), 0, 'GL_TEXTURE_BORDER_COLOR answers four values: the first');
glClearErrors();
gl._texSubImage2D(GLC.TEXTURE_2D, 0, 2, 2, 2, 2, GLC.RGBA, GLC.UNSIGNED_BYTE, new Uint8Array(16));
gl.generateMipmap(GLC.TEXTURE_2D);
assertEq(gl.getError(), GLC.NO_ERROR);

var fb = gl._createFramebuffer();
gl._bindFramebuffer(GLC.FRAMEBUFFER, fb);
assertEq(gl.isFramebuffer(fb), 1);
gl.framebufferTexture2D(GLC.FRAMEBUFFER, GLC.COLOR_ATTACHMENT0, GLC.TEXTURE_2D, tex, 0);
var rb = gl._createRenderbuffer();
gl._bindRenderbuffer(GLC.RENDERBUFFER, rb);
assertEq(gl.isRenderbuffer(rb), 1);
gl.renderbufferStorage(GLC.RENDERBUFFER, GLC.DEPTH_COMPONENT16, 8, 8);
gl.framebufferRenderbuffer(GLC.FRAMEBUFFER, GLC.DEPTH_ATTACHMENT, GLC.RENDERBUFFER, rb);
assertEq(gl.checkFramebufferStatus(GLC.FRAMEBUFFER), GLC.FRAMEBUFFER_COMPLETE);
gl.viewport(0, 0, 8, 8);

// --- clear and read back
gl.clearColor(0.25, 0.5, 0.75, 1);
gl.clearDepthf(1);
gl.clearStencil(0);
gl.clear(GLC.COLOR_BUFFER_BIT | GLC.DEPTH_BUFFER_BIT);
var all = new Uint8Array(8 * 8 * 4);
gl.readPixels(0, 0, 8, 8, GLC.RGBA, GLC.UNSIGNED_BYTE, all);
assertEq(Array.from(all.subarray(0, 4)), [64, 128, 191, 255]);
assertEq(Array.from(all.subarray(all.length - 4)), [64, 128, 191, 255]);
// A view of another type, or a DataView, takes the same bytes.
var words = new Uint32Array(1);
gl.readPixels(3, 3, 1, 1, GLC.RGBA, GLC.UNSIGNED_BYTE, words);
assertEq(Array.from(new Uint8Array(words.buffer)), [64, 128, 191, 255]);
var dv = new DataView(new ArrayBuffer(8), 4);
gl.readPixels(3, 3, 1, 1, GLC.RGBA, GLC.UNSIGNED_BYTE, dv);
assertEq([dv.getUint8(0), dv.getUint8(3)], [64, 255]);

// --- a triangle drawn by a script shader into the framebuffer
gl._useProgram(prog);
gl.enableVertexAttribArray(3);
gl.vertexAttribPointer(3, 2, GLC.FLOAT, 0, 0, 0);
var uColor = gl._getUniformLocation(prog, 'u_color');
var uOffset = gl._getUniformLocation(prog, 'u_offset');
assert(uColor >= 0 && uOffset >= 0);
assertEq(gl._getUniformLocation(prog, 'u_missing'), -1);
gl.uniform4f(uColor, 1, 0, 0, 1);
gl.uniform2f(uOffset, 0, 0);
gl.disable(GLC.DEPTH_TEST);
gl.drawArrays(GLC.TRIANGLES, 0, 3);
assertEq(gl.getError(), GLC.NO_ERROR);
function pixel(x, y) {
  var p = new Uint8Array(4);
  gl.readPixels(x, y, 1, 1, GLC.RGBA, GLC.UNSIGNED_BYTE, p);
  return Array.from(p);
}
assertEq(pixel(1, 1), [255, 0, 0, 255], 'inside the lower-left triangle');
assertEq(pixel(6, 6), [64, 128, 191, 255], 'outside it: the clear colour');

// drawElements reads its indices from the view (no element buffer bound).
gl.clear(GLC.COLOR_BUFFER_BIT);
gl.uniform4fv(uColor, 1, new Float32Array([0, 1, 0, 1]));
gl.uniform2fv(uOffset, 1, [1, 1]);  // a plain array converts
gl.drawElements(GLC.TRIANGLES, 3, GLC.UNSIGNED_SHORT, new Uint16Array([0, 1, 2]));
assertEq(gl.getError(), GLC.NO_ERROR);
assertEq(pixel(1, 1), [64, 128, 191, 255], 'moved away by the offset');
assertEq(pixel(5, 5), [0, 255, 0, 255]);
gl.drawElements(GLC.TRIANGLES, 3, GLC.UNSIGNED_BYTE, new Uint8Array([0, 1, 2]));
gl.drawElements(GLC.TRIANGLES, 3, GLC.UNSIGNED_INT, new Uint32Array([0, 1, 2]));
assertEq(gl.getError(), GLC.NO_ERROR);

// Other state functions reach GL without errors.
gl.enable(GLC.BLEND);
assertEq(gl.isEnabled(GLC.BLEND), 1);
assert(gl.isEnabled(GLC.BLEND) !== true, 'an integer, not a boolean');
gl.blendFunc(1, 0x303);
gl.blendFuncSeparate(1, 0x303, 1, 0x303);
gl.blendColor(0.1, 0.2, 0.3, 0.4);
gl.blendEquation(0x8006);
gl.blendEquationSeparate(0x8006, 0x8006);
gl.disable(GLC.BLEND);
gl.colorMask(1, 1, 1, 1);
gl.depthFunc(0x203);
gl.depthMask(1);
gl.depthRangef(0, 1);
gl.cullFace(0x405);
gl.frontFace(0x901);
gl.hint(0x8192, 0x1100);
gl.lineWidth(1);
gl.polygonOffset(0, 0);
gl.sampleCoverage(1, 0);
gl.scissor(0, 0, 8, 8);
gl.stencilFunc(0x207, 0, 0xff);
gl.stencilFuncSeparate(0x404, 0x207, 0, 0xff);
gl.stencilMask(0xff);
gl.stencilMaskSeparate(0x404, 0xff);
gl.stencilOp(0x1E00, 0x1E00, 0x1E00);
gl.stencilOpSeparate(0x404, 0x1E00, 0x1E00, 0x1E00);
gl.vertexAttrib1f(5, 1);
gl.vertexAttrib2f(5, 1, 2);
gl.vertexAttrib3f(5, 1, 2, 3);
gl.vertexAttrib4f(5, 1, 2, 3, 4);
gl.vertexAttrib1fv(5, new Float32Array([1]));
gl.vertexAttrib2fv(5, [1, 2]);
gl.vertexAttrib3fv(5, new Float32Array([1, 2, 3]));
gl.vertexAttrib4fv(5, new Float32Array([1, 2, 3, 4]));
gl.copyTexSubImage2D(GLC.TEXTURE_2D, 1, 0, 0, 0, 0, 2, 2);
gl.pixelStorei(GLC.UNPACK_ALIGNMENT, 4);
gl.releaseShaderCompiler();
gl.flush();
gl.finish();
assertEq(gl.getError(), GLC.NO_ERROR);
gl.disableVertexAttribArray(3);

var extensions = gl.getSupportedExtensions();
assert(extensions.length > 10, 'a compatibility context lists its extensions');
assert(extensions.indexOf('GL_ARB_ES2_compatibility') >= 0);
assert(extensions.every(function (e) { return e.length > 0 && !/[ ,]/.test(e); }), 'no empty or joined names');

// --- uniforms of every type, read back by location
var UFS = '#version 120\n' +
  'uniform float uf; uniform vec2 uv2; uniform vec3 uv3; uniform vec4 uv4;\n' +
  'uniform int ui; uniform ivec2 ui2; uniform ivec3 ui3; uniform ivec4 ui4;\n' +
  'uniform mat2 um2; uniform mat3 um3; uniform mat4 um4; uniform vec2 uarr[3]; uniform sampler2D us;\n' +
  'void main() {\n' +
  '  float f = uf + uv2.x + uv3.x + uv4.x + float(ui + ui2.x + ui3.x + ui4.x) + um2[0][0] + um3[0][0] + um4[0][0];\n' +
  '  f += uarr[0].x + uarr[1].x + uarr[2].y + texture2D(us, vec2(0.5)).x;\n' +
  '  gl_FragColor = vec4(f);\n}\n';
var up = glProgram(VS, UFS);
gl._useProgram(up);
function loc(name) { var l = gl._getUniformLocation(up, name); assert(l >= 0, name); return l; }
function seq(n, from) { var a = []; for (var i = 0; i < n; ++i) a.push(from + i * 0.5); return a; }
var uniformRows = [
  { name: 'uf', set: function (l) { gl.uniform1f(l, 0.15625); }, out: new Float32Array([0.15625]) },
  { name: 'uv2', set: function (l) { gl.uniform2f(l, 1.5, -2); }, out: new Float32Array([1.5, -2]) },
  { name: 'uv3', set: function (l) { gl.uniform3f(l, 0.25, 0.5, 0.75); }, out: new Float32Array([0.25, 0.5, 0.75]) },
  { name: 'uv4', set: function (l) { gl.uniform4fv(l, 1, [1, 2, 3, 4]); }, out: new Float32Array([1, 2, 3, 4]) },
  { name: 'ui', set: function (l) { gl.uniform1i(l, -7); }, out: new Int32Array([-7]) },
  { name: 'ui2', set: function (l) { gl.uniform2i(l, 3, 4); }, out: new Int32Array([3, 4]) },
  { name: 'ui3', set: function (l) { gl.uniform3iv(l, 1, new Int32Array([5, 6, 7])); }, out: new Int32Array([5, 6, 7]) },
  { name: 'ui4', set: function (l) { gl.uniform4i(l, 8, 9, 10, 11); }, out: new Int32Array([8, 9, 10, 11]) },
  { name: 'um2', set: function (l) { gl.uniformMatrix2fv(l, 0, new Float32Array(seq(4, 1))); }, out: new Float32Array(seq(4, 1)) },
  { name: 'um3', set: function (l) { gl.uniformMatrix3fv(l, 0, seq(9, 2)); }, out: new Float32Array(seq(9, 2)) },
  { name: 'um4', set: function (l) { gl.uniformMatrix4fv(l, 0, seq(16, 3)); }, out: new Float32Array(seq(16, 3)) },
  { name: 'uarr[2]', set: function (l) { gl.uniform2fv(loc('uarr'), 3, new Float32Array([1, 2, 3, 4, 5, 6])); },
    out: new Float32Array([5, 6]) },
  { name: 'uarr[1]', set: function () {}, out: new Float32Array([3, 4]) },
];
uniformRows.forEach(function (row) {
  var l = loc(row.name);
  row.set(l);
  assertEq(gl.getError(), GLC.NO_ERROR, row.name + ' set');
  var got = gl._getUniform(up, l);
  assertEq(Object.prototype.toString.call(got), Object.prototype.toString.call(row.out), row.name + ' kind');
  assertEq(Array.from(got), Array.from(row.out), row.name + ' values');
});
gl.uniform1iv(loc('us'), 1, [0]);
glRefused(function () { gl._getUniform(up, loc('us')); }, 'JSB_glGetUniformfv: Uniform Type not supported');
glRefused(function () { gl._getUniform(up, -1); }, 'JSB_glGetUniformfv: Uniform Type not supported');
glRefused(function () { gl._getUniform(up, 9999); }, 'JSB_glGetUniformfv: Uniform Type not supported');
// Locations and active-uniform indices differ after an array: the uniform
// read at uarr[1]'s location (above) is not the one whose index that is.
var atIndex = gl._getActiveUniform(up, loc('uarr[1]'));
glClearErrors();
assert(atIndex.name !== 'uarr[0]', 'index ' + loc('uarr[1]') + ' is ' + JSON.stringify(atIndex));

// Float64 data is not Float32 data: the conversion's message, then the refusal.
__test.takeLog();
assertThrows(function () { gl.uniformMatrix4fv(loc('um4'), 0, new Float64Array(16)); },
             /^TypedArray type different than expected type$/);
var lines = __test.takeLog();
assertEq(lines.filter(function (l) { return !/^jsb: ERROR/.test(l); }),
         ['TypedArray type different than expected type', 'Error processing arguments']);
assertThrows(function () { gl.uniform1iv(loc('ui'), 1, new Float32Array(1)); }, /^TypedArray type different than expected type$/);
assertThrows(function () { gl.uniform1fv(loc('uf'), 1, 'x'); }, /^Object shall be a TypedArray or Sequence$/);

// Deleting what was made.
gl._useProgram(0);
gl._deleteProgram(up);
gl._bindFramebuffer(GLC.FRAMEBUFFER, 0);
gl._deleteFramebuffer(fb);
gl._deleteRenderbuffer(rb);
gl._deleteTexture(tex);
gl._deleteBuffer(buf);
assertEq([gl.isFramebuffer(fb), gl.isRenderbuffer(rb), gl.isTexture(tex), gl.isBuffer(buf)], [0, 0, 0, 0]);
gl._deleteShader(vs);
gl._deleteShader(fs);
gl._deleteProgram(prog);
assertEq(gl.isProgram(prog), 0);
assertEq(gl.getError(), GLC.NO_ERROR);
