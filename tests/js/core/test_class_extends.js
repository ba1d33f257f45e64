// `class Sub extends <bound class>`: `super()` makes the object with Sub's
// prototype (new.target), paired with a native of the bound class, and the
// object's "_ctor" still runs; the older ctor/Object.create subclassing
// keeps working beside it.
const CLASSES = [
  ['cc.Node', () => cc.Node, 'getChildrenCount'],
  ['cc.Sprite', () => cc.Sprite, 'getTextureRect'],
  ['cc.Layer', () => cc.Layer, 'getChildrenCount'],
  ['cc.Scene', () => cc.Scene, 'getChildrenCount'],
  ['ccui.Widget', () => ccui.Widget, 'isEnabled'],
  ['ccui.Button', () => ccui.Button, 'getTitleText'],
  ['ccs.Armature', () => ccs.Armature, 'getAnimation'],
  ['cc.PhysicsSprite', () => cc.PhysicsSprite, 'getCPBody'],
];

for (const [name, get, method] of CLASSES) {
  const Base = get();
  let initialised = 0;
  class Sub extends Base {
    constructor(...args) {
      super(...args);
      this.extra = 7;
    }
    _ctor() { initialised++; }
    twice(n) { return 2 * n; }
  }
  const obj = new Sub();
  assert(obj instanceof Sub, name + ': an object of the subclass');
  assert(obj instanceof Base, name + ': and of the bound class');
  assert(Object.getPrototypeOf(obj) === Sub.prototype, name + ': its prototype is the subclass\'s');
  assertEq(obj.extra, 7, name + ': the subclass constructor ran on it');
  assertEq(obj.twice(4), 8, name + ': subclass methods');
  assertEq(initialised, 1, name + ': "_ctor" ran once');
  obj[method]();                                  // a bound method finds its native
  // Paired: the engine hands back the same object.
  const parent = new cc.Node();
  parent.addChild(obj);
  assert(parent.getChildren()[0] === obj, name + ': the engine gives back the subclass object');
  // A subclass of the subclass.
  class SubSub extends Sub {}
  const deeper = new SubSub();
  assert(deeper instanceof SubSub && deeper instanceof Sub, name + ': two levels down');
  assertEq(initialised, 2);
}

// The bound class's own objects are unchanged.
assert(Object.getPrototypeOf(new cc.Node()) === cc.Node.prototype);
// A new.target whose prototype is not an object leaves the class's own.
function Odd() {}
Odd.prototype = 5;
const odd = Reflect.construct(cc.Node, [], Odd);
assert(Object.getPrototypeOf(odd) === cc.Node.prototype, 'a non-object prototype falls back');
// A throwing prototype getter ends the construction with its error.
const hostile = new Proxy(function () {}, {
  get(t, k) { if (k === 'prototype') { throw new Error('no prototype here'); } return t[k]; },
});
assertThrows(() => Reflect.construct(cc.Sprite, [], hostile), 'no prototype here');
// A prototype getter that destroys what it can reach along the way.
const victim = new cc.Node();
victim.retain();
const destructive = new Proxy(function () {}, {
  get(t, k) {
    if (k === 'prototype') { victim.release(); __test.gc(); return cc.Layer.prototype; }
    return t[k];
  },
});
const made = Reflect.construct(cc.Node, [], destructive);
assert(Object.getPrototypeOf(made) === cc.Layer.prototype);
made.getChildrenCount();

// The older way: ctor on an object made by Object.create.
const Old = function () { cc.Node.prototype.ctor.call(this); };
Old.prototype = Object.create(cc.Node.prototype);
const old = new Old();
assert(old instanceof Old && old.getChildrenCount() === 0, 'ctor subclassing still works');
