// The script object of a native object: one per native, of the class of its
// dynamic type, null when no class is registered; script-side construction
// through "ctor" and "_ctor"; the pair goes when the native is destroyed.
const scene = cc.Scene.create();
const kids = scene.getChildren();
assertEq(kids.length, 1);
assert(kids[0] instanceof cc.Camera, 'the default camera, handed out as a node, is a cc.Camera');
assert(scene.getDefaultCamera() === kids[0], 'the same object on every call');
assert(scene.getChildren()[0] === kids[0]);
assert(kids[0].getScene() === scene);
assertEq(scene.getPhysicsWorld(), null, 'no script class serves a physics world');
assertEq(cc.Scene.createWithPhysics().getPhysicsWorld(), null);

// Unnamed roots for objects handed out, named ones for constructed objects.
const unnamed = __test.rootNames()[''] || 0;
const cams = cc.Scene.create().getChildren();
assertEq(__test.rootNames()[''], unnamed + 2, 'the scene and its camera');
const named = __test.rootNames()['cocos2d::Node'] || 0;
const n = new cc.Node();
assertEq(__test.rootNames()['cocos2d::Node'], named + 1);
// Objects survive a compacting collection and keep their identity.
n.addChild(new cc.Node(), 0, 42);
const child = n.getChildByTag(42);
__test.gc();
assert(n.getChildByTag(42) === child);
assertEq(child.getTag(), 42);

// "ctor" through a script subclass: pairs `this`, calls "_ctor" with every argument.
function Sub() { this.ctor.apply(this, arguments); }
Sub.prototype = Object.create(cc.Node.prototype);
Sub.prototype._ctor = function () { this.got = Array.prototype.slice.call(arguments); };
const pairs = __test.pairCount();
const s = new Sub(1, 'two', null);
assertEq(s.got, [1, 'two', null]);
assertEq(__test.pairCount(), pairs + 1);
assertEq(s.getTag(), -1);
n.addChild(s);
assert(n.getChildren().indexOf(s) >= 0, 'the paired object itself comes back, subclass and all');
assert(s.getParent() === n);
// Again on a paired object: no second native, "_ctor" runs again.
s.ctor(3);
assertEq(s.got, [3]);
assertEq(__test.pairCount(), pairs + 1);
assertEq(s.ctor(), undefined);
// Without "_ctor", or with "_ctor" undefined, the object is paired all the same.
const bare = Object.create(cc.Node.prototype);
assertEq(bare.ctor(), undefined);
assertEq(bare.getTag(), -1);
const undef = Object.create(Sub.prototype);
undef._ctor = undefined;
undef.ctor(1);
assertEq(undef.got, undefined);
assertEq(undef.getTag(), -1);
// The class made is the script object's own (the nearest registered class on
// its prototype chain that can be made), whichever class's "ctor" it inherits,
// rooted under its engine name.
const roots = __test.rootNames();
const made1 = [
  [cc.NodeRGBA, 'cocos2d::__NodeRGBA'],          // its own "ctor"
  [cc.TransitionFade, 'cocos2d::TransitionFade'], // inherits TransitionScene's
  [cc.ParticleSystem, 'cocos2d::ParticleSystemQuad'], // the quad class has the script name
  [cc.LabelTTF, 'cocos2d::LabelTTF'],
];
for (const [C] of made1) Object.create(C.prototype).ctor();
function FadeSub() { this.ctor(); }
FadeSub.prototype = Object.create(cc.TransitionFade.prototype);
new FadeSub();
const after = __test.rootNames();
for (const [C, name] of made1)
  assertEq(after[name], (roots[name] || 0) + (C === cc.TransitionFade ? 2 : 1), name);
assertEq(after['cocos2d::TransitionScene'] || 0, roots['cocos2d::TransitionScene'] || 0, 'no plain transition made');
// Called on an object that is not of its class, a "ctor" makes its own class.
const foreign = {};
cc.Node.prototype.ctor.call(foreign);
assertEq(__test.rootNames()['cocos2d::Node'], (after['cocos2d::Node'] || 0) + 1);
// A failing "_ctor" is reported; the object is made all the same.
__test.takeReportedErrors();
const Bad = function () { this.ctor(); };
Bad.prototype = Object.create(cc.Node.prototype);
Bad.prototype._ctor = function () { throw new Error('in _ctor'); };
const bad = new Bad();
assertEq(bad.getTag(), -1);
assertEq(__test.takeReportedErrors().length, 1);
// The default constructor passes its arguments to "_ctor" only.
cc.Node.prototype._ctor = function (a, b) { this.args = [a, b, this instanceof cc.Node]; return 7; };
const made = new cc.Node(1, 2);
delete cc.Node.prototype._ctor;
assertEq(made.args, [1, 2, true]);
assert(made instanceof cc.Node);

// A primitive `this` for "ctor" is boxed.
assertEq(cc.Node.prototype.ctor.call(5), undefined);

// Native objects that nothing keeps go with the frame; their pairs and roots go with them.
(async function () {
  // A scene the director holds keeps its tree alive.
  const director = cc.Director.getInstance();
  let host = director.getRunningScene();
  if (!host) {
    host = cc.Scene.create();
    director.runWithScene(host);
  }
  const before = __test.pairCount();
  const lonely = new cc.Node();
  const kept = new cc.Node();
  host.addChild(kept);
  assertEq(__test.pairCount(), before + 2);
  const unrooted = __test.rootNames()['cocos2d::Node'];
  await runFrames(1);
  assert(__test.pairCount() <= before + 1, 'the lonely node and its pair are gone');
  assert(__test.rootNames()['cocos2d::Node'] < unrooted, 'and its root');
  assertThrows(() => lonely.getTag(), 'js_cocos2dx_Node_getTag : Invalid Native Object');
  assertEq(kept.getTag(), -1);
  // A new native at a reused address gets a new script object.
  const fresh = new cc.Node();
  assert(fresh !== lonely);
  assertEq(fresh.getTag(), -1);
})().catch((e) => __test.fail(String(e && e.stack || e)));
