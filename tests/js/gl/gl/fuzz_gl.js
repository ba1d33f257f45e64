// Every `gl` function called with random arguments: numbers of every range,
// texts, objects, plain arrays, typed arrays of every kind and length,
// DataViews, ArrayBuffers and detached views, and hostile values whose conversion calls
// back into `gl` destructively (deleting the objects in use, detaching the
// buffers passed, rebinding, refilling and re-pointing buffers, turning
// attribute arrays on and off, changing pixel storage, collecting).
// No call may crash, touch memory it does not own, or leave the script in
// an inconsistent state: every failure is a catchable error.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/gl/gl_common.js');
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');

var seed = 0x2545F491;
function random() {  // xorshift32: the same run every time
  seed ^= seed << 13; seed >>>= 0;
  seed ^= seed >>> 17;
  seed ^= seed << 5; seed >>>= 0;
  return seed / 4294967296;
}
function pick(list) { return list[Math.floor(random() * list.length)]; }
function small() { return Math.floor(random() * 12) - 2; }

var ENUMS = [0, 1, 2, 4, 0x1401, 0x1403, 0x1405, 0x1406, 0x1907, 0x1908, 0x1906, 0x1909, 0x8363, 0x8033, 0x0DE1,
             0x8892, 0x8893, 0x88EB, 0x88EC, 0x8D40, 0x8D41, 0x8CE0, 0x8D00, 0x8B30, 0x8B31, 0x8B81, 0x8B82,
             0x8B84, 0x8B85, 0x8B86, 0x8B87, 0x8B89, 0x8B8A, 0x8B88, 0x0CF5, 0x0D05, 0x0CF2, 0x0D02, 0x0CF3, 0x0D03,
             0x0CF4, 0x0D04, 0x9127, 0x912A, 0x8758, 0x1004, 0x2800, 0x2801, 0x2802, 0x0BE2, 0x0B71, 0x4000, 0x100,
             0x84C0, 0x83F0, 0x81A5, 0x8056, 0x8CA6, 0x8E42, 0x1E00, 0x0207, 0x0404, 0x8006, 0x8191, 0x84FA,
             0x8DAD, 0x80E1, 0x8D99, 0x8227, 0x1902, 0x84F9, 0x8368, 0x8C3B];
var KINDS = [Int8Array, Uint8Array, Uint8ClampedArray, Int16Array, Uint16Array, Int32Array, Uint32Array, Float32Array,
             Float64Array];
var LENGTHS = [0, 1, 2, 3, 4, 5, 8, 9, 15, 16, 17, 63, 64, 256, 4096];

// What hostile conversions act on: live GL names and the script's buffers.
var live = { buffer: [], texture: [], framebuffer: [], renderbuffer: [], program: [], shader: [] };
var arrayBuffers = [];
function remember(kind, name) { if (typeof name === 'number') live[kind].push(name); return name; }
function typed() {
  var Kind = pick(KINDS);
  // Some views start inside a larger buffer.
  var view = random() < 0.2
      ? new Kind(new ArrayBuffer(Kind.BYTES_PER_ELEMENT * 80), Kind.BYTES_PER_ELEMENT * (small() + 2), pick(LENGTHS.slice(0, 12)))
      : new Kind(pick(LENGTHS));
  arrayBuffers.push(view.buffer);
  if (arrayBuffers.length > 64) arrayBuffers.shift();
  return view;
}

var depth = 0;
var DESTROY = [
  function () { var b = live.buffer.pop(); if (b !== undefined) gl._deleteBuffer(b); },
  function () { var t = live.texture.pop(); if (t !== undefined) gl._deleteTexture(t); },
  function () { var f = live.framebuffer.pop(); if (f !== undefined) gl._deleteFramebuffer(f); },
  function () { var r = live.renderbuffer.pop(); if (r !== undefined) gl._deleteRenderbuffer(r); },
  function () { var p = live.program.pop(); if (p !== undefined) gl._deleteProgram(p); },
  function () { var s = live.shader.pop(); if (s !== undefined) gl._deleteShader(s); },
  function () { var b = pick(arrayBuffers); if (b && b.byteLength) __glProbe.detach(b); },
  function () { gl._bindBuffer(pick([0x8892, 0x8893, 0x88EB, 0x88EC]), pick(live.buffer.concat([0]))); },
  function () { gl.pixelStorei(pick([0x0CF5, 0x0D05, 0x0CF2, 0x0D02, 0x0CF3, 0x0CF4, 0x9127]), pick([0, 1, 2, 4, 8, 3, 100])); },
  function () { gl._useProgram(0); },
  // What a draw reads: the array buffer's size, an array's layout, which arrays are on.
  function () { gl.bufferData(0x8892, new Float32Array(pick([0, 1, 2, 6, 64])), 0x88E8); },
  function () { gl.vertexAttribPointer(pick([0, 1, 2]), pick([1, 2, 4]), pick([0x1401, 0x1406]), 0, pick([0, 4, 12]), pick([0, 4, 64])); },
  function () { gl[random() < 0.5 ? 'enableVertexAttribArray' : 'disableVertexAttribArray'](pick([0, 1, 2])); },
  function () { __test.gc(); },
  function () { if (depth < 2) { depth++; try { callRandom(pick(GL_FUNCTIONS)); } finally { depth--; } } },
];
function hostile() {
  var value = pick([0, 1, 2, 3, 4, 16, 0x1401, 0x1908]);
  return { valueOf: function () { pick(DESTROY)(); return value; } };
}

function argument() {
  var r = random();
  if (r < 0.30) return small();
  if (r < 0.45) return pick(ENUMS);
  if (r < 0.60) return typed();
  if (r < 0.70) return hostile();
  if (r < 0.75) return random() * 4 - 2;
  if (r < 0.78) return pick([NaN, Infinity, -Infinity, -0, 1e300, -1, 0x7fffffff, -0x80000000, 4294967295, 2147483648]);
  if (r < 0.82) return pick(['', '7', 'x', 'void main(){}', 'u_color', '\u0000', 'é']);
  if (r < 0.86) return pick([null, undefined, true, false, {}, Symbol('s'), function () {}]);
  if (r < 0.92) { var a = []; for (var i = pick(LENGTHS.slice(0, 11)); i > 0; --i) a.push(random() < 0.9 ? small() : hostile()); return a; }
  if (r < 0.94) return new DataView(new ArrayBuffer(pick(LENGTHS)));
  if (r < 0.97) {  // a plain ArrayBuffer (bufferData takes one), sometimes detached by a hostile value
    var buffer = new ArrayBuffer(pick(LENGTHS));
    arrayBuffers.push(buffer);
    return buffer;
  }
  var detached = typed(); __glProbe.detach(detached.buffer); return detached;
}

// Functions whose sizes GL turns into work or memory: kept small.
var SIZED = { drawArrays: true, renderbufferStorage: true, copyTexImage2D: true, copyTexSubImage2D: true,
              _texImage2D: true, compressedTexImage2D: true, viewport: true, scissor: true, lineWidth: true };
var calls = 0, failures = 0;
function callRandom(f) {
  var name = f[0];
  var n = glArgumentCount(name, f[1]);
  if (random() < 0.05) n = Math.max(0, n + pick([-1, 1, 2]));
  var args = [];
  for (var i = 0; i < n; ++i) {
    var a = argument();
    if (SIZED[name] && typeof a === 'number' && (a > 64 || a < -4)) a = small();
    args.push(a);
  }
  calls++;
  try {
    var result = gl[name].apply(gl, args);
    if (name === '_createBuffer') remember('buffer', result);
    if (name === '_createTexture') remember('texture', result);
    if (name === '_createFramebuffer') remember('framebuffer', result);
    if (name === '_createRenderbuffer') remember('renderbuffer', result);
    if (name === '_createProgram') remember('program', result);
    if (name === '_createShader') remember('shader', result);
  } catch (e) {
    failures++;
    assert(e !== undefined && e !== null, name + ' failed without an error');
  }
}

// Some objects to work on, and a program with uniforms of several shapes.
for (var k = 0; k < 4; ++k) {
  remember('buffer', gl._createBuffer());
  remember('texture', gl._createTexture());
  remember('framebuffer', gl._createFramebuffer());
  remember('renderbuffer', gl._createRenderbuffer());
}
var prog = remember('program', glProgram(
  '#version 120\nattribute vec2 p;\nvoid main() { gl_Position = vec4(p, 0.0, 1.0); }\n',
  '#version 120\nuniform vec2 v2[3]; uniform ivec4 i4; uniform mat4 m4; uniform float f;\n' +
  'void main() { gl_FragColor = vec4(v2[2], float(i4.x) + f, m4[0][0]); }\n'));

// Every function with every typed-array kind and length in its data place.
GL_FUNCTIONS.forEach(function (f) {
  var n = glArgumentCount(f[0], f[1]);
  if (n === 0) return;
  KINDS.forEach(function (Kind) {
    LENGTHS.forEach(function (length) {
      var args = [];
      for (var i = 0; i < n; ++i) args.push(pick([0, 1, 2, 4, 0x1401, 0x1908]));
      args[n - 1] = new Kind(length);
      if (f[0] === 'bufferData') args[1] = new Kind(length);
      if (f[0] === 'bufferData' || f[0] === 'bufferSubData') {
        var raw = args.slice();
        raw[f[0] === 'bufferData' ? 1 : 2] = new ArrayBuffer(Kind.BYTES_PER_ELEMENT * length);
        calls++;
        try { gl[f[0]].apply(gl, raw); } catch (e) { failures++; }
      }
      calls++;
      try { gl[f[0]].apply(gl, args); } catch (e) { failures++; }
    });
  });
});

// Random rounds over every function.
for (var round = 0; round < 40; ++round) {
  GL_FUNCTIONS.forEach(callRandom);
  if (round % 10 === 9) {
    gl._useProgram(prog);
    for (var s = 0; s < 8; ++s) gl.pixelStorei(pick([0x0CF5, 0x0D05]), 4);
    ['0x0CF2', '0x0D02', '0x0CF3', '0x0D03', '0x0CF4', '0x0D04', '0x9127', '0x9128', '0x9129', '0x912A']
        .forEach(function (p) { gl.pixelStorei(Number(p), 0); });
  }
}
glClearErrors();

// The same inside the render pass: GLNodes whose draws call gl at random,
// next to nodes the renderer batches, one of them removing its siblings.
(async function () {
  assert(__test.openView(64, 64), 'a view for the director');
  var scene = new cc.Scene();
  var painters = [];
  for (var p = 0; p < 6; ++p) {
    var node = new cc.GLNode();
    node.setGlobalZOrder(p % 3 - 1);
    node.draw = function () { for (var c = 0; c < 20; ++c) callRandom(pick(GL_FUNCTIONS)); };
    scene.addChild(node);
    painters.push(node);
  }
  painters[5].draw = function () {
    var victim = pick(painters);
    if (victim !== this && victim.getParent && random() < 0.2) { try { victim.removeFromParent(); } catch (e) {} }
  };
  scene.addChild(cc.LayerColor.create({ r: 0, g: 80, b: 96, a: 255 }, 32, 32));
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(20);
  __test.takeReportedErrors();
  glClearErrors();
  console.log('gl fuzz: ' + calls + ' calls, ' + failures + ' refused or failed');
  assert(calls > 8000 && failures > 0 && failures < calls);
})();
