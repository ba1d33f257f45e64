// cc.GLNode (run under a virtual X server): construction, script subclasses
// whose `draw` runs inside the render pass with the node's transform as the
// model-view matrix, the order of global Z, the stack restored also when
// `draw` throws, nothing done for a node without a script `draw`, and the
// life of nodes nobody keeps.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/gl/gl_common.js');
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
assert(__test.openView(64, 64), 'a view for the director');
const director = cc.Director.getInstance();
director.setProjection(0);
assertEq(__render.isDrawing(), true);

// --- construction
assertThrows(() => new cc.GLNode(1), /^wrong number of arguments: 1, was expecting 0$/);
const made = new cc.GLNode();
assert(made instanceof cc.GLNode && made instanceof cc.Node);
assert(__test.rootNames()['cocos2d::GLNode'] > 0, 'the constructor roots under the engine name');
const created = cc.GLNode.create(1, 'ignored', {});
assert(created instanceof cc.GLNode, 'create ignores its arguments');
assertEq(Object.getOwnPropertyNames(cc.GLNode.prototype).sort(), ['constructor', 'ctor']);
assertEq(Object.keys(cc.GLNode).indexOf('create') >= 0, true);

// --- script subclasses
const drawn = [];
function Painter(tag, z, x, y, rgba) {
  cc.GLNode.prototype.ctor.call(this);
  this.tag = tag;
  this.rgba = rgba;
  this.setGlobalZOrder(z);
  this.setPosition(x, y);
}
Painter.prototype = Object.create(cc.GLNode.prototype);
Painter.prototype.constructor = Painter;
Painter.prototype.draw = function () {
  const mv = __glProbe.modelView();
  drawn.push({ tag: this.tag, self: this instanceof Painter, x: mv[12], y: mv[13], depth: __glProbe.modelViewDepth() });
  // Paint a 4 × 4 square of the framebuffer in this node's colour.
  gl.enable(GLC.SCISSOR_TEST);
  gl.scissor(2, 2, 4, 4);
  gl.clearColor(this.rgba[0], this.rgba[1], this.rgba[2], 1);
  gl.clear(GLC.COLOR_BUFFER_BIT);
  gl.disable(GLC.SCISSOR_TEST);
  if (this.tag === 'thrower') throw new Error('draw threw');
};
const pairsBefore = __test.pairCount();
const a = new Painter('a', 5, 10, 20, [0, 1, 0]);
const b = new Painter('b', -1, 30, 40, [1, 0, 0]);
const thrower = new Painter('thrower', 2, 0, 0, [0, 0, 1]);
assertEq(__test.pairCount(), pairsBefore + 3, 'ctor pairs each subclass object with a node');
assert(__test.rootNames()['GLNode'] >= 3, 'ctor roots under "GLNode"');
const pairs = __test.pairCount();
cc.GLNode.prototype.ctor.call(a);
assertEq(__test.pairCount(), pairs, 'ctor on a paired object makes no second node');

// A node without a script draw, and one whose draw is the inherited native.
const silent = cc.GLNode.create();
silent.setGlobalZOrder(3);
const inherited = new cc.GLNode();
inherited.draw = cc.Node.prototype.draw;
inherited.setGlobalZOrder(4);

const root = new cc.Node();
[a, b, thrower, silent, inherited].forEach((n) => root.addChild(n));

// Drawn into a render texture: Z order -1, 2, 5; the later square wins.
const depth = __glProbe.modelViewDepth();
const before = __glProbe.modelView();
const rt = cc.RenderTexture.create(16, 16);
rt.beginWithClear(0, 0, 0, 1);
root.visit();
rt.end();
assertEq(drawn.map((d) => d.tag), ['b', 'thrower', 'a'], 'global Z order');
assertEq(__test.takeReportedErrors().length, 1, 'the failing draw is reported');
assert(drawn.every((d) => d.self), 'draw runs with the subclass object as this');
assertEq(drawn.map((d) => [d.x, d.y]), [[30, 40], [0, 0], [10, 20]], 'each node\'s transform is loaded');
assertEq(drawn.map((d) => d.depth), [depth + 2, depth + 2, depth + 2], 'pushed once by the command, once by the node');
assertEq(__glProbe.modelViewDepth(), depth, 'the stack is back after the pass, also after a throw');
assertEq(__glProbe.modelView(), before);
assertEq(__render.pixel(rt, 3, 3), [0, 255, 0, 255], 'the square of the highest Z is on top');
assertEq(__render.pixel(rt, 10, 10), [0, 0, 0, 255], 'outside the squares');

// Each visit queues one command with that frame's transform.
drawn.length = 0;
a.setPosition(11, 21);
rt.beginWithClear(0, 0, 0, 1);
root.visit();
rt.end();
__test.takeReportedErrors();
assertEq(drawn.map((d) => [d.tag, d.x, d.y]), [['b', 30, 40], ['thrower', 0, 0], ['a', 11, 21]]);

(async function () {
  // A script triangle drawn after the renderer's own batches in the same pass:
// the arrays those left pointing into renderer memory are off for the
// script, which draws from its own buffer.
const prog = glProgram('#version 120\nattribute vec2 p;\nvoid main() { gl_Position = vec4(p, 0.0, 1.0); }\n',
                       '#version 120\nvoid main() { gl_FragColor = vec4(1.0, 1.0, 0.0, 1.0); }\n');
const vbo = gl._createBuffer();
gl._bindBuffer(GLC.ARRAY_BUFFER, vbo);
gl.bufferData(GLC.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1]), GLC.STATIC_DRAW);
gl._bindBuffer(GLC.ARRAY_BUFFER, 0);
const triangle = new cc.GLNode();
triangle.setGlobalZOrder(1);
triangle.draw = function () {
  gl._useProgram(prog);
  gl._bindBuffer(GLC.ARRAY_BUFFER, vbo);
  gl.vertexAttribPointer(0, 2, GLC.FLOAT, 0, 0, 0);
  gl.enableVertexAttribArray(0);
  gl.drawArrays(GLC.TRIANGLES, 0, 3);
  gl.disableVertexAttribArray(0);
  gl._bindBuffer(GLC.ARRAY_BUFFER, 0);
  gl._useProgram(0);
};
const layer = cc.LayerColor.create({ r: 0, g: 0, b: 255, a: 255 }, 16, 16);
const pass = new cc.Node();
pass.addChild(layer);
pass.addChild(triangle);
const rt2 = cc.RenderTexture.create(16, 16);
rt2.beginWithClear(0, 0, 0, 1);
pass.visit();
rt2.end();
assertEq(__test.takeReportedErrors(), [], 'the script draw went through');
assertEq(__render.pixel(rt2, 2, 2), [255, 255, 0, 255], 'the triangle over the layer');
assertEq(__render.pixel(rt2, 13, 13), [0, 0, 255, 255], 'the layer outside the triangle');

// In the director's frames: every frame draws each node once, in Z order.
  root.removeFromParent();
  const scene = new cc.Scene();
  scene.addChild(root);
  director.runWithScene(scene);
  drawn.length = 0;
  b.setGlobalZOrder(9);
  await runFrames(3);
  __test.takeReportedErrors();
  const tags = drawn.map((d) => d.tag);
  assert(tags.length >= 6 && tags.length % 3 === 0, 'frames drew ' + JSON.stringify(tags));
  for (let i = 0; i < tags.length; i += 3) assertEq(tags.slice(i, i + 3), ['thrower', 'a', 'b']);
  assertEq(__glProbe.modelViewDepth(), depth);

  // A node that leaves during the pass (a sibling's draw removes it) still
  // draws this frame and goes afterwards, without touching freed memory.
  drawn.length = 0;
  thrower.tag = 'remover';
  let removed = false;
  thrower.draw = function () {
    drawn.push({ tag: 'remover' });
    if (!removed) b.removeFromParent();  // its last reference
    removed = true;
  };
  await runFrames(2);
  assertEq(drawn.map((d) => d.tag).slice(0, 3), ['remover', 'a', 'b']);
  assertEq(drawn.map((d) => d.tag).slice(3), ['remover', 'a']);
  assertThrows(() => b.getGlobalZOrder(), 'Invalid Native Object', 'the removed node is gone');

  // A node made by create and kept by nobody goes when the pool drains.
  const kept = __test.pairCount();
  cc.GLNode.create();
  new cc.GLNode();
  assertEq(__test.pairCount(), kept + 2);
  await runFrames(1);
  assertEq(__test.pairCount(), kept, 'unowned nodes are destroyed at the end of the frame');
})();
