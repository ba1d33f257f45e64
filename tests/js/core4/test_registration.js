// The hand-written core natives are installed on their classes with the
// registration's attributes; the registration helpers; retain/release with
// refusal of releases no retain paid for; garbageCollect.
function desc(obj, name) { return Object.getOwnPropertyDescriptor(obj, name); }

// Attributes: enumerable+permanent on prototypes, read-only+permanent on
// constructors, namespaces and the global object.
const protoRows = [
  [cc.Node.prototype, ['retain', 'release', 'onEnter', 'onExit', 'onEnterTransitionDidFinish', 'onExitTransitionDidStart',
                       'init', 'schedule', 'scheduleOnce', 'scheduleUpdateWithPriority', 'unscheduleUpdate',
                       'scheduleUpdate', 'unschedule', 'unscheduleAllCallbacks', 'pause', 'resume']],
  [cc.EventListener.prototype, ['retain', 'release']],
  [cc.Touch.prototype, ['retain', 'release']],
  [cc.EventTouch.prototype, ['getTouches', 'setTouches']],
  [cc.Component.prototype, ['onEnter', 'onExit']],
  [cc.Scheduler.prototype, ['resumeTarget', 'pauseTarget', 'scheduleUpdateForTarget', 'unscheduleUpdateForTarget',
                            'scheduleCallbackForTarget', 'unscheduleCallbackForTarget', 'unscheduleAllCallbacksForTarget',
                            'unscheduleAllCallbacks', 'unscheduleAllCallbacksWithMinPriority', 'isTargetPaused']],
  [cc.Menu.prototype, ['alignItemsInRows', 'alignItemsInColumns']],
  [cc.Layer.prototype, ['init']],
  [cc.Scene.prototype, ['init']],
  [cc.MenuItem.prototype, ['setCallback']],
  [cc.CallFunc.prototype, ['initWithFunction']],
  [cc.Action.prototype, ['retain', 'release']],
  [cc.Animation.prototype, ['retain', 'release']],
  [cc.SpriteFrame.prototype, ['retain', 'release']],
  [cc.GLProgram.prototype, ['retain', 'release']],
];
for (const [proto, names] of protoRows) {
  for (const n of names) {
    const d = desc(proto, n);
    assert(d && typeof d.value === 'function', 'installed: ' + n);
    assertEq([d.enumerable, d.configurable, d.writable], [true, false, true], 'attributes of ' + n);
  }
}
const ctorRows = [
  [cc.EventListenerTouchOneByOne, 'create'], [cc.EventListenerTouchAllAtOnce, 'create'],
  [cc.EventListenerMouse, 'create'], [cc.EventListenerKeyboard, 'create'], [cc.EventListenerFocus, 'create'],
  [cc.Menu, '_create'], [cc.MenuItem, 'create'], [cc.MenuItemSprite, 'create'], [cc.MenuItemLabel, 'create'],
  [cc.MenuItemAtlasFont, 'create'], [cc.MenuItemFont, 'create'], [cc.MenuItemToggle, '_create'],
  [cc.LayerMultiplex, 'create'], [cc.CallFunc, 'create'],
  [cc, 'registerTargetedDelegate'], [cc, 'registerStandardDelegate'], [cc, 'unregisterTouchDelegate'],
  [this, 'garbageCollect'],
];
for (const [obj, n] of ctorRows) {
  const d = desc(obj, n);
  assert(d && typeof d.value === 'function', 'installed: ' + n);
  assertEq([d.enumerable, d.configurable, d.writable], [false, false, false], 'attributes of ' + n);
}
// Declared argument counts.
assertEq([cc.Node.prototype.schedule.length, cc.Scheduler.prototype.unscheduleAllCallbacks.length,
          cc.MenuItem.prototype.setCallback.length, cc.registerTargetedDelegate.length, garbageCollect.length],
         [1, 1, 2, 1, 1]);

// Read-only and permanent in practice.
const before = cc.registerTargetedDelegate;
cc.registerTargetedDelegate = 5;
assert(cc.registerTargetedDelegate === before, 'read-only');
assertEq(delete cc.Node.prototype.retain, false);
assert(Object.keys(cc.Node.prototype).indexOf('schedule') >= 0, 'enumerable on prototypes');

// Replaced generated methods: init of cc.Node does nothing.
const n = new cc.Node();
assertEq(n.init(), undefined);
assertEq(n.init(1, 2), undefined);
assertEq(new cc.Layer().init(), true);
assertEq(cc.Scene.create().init(), true);
assertThrows(() => new cc.Layer().init(1), 'js_cocos2dx_CCLayer_init : wrong number of arguments: 1, was expecting 0');
assertThrows(() => cc.Layer.prototype.init.call(new cc.Node()), 'js_cocos2dx_CCLayer_init : Invalid Native Object');
assertThrows(() => cc.Scene.prototype.init.call({}), 'js_cocos2dx_Scene_init : Invalid Native Object');
assertThrows(() => cc.Scene.create().init(3), 'js_cocos2dx_Scene_init : wrong number of arguments: 1, was expecting 0');
__test.takeLog();

// cc.EventKeyboard: a class of its own under cc.Event.
assert(typeof cc.EventKeyboard === 'function', 'cc.EventKeyboard');
assert(Object.getPrototypeOf(cc.EventKeyboard.prototype) === cc.Event.prototype, 'parent prototype');
assertEq(cc.EventKeyboard.prototype.__nativeObj, true);

// retain / release
const held = new cc.Node();
const base = __core4.refCount(held);
held.retain();
held.retain();
assertEq(__core4.refCount(held), base + 2);
assertEq(held.release(), undefined);
held.release();
assertEq(__core4.refCount(held), base);
// A release no retain paid for would take away a reference the engine holds.
assertThrows(() => held.release(), 'release: the object holds no reference taken by retain()');
assertEq(__core4.refCount(held), base);
assertThrows(() => cc.Node.prototype.retain.call({}), 'Invalid Native Object.');
assertThrows(() => cc.Node.prototype.release.call(7), 'Invalid Native Object.');
// The count follows the engine object, whichever prototype the call came by.
const action = cc.CallFunc.create(function () {});
cc.Node.prototype.retain.call(action);
cc.Action.prototype.release.call(action);
assertThrows(() => action.release(), 'no reference taken');

// garbageCollect runs and answers nothing.
assertEq(garbageCollect(), undefined);
assertEq(__test.takeReportedErrors().length, 0);
