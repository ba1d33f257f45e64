// Bound methods called cold (a generic native call) and from code the JIT
// has compiled, where a method of a registered class takes its typed entry
// for a receiver of the class or one derived from it: the results, the
// messages and the log lines are the same on both paths; a receiver of
// another class, a primitive `this` and a call through
// Function.prototype.call with another object stay on the generic call.
// Conversions that call back into the API destructively run on both (and
// the re-entrancy and fuzz tests call every native both ways).
__typedProbe.eagerJit();
const director = cc.Director.getInstance();
const P = (x, y) => ({ x: x, y: y });
const proto = cc.Node.prototype;
const dispatcherProto = cc.EventDispatcher.prototype;
const methods = ['setTag', 'getTag', 'getPosition', 'getContentSize', 'getColor', 'getBoundingBox', 'addChild',
                 'getChildByName', 'removeChild', 'setRotation', 'getRotation', 'runAction', 'setOpacity',
                 'getOpacity', 'setVisible', 'isVisible', 'getNumberOfRunningActions', 'stopAllActions']
  .map((m) => [proto, m]).concat([[dispatcherProto, 'removeListeners']]);
for (const [p, m] of methods) assert(__typedProbe.watch(p[m]), m + ' has a typed entry');
assertEq(__typedProbe.watch(cc.Node.create), false, 'a static has no typed entry');
assertEq(__typedProbe.watch(proto.ctor), false, 'ctor has no typed entry');
const typedSoFar = () => methods.reduce((n, [p, m]) => n + __typedProbe.typedCalls(p[m]), 0);

// Objects that live past the frames below.
const keep = (obj) => { obj.retain(); return obj; };
const node = keep(new cc.Node());
node.setPosition(3, 4);
node.setContentSize(5, 6);
node.setColor({ r: 10, g: 20, b: 30 });
const sprite = keep(new cc.Sprite());
const action = keep(cc.FadeIn.create(1));
action.nodeSetTag = proto.setTag;
const parent = keep(new cc.Node());
let freed = new cc.Node();
parent.addChild(freed);
// A menu item keeps its click callback and the callback's `this` in its
// script slots, beside its pairing.
const owner = { name: 'owner' };
const clicks = [];
const onClick = function (sender) { clicks.push([this, sender]); };
const item = keep(cc.MenuItem.create(onClick, owner));
const dispatcher = director.getEventDispatcher();

// Each row: what is called, the call (its own function, so the JIT compiles
// it after a few runs), what it gives ({ ok: result } or { error: message })
// and whether a typed entry is taken once it is compiled.
const rows = [
  ['setTag, getTag', () => { node.setTag(7); return node.getTag(); }, { ok: 7 }, true],
  ['getPosition: a new object each call', () => {
    const a = node.getPosition();
    a.x = 99;
    return [node.getPosition(), a === node.getPosition()];
  }, { ok: [P(3, 4), false] }, true],
  ['getContentSize', () => node.getContentSize(), { ok: { width: 5, height: 6 } }, true],
  ['getColor', () => node.getColor(), { ok: { r: 10, g: 20, b: 30 } }, true],
  ['getBoundingBox', () => node.getBoundingBox(), { ok: { x: 3, y: 4, width: 5, height: 6 } }, true],
  ['overloads: addChild(child, z, name)', () => {
    const kid = new cc.Node();
    node.addChild(kid, 2, 'kid');
    const found = node.getChildByName('kid') === kid;
    node.removeChild(kid);
    return found;
  }, { ok: true }, true],
  ['derived receiver', () => { sprite.setRotation(30); return sprite.getRotation(); }, { ok: 30 }, true],
  ['wrong count', () => node.setTag(), { error: 'js_cocos2dx_Node_setTag : wrong number of arguments: 0, was expecting 1' }, true],
  ['wrong count, overloads', () => node.getPosition(1),
   { error: 'js_cocos2dx_Node_getPosition : wrong number of arguments' }, true],
  ['failed conversion', () => node.setTag('abc'), { error: 'js_cocos2dx_Node_setTag : Error processing arguments' }, true],
  ['object argument of another class', () => node.runAction(sprite),
   { error: 'js_cocos2dx_Node_runAction : Error processing arguments' }, true],
  ['unpaired receiver of the class (the prototype)', () => proto.setTag(1),
   { error: 'js_cocos2dx_Node_setTag : Invalid Native Object' }, true],
  ['freed receiver', () => freed.getTag(), { error: 'js_cocos2dx_Node_getTag : Invalid Native Object' }, true],
  ['receiver of another class', () => action.nodeSetTag(1),
   { error: 'js_cocos2dx_Node_setTag : Invalid Native Object' }, false],
  ['Function.prototype.call with another object', () => proto.setTag.call(action, 1),
   { error: 'js_cocos2dx_Node_setTag : Invalid Native Object' }, false],
  ['primitive this', () => proto.getTag.call(5), { error: 'js_cocos2dx_Node_getTag : Invalid Native Object' }, false],
  // Arguments the typed entry converts itself, and values beside them that
  // only the full conversion takes: the same results either way.
  ['numbers: a double, a numeric text, a double for an integer', () => {
    node.setRotation(1.5);
    const a = node.getRotation();
    node.setRotation('45');
    const b = node.getRotation();
    node.setTag(2.7);
    const c = node.getTag();
    node.setTag(-2.7);
    return [a, b, c, node.getTag()];
  }, { ok: [1.5, 45, 2, -2] }, true],
  ['narrowed integers: opacities 300, -1 and 2^32 + 7 (out of int32 range)', () => [300, -1, 4294967303].map((v) => {
    node.setOpacity(v);
    return node.getOpacity();
  }), { ok: [44, 255, 0] }, true],
  ['truth values', () => [0, 1, '', 'x', null, {}, NaN, true].map((v) => {
    node.setVisible(v);
    return node.isVisible();
  }), { ok: [false, true, false, true, false, true, false, true] }, true],
  ['object argument', () => {
    node.runAction(cc.DelayTime.create(10));
    const running = node.getNumberOfRunningActions();
    node.stopAllActions();
    return [running, node.getNumberOfRunningActions()];
  }, { ok: [1, 0] }, true],
  ['object argument without a native', () => node.runAction({}), { error: 'Invalid Native Object' }, true],
  ['object argument freed', () => node.runAction(freed), { error: 'Invalid Native Object' }, true],
  ['a chain form with a default', () => {
    dispatcher.removeListeners(node);
    dispatcher.removeListeners(node, true);
    return true;
  }, { ok: true }, true],
  ['receiver whose script slots hold a callback', () => {
    clicks.length = 0;
    item.setTag(4);
    __core4.activate(item);
    return [item.getTag(), clicks.length, clicks[0][0] === owner, clicks[0][1] === item,
            __core4.slot(item, 0) === onClick, __core4.slot(item, 1) === owner];
  }, { ok: [4, 1, true, true, true, true] }, true],
  // The engine call runs script that drops the receiver from the tree (its
  // last owner but the call's own hold).
  ['removeChild whose onExit drops the receiver', () => {
    const holder = new cc.Node();
    director.getRunningScene().addChild(holder);
    const kid = new cc.Node();
    holder.addChild(kid);
    kid.onExit = function () {
      cc.Node.prototype.onExit.call(this);
      holder.removeFromParent();
    };
    holder.removeChild(kid);
    return [kid.getParent(), holder.getParent()];
  }, { ok: [null, null] }, true],
  // The argument's conversion calls back into the receiver and drops it from
  // its parent (the receiver is held by a script reference only).
  ['setTag, valueOf re-enters', () => {
    const kid = new cc.Node();
    parent.addChild(kid);
    kid.setTag({ valueOf() { kid.setTag(5); kid.removeFromParent(); return 2; } });
    return [kid.getTag(), kid.getParent()];
  }, { ok: [2, null] }, true],
];

const copies = 10;
(async function () {
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(2);
  parent.removeAllChildren();   // `freed` goes; its script object stays, unpaired
  __test.gc();
  __test.takeLog();
  for (const [name, call, expected, typed] of rows) {
    const before = typedSoFar();
    let firstLog = null;
    for (let i = 0; i < copies; ++i) {
      let out;
      try {
        out = { ok: call() };
      } catch (e) {
        out = { error: e.message };
      }
      const log = __test.takeLog();
      assertEq(out, expected, name + ' #' + i);
      if (firstLog === null) firstLog = log;
      else assertEq(log, firstLog, name + ' #' + i + ': the log lines of the first call');
    }
    const took = typedSoFar() - before;
    if (typed) assert(took > 0, name + ': compiled calls took the typed entry');
    else assertEq(took, 0, name + ': no typed entry taken');
    await runFrames(1);
  }
  __test.takeReportedErrors();
  for (const obj of [node, sprite, action, parent, item]) obj.release();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
