// Touch delegates and the event-listener factories: delivery through the
// director's event dispatcher, claiming of touches (only by the boolean
// true), swallowing, replacement of a re-registered target, rooting of the
// target, keys and mouse events, cc.EventTouch's touch list and the
// cc.EventKeyboard constructor.
const BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3;
function touch(code, id, x, y) { __core4.touch(code, [[id, x || 0, y || 0]]); }

// --- targeted delegates
const calls = [];
const target = {
  answer: true,
  onTouchBegan(t) { calls.push(['began', t instanceof cc.Touch]); return this.answer; },
  onTouchMoved(t) { calls.push(['moved']); },
  onTouchEnded(t) { calls.push(['ended']); },
};
assertEq(cc.registerTargetedDelegate(-1, false, target), undefined);
assertEq(__core4.tables().delegates, 1);
touch(BEGAN, 1);
touch(MOVED, 1);
touch(ENDED, 1);
assertEq(calls, [['began', true], ['moved'], ['ended']], 'a claimed touch reaches the later phases');
// Only the boolean true claims; a missing handler (onTouchCancelled) is no error.
for (const answer of [1, 'yes', {}, undefined, false, null]) {
  calls.length = 0;
  target.answer = answer;
  touch(BEGAN, 2);
  touch(MOVED, 2);
  touch(CANCELLED, 2);
  assertEq(calls, [['began', true]], 'not claimed by ' + String(answer));
}
target.answer = true;
touch(BEGAN, 3);
touch(CANCELLED, 3);
assertEq(__test.takeReportedErrors(), []);

// The target stays alive while registered even when nothing else holds it.
const rootName = 'JSB_TouchDelegateTarget, target';
const roots = () => __test.rootNames()[rootName] || 0;
(function () {
  cc.registerTargetedDelegate(0, false, { onTouchBegan() { this.seen = true; globalThis.lonelySeen = true; return true; } });
})();
assertEq(roots(), 2);
__test.gc();
touch(BEGAN, 4);
assertEq(globalThis.lonelySeen, true, 'a dropped target is still called');
touch(ENDED, 4);

// Registering a target again replaces its delegate: one delegate, one call.
const again = { n: 0, onTouchBegan() { this.n++; return false; } };
cc.registerTargetedDelegate(5, false, again);
cc.registerTargetedDelegate(6, false, again);
assertEq(__core4.tables().delegates, 3);
touch(BEGAN, 5);
assertEq(again.n, 1, 'the replaced delegate no longer listens');
cc.unregisterTouchDelegate(again);
touch(BEGAN, 5);
assertEq(again.n, 1, 'unregistered');
assertEq(cc.unregisterTouchDelegate(again), undefined, 'a second unregister does nothing');
assertEq(cc.unregisterTouchDelegate({}), undefined);

// Swallowing: a swallowing delegate with a lower priority keeps claimed
// touches from the ones after it.
const order = [];
const first = { onTouchBegan() { order.push('first'); return true; } };
const second = { onTouchBegan() { order.push('second'); return true; } };
cc.registerTargetedDelegate(-20, true, first);
cc.registerTargetedDelegate(-10, false, second);
touch(BEGAN, 6);
assertEq(order.slice(-1), ['first'], 'swallowed by the first');
touch(ENDED, 6);
cc.unregisterTouchDelegate(first);
order.length = 0;
touch(BEGAN, 7);
assertEq(order, ['second']);
touch(ENDED, 7);
cc.unregisterTouchDelegate(second);

// Standard delegates get arrays of touches; the default priority is 1.
const sets = [];
const standard = { onTouchesBegan(ts) { sets.push(['began', ts.length, ts[0] instanceof cc.Touch]); },
                   onTouchesEnded(ts) { sets.push(['ended', ts.length]); } };
cc.registerStandardDelegate(standard);
__core4.touch(BEGAN, [[8, 0, 0], [9, 1, 1]]);
__core4.touch(MOVED, [[8, 0, 0]]);
__core4.touch(ENDED, [[8, 0, 0], [9, 1, 1]]);
assertEq(sets, [['began', 2, true], ['ended', 2]]);
cc.unregisterTouchDelegate(standard);
cc.unregisterTouchDelegate(target);
assertEq(__core4.tables().delegates, 1);

// Errors.
assertThrows(() => cc.registerTargetedDelegate(0, true), 'wrong number of arguments: 2, was expecting 3');
assertThrows(() => cc.registerStandardDelegate(), 'wrong number of arguments: 0, was expecting 2');
assertThrows(() => cc.registerStandardDelegate({}, 1, 2), 'wrong number of arguments: 3, was expecting 2');
assertThrows(() => cc.unregisterTouchDelegate(), 'wrong number of arguments: 0, was expecting 1');
assertThrows(() => cc.registerTargetedDelegate(0, true, 5), 'Error processing arguments');
assertThrows(() => cc.registerTargetedDelegate(NaN, true, {}), 'Error processing arguments');
assertThrows(() => cc.registerStandardDelegate({}, 'x'), 'Error processing arguments');
__test.takeLog();

// --- listener factories
const one = cc.EventListenerTouchOneByOne.create();
assert(one instanceof cc.EventListenerTouchOneByOne, 'a listener object');
const heard = [];
one.onTouchBegan = function (t, e) { heard.push(['began', this === one, t instanceof cc.Touch, e instanceof cc.EventTouch]); return one.answer; };
one.onTouchEnded = function () { heard.push(['ended']); };
one.answer = true;
__core4.addListener(one, 1);
touch(BEGAN, 10);
touch(MOVED, 10);   // no onTouchMoved: nothing, no error
touch(ENDED, 10);
assertEq(heard, [['began', true, true, true], ['ended']]);
for (const answer of [1, 'x', undefined]) {
  heard.length = 0;
  one.answer = answer;
  touch(BEGAN, 11);
  touch(ENDED, 11);
  assertEq(heard.length, 1, 'not claimed by ' + String(answer));
}
delete one.onTouchBegan;
heard.length = 0;
touch(BEGAN, 12);
touch(ENDED, 12);
assertEq(heard, [], 'without onTouchBegan nothing is claimed');
__core4.removeListener(one);

const all = cc.EventListenerTouchAllAtOnce.create();
const allSeen = [];
all.onTouchesMoved = function (ts, e) { allSeen.push([ts.length, e instanceof cc.EventTouch]); };
__core4.addListener(all, 1);
__core4.touch(MOVED, [[1, 0, 0], [2, 0, 0], [3, 0, 0]]);
assertEq(allSeen, [[3, true]]);
__core4.removeListener(all);

const keys = cc.EventListenerKeyboard.create();
const keySeen = [];
keys._onKeyPressed = function (code, e) { keySeen.push(['down', code, e instanceof cc.EventKeyboard]); };
keys._onKeyReleased = function (code) { keySeen.push(['up', code]); };
__core4.addListener(keys, 1);
__core4.key(13, true);
__core4.key(13, false);
assertEq(keySeen, [['down', 13, true], ['up', 13]]);
__core4.removeListener(keys);

const mouse = cc.EventListenerMouse.create();
const mouseSeen = [];
mouse.onMouseDown = function (e) { mouseSeen.push('down'); };
mouse.onMouseScroll = function (e) { mouseSeen.push('scroll'); };
__core4.addListener(mouse, 1);
for (const type of [1, 2, 3, 4]) __core4.mouse(type);
assertEq(mouseSeen, ['down', 'scroll']);
__core4.removeListener(mouse);

const focus = cc.EventListenerFocus.create();
assert(focus instanceof cc.EventListenerFocus);
assertThrows(() => cc.EventListenerMouse.create(1), 'wrong number of arguments: 1, was expecting 0');
assertThrows(() => cc.EventListenerTouchOneByOne.create(1, 2), 'wrong number of arguments: 2, was expecting 0');
assertEq(__core4.listenerCount(), 1, 'the lonely delegate still listens');

// --- cc.EventTouch touches
const ev = new cc.EventTouch();
assertEq(ev.getTouches(), []);
const t1 = new cc.Touch(), t2 = new cc.Touch();
assertEq(ev.setTouches([t1, {}, 5, t2]), undefined);
const got = ev.getTouches();
assert(got.length === 2 && got[0] === t1 && got[1] === t2, 'the paired touches, in order');
assertThrows(() => ev.setTouches({ length: 1, 0: t1 }), 'js_cocos2dx_EventTouch_setTouches : Error processing arguments');
assertEq(ev.getTouches().length, 2, 'a refused list leaves the touches');
assertThrows(() => ev.getTouches(1), 'js_cocos2dx_EventTouch_getTouches : wrong number of arguments: 1, was expecting 0');
assertThrows(() => ev.setTouches(), 'js_cocos2dx_EventTouch_setTouches : wrong number of arguments: 0, was expecting 1');
assertThrows(() => cc.EventTouch.prototype.getTouches.call({}), 'js_cocos2dx_EventTouch_getTouches : Invalid Native Object');

// --- cc.EventKeyboard
let parsed = null;
globalThis.parseKeyCode = function () { parsed = Array.prototype.slice.call(arguments); return '13'; };
const k = new cc.EventKeyboard('enter', true, 'extra');
assert(k instanceof cc.EventKeyboard && k instanceof cc.Event, 'a keyboard event');
assertEq(parsed, ['enter', true, 'extra'], 'parseKeyCode gets every argument');
globalThis.parseKeyCode = function () { return {}; };
assertThrows(() => new cc.EventKeyboard(1), 'js_cocos2dx_EventKeyboard_constructor : Error processing arguments');
delete globalThis.parseKeyCode;
assertThrows(() => new cc.EventKeyboard(1), 'js_cocos2dx_EventKeyboard_constructor : Error processing arguments');
globalThis.parseKeyCode = function () { throw new Error('no such key'); };
assertThrows(() => new cc.EventKeyboard(1), 'no such key');
__test.takeLog();
assertEq(__test.takeReportedErrors(), []);
