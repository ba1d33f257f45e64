// The draw node keeps every primitive it is given (as the outline or area a
// renderer draws), the clipping node its stencil, threshold and inversion,
// the camera its projection and view, the atlas node its texture and quads;
// and the natives whose overloads or argument kinds tell them apart.
const red = { r: 255, g: 0, b: 0, a: 255 }, half = { r: 0, g: 0, b: 255, a: 127.5 };
const P = (x, y) => ({ x, y });
const dn = cc.DrawNode.create();
assert(dn instanceof cc.DrawNode && new cc.DrawNode() instanceof cc.Node);
const close = (a, b) => Math.abs(a - b) < 1e-4;
const RED = { r: 1, g: 0, b: 0, a: 1 }, HALF = { r: 0, g: 0, b: 1, a: 0.5 };

// [call, kind, vertices (or a count), colour, filled, size]
const cases = [
  [() => dn.drawDot(P(1, 2), 5, red), 'dot', [P(1, 2)], RED, true, 5],
  [() => dn.drawPoint(P(3, 4), 2, half), 'point', [P(3, 4)], HALF, false, 2],
  [() => dn.drawLine(P(0, 0), P(10, 0), red), 'line', [P(0, 0), P(10, 0)], RED, false, 1],
  [() => dn.drawRect(P(0, 0), P(2, 3), red), 'polygon', [P(0, 0), P(2, 0), P(2, 3), P(0, 3)], RED, false, 1],
  [() => dn.drawRect(P(0, 0), P(1, 0), P(1, 1), P(0, 2), half), 'polygon', [P(0, 0), P(1, 0), P(1, 1), P(0, 2)], HALF, false, 1],
  [() => dn.drawSolidRect(P(1, 1), P(2, 2), half), 'polygon', [P(1, 1), P(2, 1), P(2, 2), P(1, 2)], HALF, true, 0],
  [() => dn.drawSegment(P(0, 0), P(5, 5), 2, red), 'segment', [P(0, 0), P(5, 5)], RED, true, 2],
  [() => dn.drawTriangle(P(0, 0), P(1, 0), P(0, 1), red), 'polygon', [P(0, 0), P(1, 0), P(0, 1)], RED, true, 0],
  [() => dn.drawCircle(P(0, 0), 2, 0, 4, false, red), 'polygon', [P(2, 0), P(0, 2), P(-2, 0), P(0, -2)], RED, false, 1],
  [() => dn.drawCircle(P(0, 0), 2, 0, 4, true, 2, 1, red), 'polygon', [P(4, 0), P(0, 2), P(-4, 0), P(0, -2), P(0, 0)], RED, false, 1],
  [() => dn.drawSolidCircle(P(1, 1), 1, 0, 4, half), 'polygon', [P(2, 1), P(1, 2), P(0, 1), P(1, 0)], HALF, true, 0],
  [() => dn.drawSolidCircle(P(0, 0), 1, 0, 3, 1, 3, half), 'polygon', 3, HALF, true, 0],
  [() => dn.drawQuadBezier(P(0, 0), P(1, 2), P(2, 0), 2, red), 'line', [P(0, 0), P(1, 1), P(2, 0)], RED, false, 1],
  [() => dn.drawCubicBezier(P(0, 0), P(0, 1), P(1, 1), P(1, 0), 4, red), 'line', 5, RED, false, 1],
];
let expected = 0;
for (const [call, kind, vertices, color, filled, size] of cases) {
  assertEq(call(), undefined);
  const all = __draw.primitives(dn);
  assertEq(all.length, ++expected, 'one more primitive: ' + call);
  const p = all[all.length - 1];
  assertEq(p.kind, kind, String(call));
  assertEq(p.filled, filled, String(call));
  assertClose(p.size, size, 1e-6);
  for (const k of ['r', 'g', 'b', 'a']) assert(close(p.color[k], color[k]), call + ' colour ' + k);
  if (typeof vertices === 'number') {
    assertEq(p.vertices.length, vertices, String(call));
  } else {
    assertEq(p.vertices.length, vertices.length, String(call));
    vertices.forEach((v, i) => assert(close(p.vertices[i].x, v.x) && close(p.vertices[i].y, v.y),
                                      call + ' vertex ' + i + ': ' + JSON.stringify(p.vertices[i])));
  }
}
// The hand-written drawPoly adds to the same list; clear empties it.
dn.drawPoly([P(0, 0), P(1, 0), P(1, 1)], half, 3, red);
const poly = __draw.primitives(dn).pop();
assertEq([poly.kind, poly.vertices.length, poly.size, poly.filled], ['polygon', 3, 3, true]);
dn.clear();
assertEq(__draw.primitives(dn), []);
// A huge segment count is capped, not allocated.
dn.drawCircle(P(0, 0), 1, 0, 4294967295, false, red);
assert(__draw.primitives(dn)[0].vertices.length <= 4096);
dn.clear();

// Telling rows: counts pick the overload; a failed conversion ends an
// overloaded native with the short count message.
const DN = 'js_cocos2dx_DrawNode_';
const refused = [
  [() => dn.drawCircle(P(0, 0), 1, 0, 8, false, red, 1), DN + 'drawCircle : wrong number of arguments'],
  [() => dn.drawCircle(P(0, 0), 1, 0, 8, false, 5), DN + 'drawCircle : wrong number of arguments'],
  [() => dn.drawRect(P(0, 0), P(1, 1)), DN + 'drawRect : wrong number of arguments'],
  [() => dn.drawRect(P(0, 0), 5, red), DN + 'drawRect : wrong number of arguments'],
  [() => dn.drawSolidCircle(P(0, 0), 1, 0, 8, 1, red), DN + 'drawSolidCircle : wrong number of arguments'],
  [() => dn.drawDot(P(0, 0), 5, 7), DN + 'drawDot : Error processing arguments'],
  [() => dn.drawDot(P(0, 0), 5), DN + 'drawDot : wrong number of arguments: 2, was expecting 3'],
  [() => dn.drawSolidPoly([P(0, 0)], 1, red), 'Invalid Native Object'],
  [() => dn.drawSolidPoly(5, 1, red), DN + 'drawSolidPoly : Error processing arguments'],
  [() => dn.drawSolidPoly(new cc.Node(), 1, red), DN + 'drawSolidPoly : Error processing arguments'],
  [() => dn.drawPoints([P(0, 0)], 1, red), 'Invalid Native Object'],
  [() => dn.drawPoints(5, 1, red), DN + 'drawPoints : wrong number of arguments'],
  [() => dn.drawPoints(5, 1, 2, red), DN + 'drawPoints : wrong number of arguments'],
  [() => dn.drawCardinalSpline([P(0, 0)], 0.5, 8, red), 'Invalid Native Object'],
  [() => dn.drawCardinalSpline(1, 0.5, 8, red), DN + 'drawCardinalSpline : Error processing arguments'],
  [() => dn.drawCatmullRom([P(0, 0)], 8, red), 'Invalid Native Object'],
  [() => dn.drawCatmullRom(null, 8, red), DN + 'drawCatmullRom : Error processing arguments'],
  [() => cc.DrawNode.create(1), DN + 'create : wrong number of arguments'],
  [() => cc.DrawNode.prototype.drawDot.call(new cc.Node(), P(0, 0), 1, red), DN + 'drawDot : Invalid Native Object'],
];
for (const [call, message] of refused) assertThrows(call, message);
assertEq(__draw.primitives(dn), [], 'nothing drawn by a refused call');
dn.setBlendFunc({ src: 1, dst: 0x0303 });
assertEq(dn.getBlendFunc(), { src: 1, dst: 0x0303 });
assertEq(dn.init(), true);
assertEq(dn.onDraw(new Array(16).fill(0), 0), undefined);

// --- cc.ClippingNode
const CN = 'js_cocos2dx_ClippingNode_';
const bare = cc.ClippingNode.create();
assertEq([bare.getStencil(), bare.getAlphaThreshold(), bare.isInverted(), bare.hasContent()], [null, 1, false, false]);
const stencil = new cc.Node();
const clip = cc.ClippingNode.create(stencil);
assert(clip.getStencil() === stencil);
clip.addChild(new cc.Node());
assertEq(clip.hasContent(), true);
clip.setAlphaThreshold(0.25);
clip.setInverted(1);
assertEq([clip.getAlphaThreshold(), clip.isInverted()], [0.25, true]);
assertEq(clip.init(), true);
assertEq(clip.getStencil(), null);
assertEq(clip.init(stencil), true);
assert(clip.getStencil() === stencil);
assertThrows(() => clip.setStencil(null), CN + 'setStencil : Error processing arguments');  // null is no node
assertThrows(() => clip.setStencil(5), CN + 'setStencil : Error processing arguments');
assertThrows(() => cc.ClippingNode.create(5), CN + 'create : wrong number of arguments');
assertThrows(() => cc.ClippingNode.create({}), 'Invalid Native Object');
assertThrows(() => cc.ClippingNode.create(stencil, 1), CN + 'create : wrong number of arguments');
assertThrows(() => clip.init('x'), CN + 'init : wrong number of arguments');
// The stencil is held by the clipping node.
(function () {
  const s = new cc.Node();
  s.setTag(77);
  const c = cc.ClippingNode.create(s);
  c.retain();
  this.heldClip = c;
})();
__test.gc();

(async function () {
  await runFrames(2);
  assertEq(heldClip.getStencil().getTag(), 77, 'stencil alive after the frame');
  heldClip.release();

  // --- cc.Camera
  const CA = 'js_cocos2dx_Camera_';
  const persp = cc.Camera.createPerspective(60, 2, 1, 100);
  assertEq(persp.getType(), 1);
  const pm = persp.getProjectionMatrix();
  assertEq(Object.keys(pm).sort(), ['a', 'b', 'c', 'd', 'tx', 'ty']);
  assertClose(pm.a, 1 / Math.tan(Math.PI / 6) / 2, 1e-5);
  assertClose(pm.d, 1 / Math.tan(Math.PI / 6), 1e-5);
  const ortho = cc.Camera.createOrthographic(200, 100, 1, 10);
  assertEq(ortho.getType(), 2);
  assertClose(ortho.getProjectionMatrix().a, 0.01, 1e-7);
  assertClose(ortho.getProjectionMatrix().d, 0.02, 1e-7);
  assertEq(ortho.initPerspective(45, 1, 1, 10), true);
  assertEq(ortho.getType(), 1);
  ortho.setCameraFlag(4);
  assertEq(ortho.getCameraFlag(), 4);
  // The view is the inverse of the camera's own placement.
  const cam = cc.Camera.create();
  cam.setPosition3D({ x: 10, y: 20, z: 30 });
  cam.setRotation3D({ x: 0, y: 0, z: 0 });
  const view = cam.getViewMatrix();
  assertEq([view.a, view.d, view.tx, view.ty], [1, 1, -10, -20]);
  assertClose(cam.getDepthInView(new Array(16).fill(0).map((_, i) => (i % 5 === 0 ? 1 : 0))), 30, 1e-4);
  assertEq(cam.lookAt({ x: 10, y: 20, z: 0 }), undefined);
  assertEq(cam.lookAt({ x: 10, y: 20, z: 0 }, { x: 0, y: 1, z: 0 }), undefined);
  assertThrows(() => cam.lookAt(5), CA + 'lookAt : Error processing arguments');
  assertThrows(() => cam.lookAt(), CA + 'lookAt : wrong number of arguments: 0, was expecting 1');
  assertThrows(() => cam.isVisibleInFrustum({ _min: {}, _max: {} }), 'Invalid Native Object');
  assertThrows(() => cam.isVisibleInFrustum(5), CA + 'isVisibleInFrustum : Error processing arguments');
  assertThrows(() => cc.Camera.createPerspective(1, 2, 3), CA + 'createPerspective : wrong number of arguments');
  assertThrows(() => cam.getProjectionMatrix(1), CA + 'getProjectionMatrix : wrong number of arguments: 1, was expecting 0');
  const before = cam.getProjectionMatrix();
  cam.setAdditionalProjection([2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]);
  assertClose(cam.getProjectionMatrix().a, before.a * 2, 1e-5);
  assertThrows(() => cam.setAdditionalProjection([1, 2, 3]), 'array length error');
  assertEq(cc.Camera.getVisitingCamera(), null);
  assertEq(cam.initDefault(), true);
  cam.setScene(cc.Scene.create());
  assert(cc.Camera.getDefaultCamera() === null || cc.Camera.getDefaultCamera() instanceof cc.Camera);

  // --- cc.AtlasNode
  const AN = 'js_cocos2dx_AtlasNode_';
  __test.writeFile('tiles.png', 'not decoded');
  const atlas = cc.AtlasNode.create('tiles.png', 8, 16, 10);
  assert(atlas instanceof cc.AtlasNode);
  assertEq(atlas.getQuadsToDraw(), 10);
  assert(atlas.getTexture() instanceof cc.Texture2D);
  assertEq(atlas.getTextureAtlas(), null, 'the atlas has no script class');
  atlas.setQuadsToDraw(3);
  assertEq(atlas.getQuadsToDraw(), 3);
  atlas.setBlendFunc({ src: 0x0302, dst: 0x0303 });
  assertEq(atlas.getBlendFunc(), { src: 0x0302, dst: 0x0303 });
  assertEq(cc.AtlasNode.create('missing.png', 8, 8, 1), null);
  assertEq(new cc.AtlasNode().initWithTileFile('missing.png', 8, 8, 1), false);
  assertEq(new cc.AtlasNode().initWithTexture(atlas.getTexture(), 4, 4, 2), true);
  assertThrows(() => atlas.setTextureAtlas({}), 'Invalid Native Object');
  assertThrows(() => atlas.setTextureAtlas(5), AN + 'setTextureAtlas : Error processing arguments');
  assertThrows(() => atlas.setTextureAtlas(new cc.Node()), AN + 'setTextureAtlas : Error processing arguments');
  assertThrows(() => cc.AtlasNode.create('t', 1, 1), AN + 'create : wrong number of arguments');
  assertEq(atlas.updateAtlasValues(), undefined);
})();
