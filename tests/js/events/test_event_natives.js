// The event classes and listeners as script classes: the five constructors
// that convert arguments (a missing argument reads as undefined), the natives
// whose script names or argument handling differ from the engine's, the
// acceleration and custom listener callbacks, and class checks of receivers
// and arguments.
new cc.Node();  // the engine's event dispatcher comes with the node services
const d = cc.Director.getInstance().getEventDispatcher();

// --- constructors with arguments: [make, error or check]
const EP = (n) => 'js_cocos2dx_' + n + '_constructor : Error processing arguments';
const notWidget = new cc.Node();
const loses = new ccui.Widget();
const gains = new ccui.Widget();
const made = [
  [() => new cc.Event(6), (e) => e.getType() === 6 && e instanceof cc.Event],
  [() => new cc.Event('3'), (e) => e.getType() === 3],
  [() => new cc.Event(), EP('Event')],
  [() => new cc.Event('x'), EP('Event')],
  [() => new cc.Event(NaN), EP('Event')],
  [() => new cc.EventMouse(2), (e) => e instanceof cc.EventMouse && e.getType() === 3],
  [() => new cc.EventMouse(), EP('EventMouse')],
  [() => new cc.EventMouse({}), EP('EventMouse')],
  [() => new cc.EventCustom(42), (e) => e.getEventName() === '42'],
  [() => new cc.EventCustom(), (e) => e.getEventName() === 'undefined'],
  [() => new cc.EventCustom('a', 'b'), (e) => e.getEventName() === 'a' && e.getType() === 6],
  [() => new cc.EventAcceleration({ x: 1, y: 2, z: 3, timestamp: 4 }), (e) => e instanceof cc.EventAcceleration],
  [() => new cc.EventAcceleration({ x: 1 }), (e) => e.getType() === 2],
  [() => new cc.EventAcceleration(5), EP('EventAcceleration')],
  [() => new cc.EventAcceleration(), EP('EventAcceleration')],
  [() => new cc.EventFocus(), EP('EventFocus')],
  [() => new cc.EventFocus(null, null), EP('EventFocus')],
  [() => new cc.EventFocus({}, null), 'Invalid Native Object'],
  [() => new cc.EventFocus(null, {}), 'Invalid Native Object'],
  // A paired object that is no widget is refused like a failed conversion.
  [() => new cc.EventFocus(notWidget, notWidget), EP('EventFocus')],
  [() => new cc.EventFocus(loses, gains), (e) => e instanceof cc.EventFocus && e.getType() === 4],
  [() => new cc.EventFocus(null, gains), EP('EventFocus')],
];
for (const [make, expect] of made) {
  if (typeof expect === 'function') {
    const pairs = __test.pairCount();
    const e = make();
    assert(expect(e), String(make));
    assertEq(__test.pairCount(), pairs + 1, 'one pair: ' + make);
  } else {
    const pairs = __test.pairCount();
    assertThrows(make, expect);
    assertEq(__test.pairCount(), pairs, 'nothing paired: ' + make);
  }
}
// Constructed without new as well; "_ctor" gets every argument.
assert(cc.EventCustom('plain') instanceof cc.EventCustom);
let ctorArgs = null;
cc.EventMouse.prototype._ctor = function () { ctorArgs = Array.from(arguments); };
const m = new cc.EventMouse(1, 'extra');
delete cc.EventMouse.prototype._ctor;
assertEq(ctorArgs, [1, 'extra']);
// A conversion that throws leaves its own error.
assertThrows(() => new cc.Event({ valueOf() { throw new Error('from valueOf'); } }), 'from valueOf');

// --- cc.EventMouse: renamed natives and their values
m.setLocation(3, 4);
m.setLocation(5, 7);
assertEq([m.getLocationX(), m.getLocationY()], [5, 7]);
assertEq(m.getPreviousLocation(), { x: 3, y: 4 });
assertEq(m.getStartLocation(), { x: 3, y: 4 });
assertEq(m.getDelta(), { x: 2, y: 3 });
m.setButton(2);
assertEq(m.getButton(), 2);
m.setScrollData(1.5, -2);
assertEq([m.getScrollX(), m.getScrollY()], [1.5, -2]);
assertThrows(() => m.setLocation(1), 'js_cocos2dx_EventMouse_setCursorPosition : wrong number of arguments: 1, was expecting 2');
assertThrows(() => m.setButton('x'), 'js_cocos2dx_EventMouse_setMouseButton : Error processing arguments');
assertThrows(() => cc.EventMouse.prototype.getButton.call(new cc.EventCustom('n')),
             'js_cocos2dx_EventMouse_getMouseButton : Invalid Native Object');
const et = new cc.EventTouch();
et.setEventCode(2);
assertEq(et.getEventCode(), 2);

// --- dispatcher telling rows
const DN = 'js_cocos2dx_EventDispatcher_';
assertThrows(() => d.pauseTarget(), DN + 'pauseEventListenersForTarget : wrong number of arguments: 0, was expecting 1');
assertThrows(() => d.resumeTarget(1, 2, 3), DN + 'resumeEventListenersForTarget : wrong number of arguments: 3, was expecting 1');
assertThrows(() => d.pauseTarget({}), 'Invalid Native Object');
assertThrows(() => d.pauseTarget(5), DN + 'pauseEventListenersForTarget : Error processing arguments');
assertThrows(() => d.addCustomListener('a'), DN + 'addCustomEventListener : wrong number of arguments: 1, was expecting 2');
assertThrows(() => d.removeListeners('nope'), DN + 'removeEventListenersForTarget : wrong number of arguments');
assertThrows(() => d.removeListeners(), DN + 'removeEventListenersForTarget : wrong number of arguments');
assertThrows(() => d.removeListeners(1, true), DN + 'removeEventListenersForTarget : wrong number of arguments');
assertThrows(() => d.removeListeners({}), 'Invalid Native Object');
assertEq(d.removeListeners(new cc.Node(), true), undefined);
assertEq(d.removeListeners(3), undefined);
assertThrows(() => d.dispatchEvent(new cc.Node()), DN + 'dispatchEvent : Error processing arguments');
assertThrows(() => d.dispatchEvent(null), DN + 'dispatchEvent : Error processing arguments');
assertThrows(() => cc.EventDispatcher.prototype.dispatchEvent.call(new cc.Node(), new cc.EventCustom('x')),
             DN + 'dispatchEvent : Invalid Native Object');
assertThrows(() => d.addEventListenerWithFixedPriority(new cc.Node(), 1), DN + 'addEventListenerWithFixedPriority : Error processing arguments');
assertThrows(() => d.removeListener(new cc.EventCustom('x')), DN + 'removeEventListener : Error processing arguments');

// --- listeners
assertThrows(() => new cc.EventListener(), /not available/);
assertThrows(() => cc.EventListenerAcceleration.create(), 'js_cocos2dx_EventListenerAcceleration_create : wrong number of arguments');
assertThrows(() => cc.EventListenerCustom.create('x'), 'js_cocos2dx_EventListenerCustom_create : wrong number of arguments');
assertThrows(() => cc.EventListenerCustom.create({ toString() { throw new Error('name'); } }, () => 0), 'name');
const noCallback = cc.EventListenerAcceleration.create(5);
assert(noCallback instanceof cc.EventListenerAcceleration && noCallback.checkAvailable() === false);
const one = new cc.EventListenerTouchOneByOne();
assertEq(one.init(), true);
one.setSwallowTouches(0);
assertEq(one.isSwallowTouches(), false);
one.setSwallowTouches('yes');
assertEq(one.isSwallowTouches(), true);
for (const C of [cc.EventListenerKeyboard, cc.EventListenerMouse, cc.EventListenerFocus, cc.EventListenerTouchAllAtOnce])
  assertEq(new C().init(), true);
// clone: an engine copy of the listener's own class, with its callback.
const cloned = cc.EventListenerCustom.create('c', () => 0).clone();
assert(cloned instanceof cc.EventListenerCustom && cloned.checkAvailable());
const oneClone = one.clone();
assert(oneClone instanceof cc.EventListenerTouchOneByOne && oneClone.isSwallowTouches() === true);
assertThrows(() => cc.EventListener.prototype.clone.call(new cc.Node()), 'js_cocos2dx_EventListener_clone : Invalid Native Object');

// --- acceleration: a fresh plain object and the event, with the class as this
const accSeen = [];
const acc = cc.EventListenerAcceleration.create(function (a, e) { accSeen.push([a, e, this]); });
d.addEventListenerWithFixedPriority(acc, 1);
const accEvent = new cc.EventAcceleration({ x: 0.5, y: -1, z: 9.8, timestamp: 100 });
d.dispatchEvent(accEvent);
d.dispatchEvent(accEvent);
assertEq(accSeen.length, 2);
assertEq(accSeen[0][0], { x: 0.5, y: -1, z: 9.8, timestamp: 100 });
assert(accSeen[0][0] !== accSeen[1][0], 'a fresh object each time');
assert(accSeen[0][1] === accEvent && accSeen[0][2] === cc.EventListenerAcceleration);
// init on a constructed listener: the listener itself is this.
const accOwn = new cc.EventListenerAcceleration();
let ownThis = null;
assertEq(accOwn.init(function () { ownThis = this; }), true);
d.addEventListenerWithFixedPriority(accOwn, 2);
d.dispatchEvent(accEvent);
assert(ownThis === accOwn);
// A plain Event of the acceleration type is no acceleration event: nobody gets it.
accSeen.length = 0;
d.dispatchEvent(new cc.Event(2));
assertEq(accSeen.length, 0);
d.removeListener(acc);
d.removeListener(accOwn);

// A custom listener made by create reacts once added; the callback's this is the class.
let customThis = null;
const cl = cc.EventListenerCustom.create('made', function () { customThis = this; });
d.dispatchEvent(new cc.EventCustom('made'));
assertEq(customThis, null);
d.addEventListenerWithFixedPriority(cl, 1);
d.dispatchEvent(new cc.EventCustom('made'));
assert(customThis === cc.EventListenerCustom);
d.removeListener(cl);

// The callbacks' script values are kept only while the engine holds them.
const roots = () => __test.rootNames().JSFunctionWrapper || 0;
const r0 = roots();
(function () {
  const l = d.addCustomListener('temp', function () {});
  assert(roots() > r0);
  d.removeListener(l);
})();
__test.gc();
