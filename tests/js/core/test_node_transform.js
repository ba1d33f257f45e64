// Transforms, geometry, colour and opacity through the generated natives.
function close(a, b, what) {
  for (const k of Object.keys(b)) assertClose(a[k], b[k], 1e-4);
}
const n = new cc.Node();
n.setPositionX(10);
n.setPositionY(20);
assertEq(n.getPosition(), { x: 10, y: 20 });
assertEq([n.getPositionX(), n.getPositionY()], [10, 20]);
n.setScale(2);
assertEq([n.getScale(), n.getScaleX(), n.getScaleY(), n.getScaleZ()], [2, 2, 2, 2]);
close(n.getNodeToParentTransform(), { a: 2, b: 0, c: 0, d: 2, tx: 10, ty: 20 });
close(n.getNodeToParentAffineTransform(), { a: 2, b: 0, c: 0, d: 2, tx: 10, ty: 20 });
close(n.convertToWorldSpace({ x: 1, y: 1 }), { x: 12, y: 22 });
close(n.convertToNodeSpace({ x: 12, y: 22 }), { x: 1, y: 1 });
close(n.getParentToNodeTransform(), { a: 0.5, d: 0.5, tx: -5, ty: -10 });
n.setScale(2, 3);
assertEq([n.getScaleX(), n.getScaleY()], [2, 3]);
n.setScaleX(1); n.setScaleY(1); n.setScaleZ(4);
assertEq(n.getScaleZ(), 4);

// Clockwise rotation: the X axis turns towards -Y.
n.setRotation(90);
assertEq(n.getRotation(), 90);
close(n.convertToWorldSpace({ x: 1, y: 0 }), { x: 10, y: 19 });
n.setRotationX(30);
assertEq([n.getRotationX(), n.getRotationY()], [30, 90]);
n.setRotation3D({ x: 1, y: 2, z: 3 });
assertEq(n.getRotation3D(), { x: 1, y: 2, z: 3 });
n.setRotation(0);
assertEq(n.getRotation3D(), { x: 1, y: 2, z: 0 }, 'setRotation turns in the plane only');
n.setRotation3D({ x: 0, y: 0, z: 0 });  // the turns about X and Y are in the transform too
n.setSkewX(10); n.setSkewY(20);
assertEq([n.getSkewX(), n.getSkewY()], [10, 20]);
n.setSkewX(0); n.setSkewY(0);

// Nesting: world transforms compose with the parent's.
const parent = new cc.Node();
parent.setPositionX(100);
parent.addChild(n);
close(n.convertToWorldSpace({ x: 0, y: 0 }), { x: 110, y: 20 });
close(n.getNodeToWorldTransform(), { tx: 110, ty: 20 });
close(n.getWorldToNodeAffineTransform(), { tx: -110, ty: -20 });
close(n.convertToNodeSpaceAR({ x: 110, y: 20 }), { x: 0, y: 0 });
close(n.convertToWorldSpaceAR({ x: 0, y: 0 }), { x: 110, y: 20 });
assertEq(n.getAnchorPoint(), { x: 0, y: 0 });
assertEq(n.getAnchorPointInPoints(), { x: 0, y: 0 });
assertEq(n.getContentSize(), { width: 0, height: 0 });
close(n.getBoundingBox(), { x: 10, y: 20, width: 0, height: 0 });

// A set transform is read back until a property changes.
const m = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1];
n.setNodeToParentTransform(m);
close(n.getNodeToParentTransform(), { a: 1, d: 1, tx: 5, ty: 6 });
n.setPositionX(7);
close(n.getNodeToParentTransform(), { tx: 7, ty: 20 });
n.setAdditionalTransform({ a: 1, b: 0, c: 0, d: 1, tx: 1, ty: 0 });
close(n.getNodeToParentTransform(), { tx: 8, ty: 20 });

// Positions in three dimensions and normalized ones.
n.setVertexZ(5);
assertEq([n.getVertexZ(), n.getPosition3D().z], [5, 5]);
n.setPosition3D({ x: 1, y: 2, z: 3 });
assertEq(n.getPosition3D(), { x: 1, y: 2, z: 3 });
n.setNormalizedPosition({ x: 0.5, y: 0.25 });
assertEq(n.getNormalizedPosition(), { x: 0.5, y: 0.25 });
const scene = cc.Scene.createWithSize({ width: 200, height: 100 });
const inScene = new cc.Node();
scene.addChild(inScene);
inScene.setNormalizedPosition({ x: 0.5, y: 0.25 });
assertEq(inScene.getPosition(), { x: 100, y: 25 });
n.ignoreAnchorPointForPosition(true);
assertEq(n.isIgnoreAnchorPointForPosition(), true);

// Touches convert through the window (view y grows downwards).
const touch = new cc.Touch();
inScene.setPositionX(0); inScene.setPositionY(0);
const p = inScene.convertTouchToNodeSpace(touch);
assertEq(typeof p.x, 'number');
assertThrows(() => inScene.convertTouchToNodeSpace(new cc.Node()), 'js_cocos2dx_Node_convertTouchToNodeSpace : Error processing arguments');

// Drawing order, visibility, camera mask.
n.setGlobalZOrder(2.5);
assertEq(n.getGlobalZOrder(), 2.5);
n.setVisible(false);
assertEq(n.isVisible(), false);
n.setCameraMask(4);
assertEq(n.getCameraMask(), 4);
const kid = new cc.Node();
n.addChild(kid);
n.setCameraMask(8);
assertEq(kid.getCameraMask(), 8, 'one argument applies the mask to the children');
n.setCameraMask(16, false);
assertEq([n.getCameraMask(), kid.getCameraMask()], [16, 8]);

// Opacity and colour, with and without cascading.
assertEq([n.getOpacity(), n.getDisplayedOpacity()], [255, 255]);
assertEq(n.getColor(), { r: 255, g: 255, b: 255 });
n.setOpacity(128);
assertEq(kid.getDisplayedOpacity(), 255, 'no cascading by default');
n.setCascadeOpacityEnabled(true);
assertEq(n.isCascadeOpacityEnabled(), true);
assertEq(kid.getDisplayedOpacity(), 128);
kid.setOpacity(128);
assertEq([kid.getOpacity(), kid.getDisplayedOpacity()], [128, 64]);
n.setCascadeOpacityEnabled(false);
assertEq(kid.getDisplayedOpacity(), 128);
n.setCascadeColorEnabled(true);
assertEq(n.isCascadeColorEnabled(), true);
n.updateDisplayedColor({ r: 255, g: 0, b: 128 });
assertEq(n.getDisplayedColor(), { r: 255, g: 0, b: 128 });
assertEq(kid.getDisplayedColor(), { r: 255, g: 0, b: 128 });
assertEq(n.getColor(), { r: 255, g: 255, b: 255 }, 'the real colour stays');
n.updateDisplayedOpacity(100);
assertEq(n.getDisplayedOpacity(), 50);
n.setOpacityModifyRGB(true);
assertEq(n.isOpacityModifyRGB(), true);

// Shader program and physics: none by default; no script object stands for them.
assertEq(n.getShaderProgram(), null);
assertEq(n.getGLProgramState(), null);
assertEq(n.getPhysicsBody(), null);
assertThrows(() => n.setShaderProgram(null), 'js_cocos2dx_Node_setGLProgram : Error processing arguments');
assertThrows(() => n.setGLProgramState(5), 'js_cocos2dx_Node_setGLProgramState : Error processing arguments');
assertThrows(() => n.setShaderProgram({}), 'Invalid Native Object');
assertThrows(() => n.setPhysicsBody(new cc.Node()), 'js_cocos2dx_Node_setPhysicsBody : Error processing arguments');
n.removeFromPhysicsWorld();
n.updatePhysicsBodyTransform(m, 0, 1, 1);
n.updateTransformFromPhysics(m, 0);
n.updateTransform();
n.update(0.5);

// Point, size and rectangle results are new objects every time, with their
// own values, whatever was done to an earlier one or the collector moved.
{
  const n = new cc.Node();
  n.setPosition(3, 4);
  const first = n.getPosition();
  first.x = 99;
  first.extra = 1;
  __test.gc();
  const second = n.getPosition();
  assert(first !== second, 'a new object per call');
  assertEq(second, { x: 3, y: 4 });
  assertEq(Object.keys(second), ['x', 'y']);
  n.setContentSize(5, 6);
  assertEq([n.getContentSize(), n.getBoundingBox()],
           [{ width: 5, height: 6 }, { x: 3 - 5 * n.getAnchorPoint().x, y: 4 - 6 * n.getAnchorPoint().y, width: 5, height: 6 }]);
  const many = [];
  for (let i = 0; i < 1000; ++i) { n.setPosition(i, -i); many.push(n.getPosition()); }
  __test.gc();
  assert(many.every((p, i) => p.x === i && p.y === -i), 'each result kept its values across a compacting collection');
}
