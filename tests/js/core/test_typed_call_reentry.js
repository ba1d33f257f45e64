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
const methods = ['setTag', 'getTag', 'getPosition', 'getContentSize', 'getColor', 'getBoundingBox', 'addChild',
                 'getChildByName', 'removeChild', 'setRotation', 'getRotation', 'runAction'];
for (const m of methods) assert(__typedProbe.watch(proto[m]), m + ' has a typed entry');
assertEq(__typedProbe.watch(cc.Node.create), false, 'a static has no typed entry');
assertEq(__typedProbe.watch(proto.ctor), false, 'ctor has no typed entry');
const typedSoFar = () => methods.reduce((n, m) => n + __typedProbe.typedCalls(proto[m]), 0);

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
  for (const obj of [node, sprite, action, parent]) obj.release();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
