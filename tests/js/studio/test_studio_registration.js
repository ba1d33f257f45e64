// The studio classes on `ccs`: all forty in place with their parent chains,
// the refused, subclass-only and script-constructed classes, the renamed
// action manager singleton, inherited methods through the frame chain, and
// the generated pattern's messages on studio natives.
const CLASSES = [
  // [name, parent prototype, constructible with new]
  ['Frame', null, false], ['ScaleFrame', 'Frame', true], ['ProcessBase', null, true], ['Tween', 'ProcessBase', true],
  ['ComAudio', cc.Component, true], ['ActionTimeline', cc.Action, true], ['InnerActionFrame', 'Frame', true],
  ['ActionTimelineData', null, true], ['MovementData', null, true], ['ArmatureDataManager', null, false],
  ['ColorFrame', 'Frame', true], ['ZOrderFrame', 'Frame', true], ['Timeline', null, true], ['ColliderBody', null, false],
  ['InputDelegate', null, false], ['ComController', cc.Component, true], ['DecorativeDisplay', null, false],
  ['SkewFrame', 'Frame', true], ['RotationSkewFrame', 'SkewFrame', true], ['ColliderFilter', null, false],
  ['VisibleFrame', 'Frame', true], ['PositionFrame', 'Frame', true], ['RotationFrame', 'Frame', true],
  ['ColliderDetector', null, false], ['BatchNode', cc.Node, false], ['ActionObject', null, true],
  ['AnimationData', null, true], ['EventFrame', 'Frame', true], ['ComRender', cc.Component, true],
  ['DisplayManager', null, true], ['ArmatureAnimation', 'ProcessBase', true], ['Armature', cc.Node, true],
  ['ActionManager', null, false], ['Bone', cc.Node, true], ['ComAttribute', cc.Component, true],
  ['AlphaFrame', 'Frame', true], ['Skin', cc.Sprite, true], ['AnchorPointFrame', 'Frame', true],
  ['TextureFrame', 'Frame', true], ['BaseData', null, true],
];
assertEq(CLASSES.length, 40);
for (const [name, parent, constructible] of CLASSES) {
  const C = ccs[name];
  assert(typeof C === 'function', 'ccs.' + name + ' exists');
  const expected = parent === null ? Object.prototype : typeof parent === 'string' ? ccs[parent].prototype : parent.prototype;
  assert(Object.getPrototypeOf(C.prototype) === expected, 'parent of ccs.' + name);
  assertEq(C.prototype.__nativeObj, true, '__nativeObj of ' + name);
  if (constructible) {
    const o = new C();
    assert(o instanceof C, 'new ccs.' + name);
  } else if (name !== 'Frame') {
    assertThrows(() => new C());
  }
}
assertEq(typeof ccs.ActionManagerEx, 'undefined', 'the manager keeps its script name');

// Singletons: the same script object on every call.
const am = ccs.ActionManager.getInstance();
assert(am instanceof ccs.ActionManager);
assert(am === ccs.ActionManager.getInstance());
const dm = ccs.ArmatureDataManager.getInstance();
assert(dm === ccs.ArmatureDataManager.getInstance());
assertThrows(() => ccs.ActionManager.getInstance(1), 'js_cocos2dx_studio_ActionManagerEx_getInstance : wrong number of arguments');

// Frames: only a subclass being set up may make a bare ccs.Frame.
assertThrows(() => new ccs.Frame(), 'Constructor for the requested class is not available, please refer to the API reference.');
const rs = ccs.RotationSkewFrame.create();
assert(rs instanceof ccs.RotationSkewFrame && rs instanceof ccs.SkewFrame && rs instanceof ccs.Frame);
assertEq(Object.getOwnPropertyNames(ccs.RotationSkewFrame.prototype).filter((m) => typeof ccs.RotationSkewFrame.prototype[m] === 'function' && m !== 'constructor').length, 0);
rs.setSkewX(12); rs.setFrameIndex(4);
assertEq(rs.getSkewX(), 12);
assertEq(rs.getFrameIndex(), 4);
assertThrows(() => ccs.Frame.prototype.getFrameIndex.call({}), /Invalid Native Object/);

// Inheritance of the core classes: an animation is a process, a skin a sprite.
const arm = ccs.Armature.create();
assert(arm.getAnimation() instanceof ccs.ArmatureAnimation && arm.getAnimation() instanceof ccs.ProcessBase);
const skin = ccs.Skin.create();
assert(skin instanceof cc.Sprite && skin instanceof cc.Node);
assert(ccs.ComController.prototype.hasOwnProperty('ctor') && ccs.Armature.prototype.hasOwnProperty('ctor'));
assert(!ccs.Bone.prototype.hasOwnProperty('ctor'));

// An inherited ctor makes the engine class of the script object's own class.
const MyArmature = ccs.Armature.extend ? ccs.Armature.extend({}) : null;
if (MyArmature) assert(new MyArmature() instanceof ccs.Armature);

// Messages of the generated pattern on studio natives.
const tl = ccs.ActionTimeline.create();
assertThrows(() => tl.setDuration(), 'js_cocos2dx_studio_ActionTimeline_setDuration : wrong number of arguments: 0, was expecting 1');
assertThrows(() => tl.addTimeline({}), /Invalid Native Object/);
assertThrows(() => ccs.Bone.prototype.getTween.call(arm), /Invalid Native Object/);
assertThrows(() => ccs.Armature.create(1, 2, 3), 'js_cocos2dx_studio_Armature_create : wrong number of arguments');
assertThrows(() => ccs.Bone.create('b').removeFromParent(), 'js_cocos2dx_studio_Bone_removeFromParent : wrong number of arguments: 0, was expecting 1');
