// The event dispatcher through its script natives: delivery order (fixed
// priorities around the nodes' listeners, which go front to back in draw
// order), touches claimed and swallowed, listeners added and removed while
// an event is delivered, custom events carrying their script object, pause
// and resume by node (recursive or not), enabling, and every way of removing.
const BEGAN = 0, MOVED = 1, ENDED = 2;
const director = cc.Director.getInstance();
const seen = [];
function custom(tag, fn) {
  return cc.EventListenerCustom.create('ping', function (e) { seen.push(tag); if (fn) fn(e); });
}
function ping(d) { seen.length = 0; d.dispatchEvent(new cc.EventCustom('ping')); return seen.slice(); }

(async function () {
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(2);
  assert(director.getRunningScene() === scene, 'the scene runs');
  const d = director.getEventDispatcher();
  assert(d instanceof cc.EventDispatcher);

  // --- order: negative fixed, nodes front first, then zero and positive fixed
  const back = new cc.Node(), front = new cc.Node(), under = new cc.Node(), child = new cc.Node();
  scene.addChild(back, 1);
  scene.addChild(front, 5);
  scene.addChild(under, -3);
  front.addChild(child, -1);  // drawn before its parent: behind it
  await runFrames(1);
  const listeners = {
    p2: custom('p2'), m5: custom('m5'), p0: custom('p0'), m1: custom('m1'),
    back: custom('back'), front: custom('front'), under: custom('under'), child: custom('child'), scene: custom('scene'),
  };
  d.addEventListenerWithFixedPriority(listeners.p2, 2);
  d.addEventListenerWithSceneGraphPriority(listeners.back, back);
  d.addEventListenerWithFixedPriority(listeners.m5, -5);
  d.addEventListenerWithSceneGraphPriority(listeners.scene, scene);
  d.addEventListenerWithFixedPriority(listeners.p0, 0);
  d.addEventListenerWithSceneGraphPriority(listeners.under, under);
  d.addEventListenerWithFixedPriority(listeners.m1, -1);
  d.addEventListenerWithSceneGraphPriority(listeners.child, child);
  d.addEventListenerWithSceneGraphPriority(listeners.front, front);
  assertEq(ping(d), ['m5', 'm1', 'front', 'child', 'back', 'scene', 'under', 'p0', 'p2']);
  // Draw order follows z order changes.
  back.setLocalZOrder(9);
  assertEq(ping(d), ['m5', 'm1', 'back', 'front', 'child', 'scene', 'under', 'p0', 'p2']);
  // Priorities change; equal priorities keep the order they were added in.
  d.setPriority(listeners.p2, -9);
  d.setPriority(listeners.back, -20);  // a node listener keeps its place
  assertEq(ping(d).slice(0, 4), ['p2', 'm5', 'm1', 'back']);
  assertEq(__draw.priority(d, listeners.p2), -9);
  // Adding a listener twice does nothing; a listener has one dispatcher.
  const before = __draw.listenerCount(d);
  d.addEventListenerWithFixedPriority(listeners.p2, 7);
  const other = new cc.EventDispatcher();
  other.addEventListenerWithFixedPriority(listeners.p2, 1);
  assertEq(__draw.listenerCount(d), before);
  assertEq(__draw.listenerCount(other), 0);
  // getCurrentTarget is the listener's node during its call, null after.
  let targets = [];
  const t = cc.EventListenerCustom.create('who', (e) => targets.push(e.getCurrentTarget()));
  const t2 = cc.EventListenerCustom.create('who', (e) => targets.push(e.getCurrentTarget()));
  d.addEventListenerWithSceneGraphPriority(t, back);
  d.addEventListenerWithFixedPriority(t2, 3);
  const who = new cc.EventCustom('who');
  d.dispatchEvent(who);
  assert(targets[0] === back && targets[1] === null, 'current targets');
  assertEq(who.getCurrentTarget(), null);
  // stopPropagation ends the delivery.
  const stopper = cc.EventListenerCustom.create('ping', (e) => { seen.push('stop'); e.stopPropagation(); });
  d.addEventListenerWithFixedPriority(stopper, -100);
  const ev = new cc.EventCustom('ping');
  seen.length = 0;
  d.dispatchEvent(ev);
  assertEq(seen, ['stop']);
  assert(ev.isStopped());
  d.removeListener(stopper);

  // --- pause and resume by node
  const all = () => ping(d).filter((x) => ['front', 'child'].indexOf(x) >= 0);
  d.pauseTarget(front);
  assertEq(all(), ['child'], 'not recursive by default');
  d.pauseTarget(front, true);
  assertEq(all(), []);
  d.resumeTarget(front);
  assertEq(all(), ['front']);
  d.resumeTarget(front, 1);
  assertEq(all(), ['front', 'child']);
  // A node that leaves the scene pauses its listeners; coming back resumes them.
  front.retain();
  front.removeFromParent(false);
  assertEq(all(), []);
  scene.addChild(front, 5);
  front.release();
  assertEq(all(), ['front', 'child']);
  // A node not running gives paused listeners from the start.
  const loose = new cc.Node();
  const ll = custom('loose');
  d.addEventListenerWithSceneGraphPriority(ll, loose);
  assert(ping(d).indexOf('loose') < 0, 'listener of a node outside the scene waits');
  scene.addChild(loose);
  assert(ping(d).indexOf('loose') >= 0, 'and runs once the node enters');

  // --- enabling
  listeners.p0.setEnabled(false);
  assert(ping(d).indexOf('p0') < 0);
  assertEq(listeners.p0.isEnabled(), false);
  listeners.p0.setEnabled(true);
  d.setEnabled(false);
  assertEq(d.isEnabled(), false);
  assertEq(ping(d), []);
  d.setEnabled(true);

  // --- removal: by listener, node (recursive), type, custom name, all
  d.removeListener(listeners.m5);
  d.removeListener(listeners.m5);  // a second time: nothing
  assert(ping(d).indexOf('m5') < 0);
  d.removeListeners(front, true);
  assert(ping(d).indexOf('child') < 0 && ping(d).indexOf('front') < 0, 'node and children');
  d.removeListeners(back);
  assert(ping(d).indexOf('back') < 0);
  const keyL = cc.EventListenerKeyboard.create();
  keyL._onKeyPressed = function () {};
  d.addEventListenerWithFixedPriority(keyL, 1);
  const n0 = __draw.listenerCount(d);
  d.removeListeners(3);  // the keyboard listeners
  assertEq(__draw.listenerCount(d), n0 - 1, 'by type');
  const pong = custom('pong');
  d.addEventListenerWithFixedPriority(pong, 1);
  d.removeCustomListeners('ping');
  assertEq(ping(d), []);
  assert(__draw.listenerCount(d) > 0, 'other names stay');
  d.removeAllListeners();
  assertEq(__draw.listenerCount(d), 0);

  // --- additions and removals during a delivery
  const log = [];
  const late = cc.EventListenerCustom.create('x', () => log.push('late'));
  const victim = cc.EventListenerCustom.create('x', () => log.push('victim'));
  const self = cc.EventListenerCustom.create('x', () => { log.push('self'); d.removeListener(self); });
  const editor = cc.EventListenerCustom.create('x', () => {
    log.push('editor');
    d.removeListener(victim);
    d.addEventListenerWithFixedPriority(late, -50);
  });
  d.addEventListenerWithFixedPriority(self, 1);
  d.addEventListenerWithFixedPriority(editor, 2);
  d.addEventListenerWithFixedPriority(victim, 3);
  d.dispatchEvent(new cc.EventCustom('x'));
  assertEq(log, ['self', 'editor'], 'removed ones are not called, added ones wait');
  log.length = 0;
  d.dispatchEvent(new cc.EventCustom('x'));
  assertEq(log, ['late', 'editor'], 'the next event sees the changes');
  // Removed and added again during the same delivery: still not called in it.
  log.length = 0;
  const again = cc.EventListenerCustom.create('y', () => log.push('again'));
  const readder = cc.EventListenerCustom.create('y', () => {
    log.push('readder');
    d.removeListener(again);
    d.addEventListenerWithFixedPriority(again, 5);
  });
  d.addEventListenerWithFixedPriority(readder, 1);
  d.addEventListenerWithFixedPriority(again, 2);
  d.dispatchEvent(new cc.EventCustom('y'));
  assertEq(log, ['readder']);
  // Everything removed from inside a handler, then the collector runs.
  log.length = 0;
  const wiper = cc.EventListenerCustom.create('z', () => { log.push('wiper'); d.removeAllListeners(); __test.gc(); });
  const after = cc.EventListenerCustom.create('z', () => log.push('after'));
  d.addEventListenerWithFixedPriority(wiper, 1);
  d.addEventListenerWithFixedPriority(after, 2);
  d.dispatchEvent(new cc.EventCustom('z'));
  assertEq(log, ['wiper']);
  // A nested dispatch of another event from a handler.
  log.length = 0;
  const outer = cc.EventListenerCustom.create('outer', () => { log.push('outer'); d.dispatchEvent(new cc.EventCustom('inner')); });
  const inner = cc.EventListenerCustom.create('inner', () => log.push('inner'));
  d.addEventListenerWithFixedPriority(outer, 1);
  d.addEventListenerWithFixedPriority(inner, 1);
  d.dispatchEvent(new cc.EventCustom('outer'));
  assertEq(log, ['outer', 'inner']);
  // A node dropped while its listener runs.
  let holder = new cc.Node();
  scene.addChild(holder);
  const dropper = cc.EventListenerCustom.create('drop', () => { holder.removeFromParent(true); holder = null; __test.gc(); });
  d.addEventListenerWithSceneGraphPriority(dropper, holder);
  d.dispatchEvent(new cc.EventCustom('drop'));
  await runFrames(2);
  d.dispatchEvent(new cc.EventCustom('drop'));
  d.removeAllListeners();

  // --- touches: claims, swallowing, the touch-set listeners after them
  const tl = [];
  function oneByOne(tag, claim, swallow) {
    const l = cc.EventListenerTouchOneByOne.create();
    l.setSwallowTouches(swallow);
    l.onTouchBegan = (t) => { tl.push(tag + ':began'); return claim; };
    l.onTouchMoved = (t) => tl.push(tag + ':moved');
    l.onTouchEnded = (t) => tl.push(tag + ':ended');
    return l;
  }
  const a = oneByOne('a', true, true), b = oneByOne('b', true, false), c = oneByOne('c', false, false);
  const set = cc.EventListenerTouchAllAtOnce.create();
  set.onTouchesBegan = (ts) => tl.push('set:' + ts.length);
  d.addEventListenerWithFixedPriority(b, 2);
  d.addEventListenerWithFixedPriority(c, 1);
  d.addEventListenerWithFixedPriority(a, 3);
  d.addEventListenerWithFixedPriority(set, 4);
  __core4.touch(BEGAN, [[1, 0, 0], [2, 0, 0]]);
  assertEq(tl, ['c:began', 'b:began', 'a:began', 'c:began', 'b:began', 'a:began'],
           'each touch through the one-by-one listeners; both swallowed by a');
  tl.length = 0;
  a.setSwallowTouches(false);
  d.setPriority(a, 0);  // now first among these
  __core4.touch(MOVED, [[1, 0, 0]]);
  __core4.touch(ENDED, [[1, 0, 0]]);
  __core4.touch(MOVED, [[1, 0, 0]]);
  assertEq(tl, ['a:moved', 'b:moved', 'a:ended', 'b:ended'], 'claims end with the touch');
  tl.length = 0;
  b.setSwallowTouches(true);
  __core4.touch(BEGAN, [[3, 0, 0]]);
  assertEq(tl, ['a:began', 'c:began', 'b:began'], 'b swallows: the touch set gets nothing');
  tl.length = 0;
  d.removeListener(b);
  __core4.touch(BEGAN, [[4, 0, 0]]);
  assertEq(tl, ['a:began', 'c:began', 'set:1']);
  tl.length = 0;
  c.onTouchBegan = () => { tl.push('c:began'); return true; };
  __core4.touch(BEGAN, [[5, 0, 0], [6, 0, 0]]);
  assertEq(tl, ['a:began', 'c:began', 'a:began', 'c:began', 'set:2'], 'claimed without swallowing: the set still gets both');
  d.removeAllListeners();

  // --- custom events: the very event object, the dispatcher as this, errors stay inside
  let got = null, gotThis = null;
  const cl = d.addCustomListener('data', function (e) { got = e; gotThis = this; });
  assert(cl instanceof cc.EventListenerCustom);
  const evt = new cc.EventCustom('data');
  evt.payload = { score: 12, names: ['a'] };
  assertEq(d.dispatchEvent(evt), undefined);
  assert(got === evt && got.payload.score === 12, 'the dispatched script object itself');
  assert(gotThis === d, 'this is the dispatcher');
  // A callback that throws: reported, the dispatch goes on.
  const afterThrow = [];
  d.addCustomListener('boom', function () { throw new Error('inside'); });
  d.addCustomListener('boom', function () { afterThrow.push(1); });
  assertEq(d.dispatchEvent(new cc.EventCustom('boom')), undefined);
  assertEq(afterThrow, [1]);
  const reported = __test.takeReportedErrors();
  assert(reported.length === 1 && /inside/.test(reported[0]), 'reported: ' + reported);
  // A non-function callback: a listener without a callback, never added.
  const empty = d.addCustomListener('empty', 5);
  assert(empty instanceof cc.EventListenerCustom);
  assertEq(empty.checkAvailable(), false);
  // A custom listener named like a listener kind gets no touches or keys.
  const impostor = cc.EventListenerCustom.create('__cc_touch_one_by_one', () => { throw new Error('no'); });
  d.addEventListenerWithFixedPriority(impostor, 1);
  __core4.touch(BEGAN, [[9, 0, 0]]);
  assertEq(__test.takeReportedErrors(), []);
  d.removeAllListeners();

  // A dispatcher of its own: the engine's events do not reach it.
  const own = new cc.EventDispatcher();
  let ownSeen = 0;
  own.addCustomListener('mine', () => ++ownSeen);
  d.dispatchEvent(new cc.EventCustom('mine'));
  own.dispatchEvent(new cc.EventCustom('mine'));
  assertEq(ownSeen, 1);
  own.removeAllListeners();
})();
