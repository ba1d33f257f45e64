// Script that runs inside a native (an argument's valueOf, toString or
// getter) frees the native's receiver or an argument it already found: the
// native finishes on objects that stay alive until it returns, and they go
// right after. Generated and hand-written natives alike, each called both
// cold (a generic native call) and from compiled code, where a generated
// method takes its typed entry.
const director = cc.Director.getInstance();
const P = (x, y) => ({ x: x, y: y });

// The compacting collection a freeing call makes: off while a row's call is
// being made warm (a collection throws compiled code away).
let collecting = true;
const collect = () => { if (collecting) __test.gc(); };

// A child that lives only through its parent once the frame's autorelease
// pool has drained; kill() removes it (and so frees it).
function orphan() {
  const parent = new cc.Node();
  parent.retain();
  const child = new cc.Node();
  parent.addChild(child);
  return { parent: parent, child: child, kill() { parent.removeAllChildren(); collect(); } };
}

// A running action that lives only through its node's action manager;
// kill() stops it (and so frees it).
function runningAction(make) {
  const node = new cc.Node();
  node.retain();
  const action = make();
  node.runAction(action);
  return { node: node, action: action, kill() { node.stopAllActions(); collect(); } };
}

const retained = (obj) => { obj.retain(); return obj; };
const bezier = () => cc.BezierBy.create(100, [P(1, 1), P(2, 2), P(3, 3)]);
const line = [P(0, 0), P(1, 1), P(2, 2)];

// Each row: what it calls, how to set it up, the call (which frees the
// receiver or an argument from inside a conversion) and what must hold after.
const gone = (obj) => assertThrows(() => obj.retain(), /Invalid Native Object/);
const rows = [
  // --- receivers of hand-written natives
  ['setPosition, getter of x', orphan, (t) => t.child.setPosition({ get x() { t.kill(); return 1; }, y: 2 }),
   (t) => gone(t.child)],
  ['setPosition, valueOf of the second number', orphan,
   (t) => t.child.setPosition(1, { valueOf() { t.kill(); return 2; } }), (t) => gone(t.child)],
  ['setAnchorPoint, getter of y', orphan, (t) => t.child.setAnchorPoint({ x: 0, get y() { t.kill(); return 1; } }),
   (t) => gone(t.child)],
  ['setContentSize, getter of width', orphan,
   (t) => t.child.setContentSize({ get width() { t.kill(); return 3; }, height: 4 }), (t) => gone(t.child)],
  ['setColor, getter of r', orphan, (t) => t.child.setColor({ get r() { t.kill(); return 1; }, g: 2, b: 3 }),
   (t) => gone(t.child)],
  ['schedule, valueOf of the interval', orphan,
   (t) => t.child.schedule(function () {}, { valueOf() { t.kill(); return 1; } }), (t) => gone(t.child)],
  ['scheduleOnce, valueOf of the delay', orphan,
   (t) => t.child.scheduleOnce(function () {}, { valueOf() { t.kill(); return 1; } }), (t) => gone(t.child)],
  ['scheduleUpdateWithPriority, valueOf', orphan,
   (t) => t.child.scheduleUpdateWithPriority({ valueOf() { t.kill(); return 1; } }), (t) => gone(t.child)],
  // --- receivers of generated natives (one signature, defaults, overloads, results)
  ['setRotation, valueOf', orphan, (t) => t.child.setRotation({ valueOf() { t.kill(); return 1; } }),
   (t) => gone(t.child)],
  ['setTag, valueOf', orphan, (t) => t.child.setTag({ valueOf() { t.kill(); return 1; } }), (t) => gone(t.child)],
  ['setName, toString', orphan, (t) => t.child.setName({ toString() { t.kill(); return 'n'; } }),
   (t) => gone(t.child)],
  ['removeChildByTag, valueOf of the tag (trailing default)', orphan,
   (t) => t.child.removeChildByTag({ valueOf() { t.kill(); return 1; } }), (t) => gone(t.child)],
  ['addChild, valueOf of the z order (overloads)', orphan,
   (t) => t.child.addChild(new cc.Node(), { valueOf() { t.kill(); return 1; } }), (t) => gone(t.child)],
  ['convertToNodeSpace, getter (object result)', orphan,
   (t) => assertEq(t.child.convertToNodeSpace({ get x() { t.kill(); return 1; }, y: 2 }), P(1, 2)),
   (t) => gone(t.child)],
  ['setRotation, release of the script reference', () => {
    const t = orphan();
    t.child.retain();
    return t;
  }, (t) => {
    t.parent.removeAllChildren();
    t.child.setRotation({ valueOf() { t.child.release(); collect(); return 1; } });
  }, (t) => gone(t.child)],
  // --- object arguments found before a later conversion frees them
  ['addChild(child, killer)', () => Object.assign(orphan(), { other: retained(new cc.Node()) }),
   (t) => t.other.addChild(t.child, { valueOf() { t.kill(); return 3; } }),
   (t) => {
     assertEq(t.other.getChildrenCount(), 1, 'the child went to its new parent');
     assert(t.other.getChildren()[0] === t.child && t.child.getLocalZOrder() === 3, 'with its z order');
     t.other.removeAllChildren();
     gone(t.child);
     t.other.release();
   }],
  ['addChild(child, z, name-killer)', () => Object.assign(orphan(), { other: retained(new cc.Node()) }),
   (t) => t.other.addChild(t.child, 1, { toString() { t.kill(); return 'x'; } }),
   (t) => {
     assertEq(t.other.getChildByName('x'), t.child);
     t.other.removeAllChildren();
     gone(t.child);
     t.other.release();
   }],
  // --- actions freed while their own natives convert
  ['ActionInterval.easing, getter of the tag', () => runningAction(bezier),
   (t) => t.action.easing({ get tag() { t.kill(); return 0; }, param: 2 }), null],
  ['ActionInterval.repeat, valueOf', () => runningAction(bezier),
   (t) => t.action.repeat({ valueOf() { t.kill(); return 2; } }), null],
  ['ActionInterval._speed, valueOf', () => runningAction(bezier),
   (t) => t.action._speed({ valueOf() { t.kill(); return 2; } }), null],
  ['BezierBy.initWithDuration, valueOf of the duration', () => runningAction(bezier),
   (t) => assertEq(t.action.initWithDuration({ valueOf() { t.kill(); return 2; } }, line), true),
   (t) => gone(t.action)],
  ['CatmullRomTo.initWithDuration, getter of a point', () => runningAction(() => cc.CatmullRomTo.create(100, line)),
   (t) => t.action.initWithDuration(2, [P(0, 0), { get x() { t.kill(); return 1; }, y: 1 }]), (t) => gone(t.action)],
];

// Each row's call runs on several set-ups of its own: the first call runs
// cold, the JIT compiles the row's call after a few more (made without the
// collection) and the last one runs compiled, collection included.
__typedProbe.eagerJit();
const copies = 8;
const watched = [cc.Node.prototype.setTag, cc.Node.prototype.setRotation, cc.Node.prototype.setName];
for (const fn of watched) assert(__typedProbe.watch(fn), 'a generated method has a typed entry');

(async function () {
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  const cases = [];
  for (const [name, setup, call, check] of rows) {
    for (let i = 0; i < copies; ++i) {
      cases.push({ name: name + ' #' + i, t: setup(), call: call, check: check, collect: i === 0 || i === copies - 1 });
    }
  }
  await runFrames(2);   // the autorelease pool lets go of everything made above
  const pairs = __test.pairCount();
  for (const c of cases) {
    collecting = c.collect;
    try {
      c.call(c.t);
    } catch (e) {
      __test.fail(c.name + ': threw ' + e);
      continue;
    }
    if (c.check) c.check(c.t);
  }
  for (const c of cases) (c.t.parent || c.t.node).release();
  await runFrames(2);
  __test.gc();
  assert(__test.pairCount() < pairs, 'the freed objects left their pairs: ' + __test.pairCount() + ' < ' + pairs);
  for (const fn of watched) assert(__typedProbe.typedCalls(fn) > 0, fn.name + ' ran through its typed entry');
  __test.takeReportedErrors();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
