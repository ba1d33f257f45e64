// cc.PhysicsSprite follows its body (position and rotation after steps, and
// setting them moves the body); cc.PhysicsDebugNode keeps the space it shows.
// Both refuse foreign `this`, wrong counts and handles of the wrong kind.

const V = (x, y) => ({x, y});
// Some cc.Node natives may still be placeholders in this build.
function available(f) {
  try { f(); return true; } catch (e) { if (/not available yet/.test(e.message)) return false; throw e; }
}
const DEG = 180 / Math.PI;

// ---- classes
assertEq(typeof cc.PhysicsSprite, 'function');
assertEq(typeof cc.PhysicsDebugNode, 'function');
assert(Object.getPrototypeOf(cc.PhysicsSprite.prototype) === cc.Sprite.prototype, 'parent is cc.Sprite');
assert(Object.getPrototypeOf(cc.PhysicsDebugNode.prototype) === cc.DrawNode.prototype, 'parent is cc.DrawNode');
const lengths = [
  [cc.PhysicsSprite.prototype, {isDirty: 0, getCPBody: 0, getIgnoreBodyRotation: 0, _setCPBody: 1,
                                setIgnoreBodyRotation: 1, ctor: 0}],
  [cc.PhysicsSprite, {create: 2, createWithSpriteFrame: 1, createWithSpriteFrameName: 1}],
  [cc.PhysicsDebugNode.prototype, {_setSpace: 1, getSpace: 0}],
  [cc.PhysicsDebugNode, {_create: 1}],
];
for (const [owner, table] of lengths)
  for (const name of Object.keys(table)) assertEq(owner[name].length, table[name], name + '.length');

// ---- creators
const fromFile = cc.PhysicsSprite.create('physics/fixtures/ball.png');
assert(fromFile instanceof cc.PhysicsSprite && fromFile instanceof cc.Sprite, 'create(file) makes a physics sprite');
for (const name of Object.getOwnPropertyNames(cc.Sprite.prototype)) {
  if (name === 'constructor' || name === '__nativeObj' || cc.PhysicsSprite.prototype.hasOwnProperty(name)) continue;
  assert(fromFile[name] === cc.Sprite.prototype[name], 'inherits cc.Sprite.prototype.' + name);
}
assertEq(typeof fromFile.getPosition, 'function', 'and the cc.Node methods');
const size = fromFile.getContentSize();
assertEq([size.width, size.height], [16, 8], 'the image size');
const part = cc.PhysicsSprite.create('physics/fixtures/ball.png', cc.rect ? cc.rect(0, 0, 4, 2) : {x: 0, y: 0, width: 4, height: 2});
assertEq(part.getContentSize().width, 4, 'create(file, rect) shows the rectangle');
assertEq(cc.PhysicsSprite.create('physics/fixtures/missing.png'), null, 'a missing image gives null');
assert(cc.PhysicsSprite.create('physics/fixtures/ball.png') !== fromFile, 'each creator call makes a new sprite');
assertThrows(() => cc.PhysicsSprite.create(), 'Invalid number of arguments');
assertThrows(() => cc.PhysicsSprite.create('a', {x: 0, y: 0, width: 1, height: 1}, 3), 'Invalid number of arguments');
assertThrows(() => cc.PhysicsSprite.create('a', 7), 'Error processing arguments');
assertThrows(() => cc.PhysicsSprite.createWithSpriteFrameName('a', 'b'), 'wrong number of arguments: 2, was expecting 1');
assertThrows(() => cc.PhysicsSprite.createWithSpriteFrameName(), 'wrong number of arguments: 0, was expecting 1');
assertEq(cc.PhysicsSprite.createWithSpriteFrameName('no such frame'), null);
assertThrows(() => cc.PhysicsSprite.createWithSpriteFrameName({toString() { throw new Error('boom'); }}), 'boom');
assertThrows(() => cc.PhysicsSprite.createWithSpriteFrame(), 'Invalid Native Object');
assertThrows(() => cc.PhysicsSprite.createWithSpriteFrame({}), 'Invalid Native Object');
assertThrows(() => cc.PhysicsSprite.createWithSpriteFrame(new cc.Node()), 'Invalid Native Object');
const frame = new cc.SpriteFrame();
const fromFrame = cc.PhysicsSprite.createWithSpriteFrame(frame);
assert(fromFrame instanceof cc.PhysicsSprite, 'createWithSpriteFrame');

// ---- construction and script subclasses
let initArgs = null;
cc.PhysicsSprite.prototype._ctor = function (...a) { initArgs = a; };
const plain = new cc.PhysicsSprite(1, 'two');
delete cc.PhysicsSprite.prototype._ctor;
assertEq(initArgs, [1, 'two'], 'the constructor calls _ctor with its arguments');
assertEq(plain.isDirty(), true, 'a physics sprite is always redrawn');
assertEq(plain.getIgnoreBodyRotation(), false);

function Ball(x) { cc.PhysicsSprite.prototype.ctor.call(this); this.x0 = x; }
Ball.prototype = Object.create(cc.PhysicsSprite.prototype);
const sub = new Ball(3);
assertEq(sub.getIgnoreBodyRotation(), false, 'ctor pairs a script subclass with a new sprite');
assert(__test.rootNames()['cocos2d::extension::SpriteFrame'] > 0, 'ctor roots under its name');
assert(__test.rootNames()['cocos2d::extension::PhysicsSprite'] > 0, 'the constructor roots under its name');
assert(__test.rootNames()['CCPhysicsSprite'] > 0, 'the creators root under theirs');
const pairs = __test.pairCount();
cc.PhysicsSprite.prototype.ctor.call(sub);
assertEq(__test.pairCount(), pairs, 'ctor on a paired object makes no second sprite');

// ---- foreign this
for (const name of ['isDirty', 'getCPBody', 'getIgnoreBodyRotation', '_setCPBody', 'setIgnoreBodyRotation']) {
  assertThrows(() => cc.PhysicsSprite.prototype[name].call({}, 1), 'Invalid Native Object');
  assertThrows(() => cc.PhysicsSprite.prototype[name].call(new cc.Sprite(), 1), 'Invalid Native Object');
}
for (const name of ['_setSpace', 'getSpace']) {
  assertThrows(() => cc.PhysicsDebugNode.prototype[name].call(new cc.DrawNode()), 'Invalid Native Object');
  assertThrows(() => cc.PhysicsDebugNode.prototype[name].call(plain), 'Invalid Native Object');
}

// ---- the sprite follows its body
(function () {
  const space = new cp.Space();
  space.setGravity(V(0, -100));
  const body = space.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 8, V(0, 0))));
  space.addShape(new cp.CircleShape(body, 8, V(0, 0)));
  body.setPos(V(100, 200));
  body.setAngle(Math.PI / 2);

  const sprite = cc.PhysicsSprite.create('physics/fixtures/ball.png');
  sprite._setCPBody(body.getHandle());
  assert(sprite.getCPBody() === body, 'getCPBody gives the very cp.Body object');
  const p0 = sprite.getPosition();
  assertEq([p0.x, p0.y], [100, 200], 'position read from the body');
  assertClose(sprite.getRotation(), -90, 1e-4, 'rotation is the body angle, clockwise in degrees');

  body.setAngVel(2);
  for (let step = 1; step <= 30; step++) {
    space.step(1 / 60);
    if (step % 10) continue;
    const bp = body.getPos(), sp = sprite.getPosition();
    assertClose(sp.x, bp.x, 1e-3, 'x after step ' + step);
    assertClose(sp.y, bp.y, 1e-3, 'y after step ' + step);
    assertClose(sprite.getPositionY(), bp.y, 1e-3, 'getPositionY after step ' + step);
    assertClose(sprite.getRotation(), -body.getAngle() * DEG, 1e-3, 'rotation after step ' + step);
  }
  assert(sprite.getPosition().y < 200, 'the sprite fell with its body');

  // setting the sprite moves the body
  if (available(() => sprite.setPosition(V(5, 6)))) {
    assertEq([body.getPos().x, body.getPos().y], [5, 6], 'setPosition writes the body');
  }
  sprite.setPositionX(7);
  sprite.setPositionY(8);
  assertEq([body.getPos().x, body.getPos().y], [7, 8], 'setPositionX/Y write the body');
  sprite.setRotation(45);
  assertClose(body.getAngle(), -Math.PI / 4, 1e-6, 'setRotation writes the body angle');
  // values the library would refuse leave the body alone
  sprite.setPositionX(NaN);
  sprite.setRotation(Infinity);
  assertEq(body.getPos().x, 7);
  assertClose(body.getAngle(), -Math.PI / 4, 1e-6);

  // the sprite's own rotation when the body's is ignored
  sprite.setIgnoreBodyRotation(1);
  assertEq(sprite.getIgnoreBodyRotation(), true, 'truth conversion');
  sprite.setRotation(30);
  assertEq(sprite.getRotation(), 30);
  assertClose(body.getAngle(), -Math.PI / 4, 1e-6, 'ignored rotation does not reach the body');
  space.step(1 / 60);
  assertEq(sprite.getRotation(), 30, 'nor comes from it');
  sprite.setIgnoreBodyRotation(0);
  assertClose(sprite.getRotation(), -body.getAngle() * DEG, 1e-4);

  // wrong arguments
  assertThrows(() => sprite._setCPBody(body), 'Error processing arguments');
  assertThrows(() => sprite._setCPBody('x'), 'Error processing arguments');
  assertThrows(() => sprite._setCPBody(), 'Error processing arguments');
  assertThrows(() => sprite._setCPBody(0), 'Error processing arguments');
  assertThrows(() => sprite._setCPBody(space.getHandle()), 'Error processing arguments');
  assertThrows(() => sprite._setCPBody(2147483647), 'Error processing arguments');
  assert(sprite.getCPBody() === body, 'a refused body changes nothing');

  // the debug node
  const node = cc.PhysicsDebugNode._create(space.getHandle());
  assert(node instanceof cc.PhysicsDebugNode && node instanceof cc.DrawNode);
  assertEq(node.getSpace(), space.getHandle(), 'getSpace gives the handle passed in');
  node.visit();
  assertThrows(() => cc.PhysicsDebugNode._create(), 'Invalid number of arguments');
  assertThrows(() => cc.PhysicsDebugNode._create(1, 2), 'Invalid number of arguments');
  assertThrows(() => cc.PhysicsDebugNode._create(body.getHandle()), 'Error processing arguments');
  assertThrows(() => cc.PhysicsDebugNode._create(space), 'Error processing arguments');
  assertThrows(() => node.getSpace(1), 'Invalid number of arguments');
  assertThrows(() => node._setSpace(), 'Invalid number of arguments');
  assertThrows(() => node._setSpace(-1), 'Error processing arguments');
  const empty = new cc.PhysicsDebugNode();
  assertEq(empty.getSpace(), 0, 'a new node shows no space');
  empty.visit();
  empty._setSpace(space.getHandle());
  assertEq(empty.getSpace(), space.getHandle());
  empty.visit();
})();

// ---- a body or space that dies is let go of
(function () {
  const h = cp.bodyNew(1, 1);
  cp.bodySetPos(h, V(11, 12));
  const sprite = new cc.PhysicsSprite();
  sprite._setCPBody(h);
  assertEq(sprite.getPosition().x, 11);
  cp.bodyFree(h);
  const p = sprite.getPosition();
  assertEq([p.x, p.y], [11, 12], 'a sprite whose body was freed keeps where it was');
  const none = sprite.getCPBody();
  assert(none instanceof cp.Body && none.getHandle() === 0, 'and has no body (a cp.Body around null)');
  assertThrows(() => none.getPos(), 'Invalid private object');
  sprite.setPositionX(3);
  assertEq(sprite.getPositionX(), 3, 'and moves as a plain sprite');

  const s = cp.spaceNew();
  const node = cc.PhysicsDebugNode._create(s);
  cp.spaceFree(s);
  assertEq(node.getSpace(), 0, 'a node whose space was freed shows none');
  node.visit();

  const destroyed = cp.spaceNew();
  const node2 = cc.PhysicsDebugNode._create(destroyed);
  cp.spaceDestroy(destroyed);
  node2.visit();  // a destroyed space is not walked
  cp.spaceFree(destroyed);
  assertEq(node2.getSpace(), 0);

  // a body owned by a script object that the collector takes
  const held = new cc.PhysicsSprite();
  (function () {
    const b = new cp.Body(1, 1);
    b.setPos(V(21, 22));
    held._setCPBody(b.getHandle());
  })();
  held.retain();
  for (let i = 0; i < 3; i++) __test.gc();
  const q = held.getPosition();
  assertEq([q.x, q.y], [21, 22], 'the collected body was let go of before it was freed');
  assertEq(held.getCPBody().getHandle(), 0, 'the body was collected');
  held.release();
})();
