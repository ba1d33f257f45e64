// The script object `gl` without a GL context: its functions, their order,
// lengths and attributes, the argument-count and conversion failures, and
// the refusal of every function GLEW has not loaded.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/gl/gl_common.js');

assertEq(__draw.hasGLContext(), false, 'this test runs without a context');

// Defined in order, each enumerable, read-only and permanent.
assertEq(Object.keys(gl), GL_FUNCTIONS.map(function (f) { return f[0]; }));
GL_FUNCTIONS.forEach(function (f) {
  var d = Object.getOwnPropertyDescriptor(gl, f[0]);
  assertEq([typeof d.value, d.enumerable, d.writable, d.configurable], ['function', true, false, false], f[0]);
  assertEq(d.value.length, f[1], f[0] + '.length');
});
gl.clear = null;
assertEq(typeof gl.clear, 'function', 'read-only');
assert(!delete gl.clear, 'permanent');
assertEq(Object.getPrototypeOf(gl), Object.prototype);

// Every function refuses any other argument count, before converting.
var converted = 0;
var counting = { valueOf: function () { converted++; return 1; } };
GL_FUNCTIONS.forEach(function (f) {
  var n = glArgumentCount(f[0], f[1]);
  var message = f[0] === 'getTexParameter' ? 'JSB_glGetTexParameterfv: Invalid number of arguments'
              : f[0] === '_getUniform' ? 'JSB_glGetUniformfv: Invalid number of arguments'
              : 'Invalid number of arguments';
  [n + 1, n === 0 ? 2 : n - 1].forEach(function (count) {
    var args = [];
    for (var i = 0; i < count; ++i) args.push(counting);
    __test.takeLog();
    assertThrows(function () { gl[f[0]].apply(gl, args); }, new RegExp('^' + message + '$'), f[0] + ' with ' + count);
    var log = __test.takeLog();
    assert(/^jsb: ERROR: File .*jsb_opengl_(functions|manual)\.cpp: Line: \d+, Function: JSB_gl\w+$/.test(log[0]),
           f[0] + ' location line ' + JSON.stringify(log));
    assertEq(log[1], message);
  });
});
assertEq(converted, 0, 'no argument converted on a wrong count');

// Without a context GLEW loaded nothing: those functions refuse every call,
// after converting every argument. GL 1.1 functions are called (and do
// nothing without a context).
var direct = ['_bindTexture', 'blendFunc', 'clear', 'clearColor', 'clearStencil', 'colorMask', 'copyTexImage2D',
              'copyTexSubImage2D', 'cullFace', 'depthFunc', 'depthMask', 'disable', 'enable', 'finish', 'flush',
              'frontFace', 'getError', 'hint', 'isEnabled', 'isTexture', 'lineWidth', 'pixelStorei', 'polygonOffset',
              'scissor', 'stencilFunc', 'stencilMask', 'stencilOp', 'texParameterf', 'texParameteri', 'viewport',
              'getSupportedExtensions', 'getTexParameter', '_createTexture', '_deleteTexture'];
var plainArgs = { _bindAttribLocation: [1, 0, 'a'], _getAttribLocation: [1, 'a'], _getUniformLocation: [1, 'u'],
                  _shaderSource: [1, 'void main(){}'] };
var calls = 0;
GL_FUNCTIONS.forEach(function (f) {
  var name = f[0];
  if (direct.indexOf(name) >= 0) return;
  var n = glArgumentCount(name, f[1]);
  var args = plainArgs[name] || [];
  if (!plainArgs[name]) {
    for (var i = 0; i < n; ++i) args.push({ valueOf: function () { calls++; return 0; } });
    // Script data where the function takes it.
    if (/fv$|iv$/.test(name) && !/^_get/.test(name)) args[n - 1] = /iv$/.test(name) ? new Int32Array(16) : new Float32Array(16);
    if (/^(bufferData)$/.test(name)) args[1] = new Uint8Array(4);
    if (/^(bufferSubData|compressedTex\w*|drawElements|readPixels|_texImage2D|_texSubImage2D)$/.test(name))
      args[n - 1] = new Uint8Array(4);
  }
  if (name === 'drawArrays' || name === 'drawElements' || name === 'readPixels' || name === '_texImage2D' ||
      name === '_texSubImage2D') return;  // GL 1.1 behind a check
  var message = name === '_getUniform' ? 'JSB_glGetUniformfv: Error processing arguments' : 'Error processing arguments';
  assertThrows(function () { gl[name].apply(gl, args); }, new RegExp('^' + message + '$'), name + ' without GLEW');
});
assert(calls > 100, 'arguments converted before the refusal (' + calls + ')');

// A core profile or no context: no extension string, no names.
assertEq(gl.getSupportedExtensions(), []);
assertEq(gl.isEnabled(GLC.BLEND), 0, 'an integer, not a boolean');
assertEq(gl.getError(), 0);
gl.clearColor(0.25, 0.5, 0.75, 1);
gl.readPixels(0, 0, 0, 0, GLC.RGBA, GLC.UNSIGNED_BYTE, new Uint8Array(0));

// Conversion failures: all arguments are converted, then the call fails.
var order = [];
function tracer(tag, value) { return { valueOf: function () { order.push(tag); return value; } }; }
assertThrows(function () { gl.clearColor(tracer('r', 0), NaN, tracer('b', 0), { valueOf: function () { throw new Error('alpha threw'); } }); },
             'alpha threw');
assertEq(order, ['r', 'b']);
assertThrows(function () { gl.viewport(0, 0, NaN, tracer('h', 1)); }, /^Error processing arguments$/);
assertEq(order, ['r', 'b', 'h'], 'every argument converted after a failure');
assertThrows(function () { gl.readPixels(0, 0, 1, 1, GLC.RGBA, GLC.UNSIGNED_BYTE, [0, 0, 0, 0]); },
             /^Not an ArrayBufferView object$/);
assertThrows(function () { gl.readPixels(0, 0, 1, 1, GLC.RGBA, GLC.UNSIGNED_BYTE, 5); },
             /^Not an ArrayBufferView object$/);
assertThrows(function () { gl.enable('x'); }, /^Error processing arguments$/);
gl.enable('3042');  // a numeric string converts like its number
gl.disable(GLC.BLEND);

// cc.GLNode is registered on cc before gl's functions.
assertEq(typeof cc.GLNode, 'function');
assertEq(cc.GLNode.length, 0);
assertEq(Object.getPrototypeOf(cc.GLNode.prototype), cc.Node.prototype);
