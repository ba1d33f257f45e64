// The generated natives' conventions, on cc.Node, cc.Scene and cc.Scheduler:
// receiver lookup before the count check, the count messages, the error exit
// (two log lines, after a failed conversion's line naming its argument; the
// message reported unless an exception is pending), the
// conversions by type, overload chains and default arguments.
const node = new cc.Node();
const child = new cc.Node();

function logSince(fn) {
  __test.takeLog();
  fn();
  return __test.takeLog();
}

// --- receivers
{
  const receivers = [{}, 5, 'text', undefined, null, cc.Node.prototype, new cc.Scheduler()];
  for (const self of receivers) {
    // Even with a wrong count the receiver is looked at first.
    assertThrows(() => cc.Node.prototype.setTag.call(self, 1, 2, 3), 'js_cocos2dx_Node_setTag : Invalid Native Object');
  }
  assertThrows(() => cc.Scheduler.prototype.getTimeScale.call(node), 'js_cocos2dx_Scheduler_getTimeScale : Invalid Native Object');
  // A derived class is a valid receiver.
  const scene = new cc.Scene();
  cc.Node.prototype.setTag.call(scene, 9);
  assertEq(scene.getTag(), 9);

  let lines = [];
  const log = logSince(() => {
    try { cc.Node.prototype.getTag.call({}); } catch (e) { lines.push(String(e.message)); }
  });
  assertEq(lines, ['js_cocos2dx_Node_getTag : Invalid Native Object']);
  assertEq(log.length, 2);
  assert(/^jsb: ERROR: File .*jsb_cocos2dx_auto\w*\.cpp: Line: \d+, Function: js_cocos2dx_Node_getTag$/.test(log[0]), log[0]);
  assertEq(log[1], 'js_cocos2dx_Node_getTag : Invalid Native Object');
}

// --- count messages (no log lines)
{
  const cases = [
    [() => node.setTag(), 'js_cocos2dx_Node_setTag : wrong number of arguments: 0, was expecting 1'],
    [() => node.getTag(1), 'js_cocos2dx_Node_getTag : wrong number of arguments: 1, was expecting 0'],
    [() => node.reorderChild(child), 'js_cocos2dx_Node_reorderChild : wrong number of arguments: 1, was expecting 2'],
    [() => cc.Node.create(1), 'js_cocos2dx_Node_create : wrong number of arguments'],
    [() => cc.Scene.create(1), 'js_cocos2dx_Scene_create : wrong number of arguments'],
    [() => cc.Scene.createWithSize(), 'js_cocos2dx_Scene_createWithSize : wrong number of arguments'],
    [() => new cc.Scene().initWithSize(), 'js_cocos2dx_Scene_initWithSize : wrong number of arguments: 0, was expecting 1'],
    [() => node.removeChild(child, true, 1), 'js_cocos2dx_Node_removeChild : wrong number of arguments: 3, was expecting 1'],
    [() => node.removeChild(), 'js_cocos2dx_Node_removeChild : wrong number of arguments: 0, was expecting 1'],
    [() => node.setCameraMask(), 'js_cocos2dx_Node_setCameraMask : wrong number of arguments: 0, was expecting 1'],
    [() => node.removeAllChildren(true, 1), 'js_cocos2dx_Node_removeAllChildrenWithCleanup : wrong number of arguments'],
    [() => node.removeFromParent(1, 2), 'js_cocos2dx_Node_removeFromParentAndCleanup : wrong number of arguments'],
    [() => node.setScale(), 'js_cocos2dx_Node_setScale : wrong number of arguments'],
    [() => node.getPosition(1), 'js_cocos2dx_Node_getPosition : wrong number of arguments'],
    [() => node.getPosition(1, 2), 'js_cocos2dx_Node_getPosition : wrong number of arguments'],
    [() => node.getParent(1), 'js_cocos2dx_Node_getParent : wrong number of arguments'],
    [() => node.getChildren(0), 'js_cocos2dx_Node_getChildren : wrong number of arguments'],
    [() => node.draw(1, 2, 3), 'js_cocos2dx_Node_draw : wrong number of arguments'],
    [() => node.visit(1), 'js_cocos2dx_Node_visit : wrong number of arguments'],
    [() => node.removeComponent(), 'js_cocos2dx_Node_removeComponent : wrong number of arguments'],
  ];
  for (const [fn, message] of cases) {
    const log = logSince(() => assertThrows(fn, message));
    assertEq(log, [], 'no log line for ' + message);
  }
  // An overload chain one of whose forms took the count but could not
  // convert an argument: the same message, after a line naming the argument.
  const chains = [
    [() => node.setAdditionalTransform(null), 'js_cocos2dx_Node_setAdditionalTransform : wrong number of arguments',
     'setAdditionalTransform: argument 1 must be a transform {a, b, c, d, tx, ty}'],
    [() => node.addChild(null), 'js_cocos2dx_Node_addChild : wrong number of arguments', 'addChild: argument 1 must be a cc.Node'],
    [() => node.addChild(child, 'x'), 'js_cocos2dx_Node_addChild : wrong number of arguments', 'addChild: argument 2 must be a number'],
    [() => node.addChild(new cc.Scheduler()), 'js_cocos2dx_Node_addChild : wrong number of arguments',
     'addChild: argument 1 must be a cc.Node'],
  ];
  for (const [fn, message, argument] of chains) {
    const log = logSince(() => assertThrows(fn, message));
    assertEq(log, [argument], 'the argument line for ' + message);
  }
  // The whole message, numbers included.
  try { node.setTag(); } catch (e) { assertEq(e.message, 'js_cocos2dx_Node_setTag : wrong number of arguments: 0, was expecting 1'); }
}

// --- conversions by type
{
  const tags = [['5', 5], [null, 0], [-3.9, -3], [2.9, 2], [true, 1], [' 7 ', 7]];
  for (const [v, want] of tags) { node.setTag(v); assertEq(node.getTag(), want, 'setTag(' + v + ')'); }
  for (const bad of ['five', undefined, NaN, {}, [1, 2]]) {
    const log = logSince(() => assertThrows(() => node.setTag(bad), 'js_cocos2dx_Node_setTag : Error processing arguments'));
    // The argument's line, then the error pair.
    assertEq(log.length, 3);
    assertEq(log[0], 'setTag: argument 1 must be a number');
    assertEq(log[2], 'js_cocos2dx_Node_setTag : Error processing arguments');
  }
  node.setRotation(undefined);
  assert(Number.isNaN(node.getRotation()), 'a float takes NaN');
  node.setRotation('abc');
  assert(Number.isNaN(node.getRotation()));
  node.setRotation('45');
  assertEq(node.getRotation(), 45);
  // A conversion that throws keeps its own exception.
  assertThrows(() => node.setRotation({ valueOf() { throw new Error('boom'); } }), 'boom');
  assertThrows(() => node.setTag({ valueOf() { throw new Error('bang'); } }), 'bang');

  for (const [v, want] of [['false', true], [0, false], [NaN, false], ['', false], [{}, true], [undefined, false]]) {
    node.setVisible(v);
    assertEq(node.isVisible(), want, 'setVisible(' + v + ')');
  }
  for (const [v, want] of [[null, 'null'], [12, '12'], [undefined, 'undefined'], ['ünï', 'ünï']]) {
    node.setName(v);
    assertEq(node.getName(), want);
  }
  for (const [v, want] of [[300, 44], [-1, 255], [256, 0], [255.9, 255], ['128', 128]]) {
    node.setOpacity(v);
    assertEq(node.getOpacity(), want, 'setOpacity(' + v + ')');
  }
  assertThrows(() => node.setOpacity(undefined), 'js_cocos2dx_Node_setOpacity : Error processing arguments');
  for (const [v, want] of [[65537, 1], [-1, 65535], [3, 3]]) {
    node.setCameraMask(v, false);
    assertEq(node.getCameraMask(), want);
  }
  node.updateDisplayedColor({ r: 300, g: 0, b: 0 });
  assertEq(node.getDisplayedColor(), { r: 44, g: 0, b: 0 });

  // Pointers: null fails the conversion, an unpaired object is "Invalid Native Object".
  assertThrows(() => node.removeChild(null), 'js_cocos2dx_Node_removeChild : Error processing arguments');
  assertThrows(() => node.removeChild(new cc.Scheduler()), 'js_cocos2dx_Node_removeChild : Error processing arguments');
  let log = logSince(() => assertThrows(() => node.addChild({}), 'Invalid Native Object'));
  assertEq(log[1], 'Invalid Native Object');
  assert(/Function: js_cocos2dx_Node_addChild$/.test(log[0]));
  try { node.removeChild({}); } catch (e) { assertEq(e.message, 'Invalid Native Object'); }

  // One signature converts every argument before failing once.
  let converted = 0;
  const counted = { valueOf() { ++converted; return 1; } };
  log = logSince(() => assertThrows(() => node.reorderChild(null, counted), 'js_cocos2dx_Node_reorderChild : Error processing arguments'));
  assertEq(converted, 1);
  assertEq(log, ['reorderChild: argument 1 must be a cc.Node', log[1], 'js_cocos2dx_Node_reorderChild : Error processing arguments']);
  // An overload chain converts again in each form, stopping at the first failure.
  converted = 0;
  const nameArg = { valueOf() { return NaN; }, toString() { return 'named'; } };
  const kid = new cc.Node();
  node.addChild(kid, counted, nameArg);
  assertEq(converted, 2, 'the z order is converted by both three-argument forms');
  assertEq(kid.getName(), 'named');

  // Value types.
  assertThrows(() => node.setPosition3D({ x: 1, y: 2 }), 'js_cocos2dx_Node_setPosition3D : Error processing arguments');
  const p = node.convertToWorldSpace({ x: 1 });
  assert(Number.isNaN(p.y) && typeof p.x === 'number');
  assertThrows(() => node.setNormalizedPosition(5), 'js_cocos2dx_Node_setNormalizedPosition : Error processing arguments');
  // A matrix must be 16 numbers; the conversion's own report stays.
  const fifteen = new Array(15).fill(0);
  log = logSince(() => assertThrows(() => node.setNodeToParentTransform(fifteen), 'array length error: 15, was expecting 16'));
  assertEq(log[1], 'js_cocos2dx_Node_setNodeToParentTransform : Error processing arguments');
  assertThrows(() => node.setNodeToParentTransform(node.getNodeToParentTransform()), /js_cocos2dx_Node_setNodeToParentTransform : Error processing arguments|array length error/);
  // An affine transform is made of anything but null and undefined.
  node.setAdditionalTransform(5);
  node.setAdditionalTransform({ a: 1, b: 0, c: 0, d: 1, tx: 0, ty: 0 });
  assertThrows(() => node.draw({}, new Array(16).fill(0), 0), 'Invalid Native Object');
  assertThrows(() => node.setAdditionalTransform({ get a() { throw new Error('getter'); } }), /getter|wrong number of arguments/);
  node.draw();
  node.visit();
}

// --- statics
{
  assertThrows(() => cc.Scene.createWithSize(5), 'js_cocos2dx_Scene_createWithSize : Error processing arguments');
  const s = cc.Scene.createWithSize({ width: 30, height: 20 });
  assertEq(s.getContentSize(), { width: 30, height: 20 });
  // A static function needs no receiver.
  assert(cc.Node.create.call(null) instanceof cc.Node);
}

// --- callback arguments never fail on their kind
{
  for (const v of [null, undefined, 5, 'f', {}]) {
    assertEq(node.setOnEnterCallback(v), undefined);
  }
  assertEq(node.getOnEnterCallback(), null);
  node.setOnEnterCallback(function () {});
  assertEq(node.getOnEnterCallback(), null, 'a callback has no script form');
  assertThrows(() => node.setOnEnterCallback(), 'js_cocos2dx_Node_setOnEnterCallback : wrong number of arguments: 0, was expecting 1');
}

// --- cc.Scene
{
  const scene = cc.Scene.create();
  assert(scene instanceof cc.Scene && scene instanceof cc.Node);
  assertThrows(() => scene.render(null), 'js_cocos2dx_Scene_render : Error processing arguments');
  assertThrows(() => scene.render(new cc.Node()), 'js_cocos2dx_Scene_render : Error processing arguments');
  assertThrows(() => scene.render({}), 'Invalid Native Object');
  assertThrows(() => scene.onProjectionChanged(null), 'js_cocos2dx_Scene_onProjectionChanged : Error processing arguments');
  assertThrows(() => scene.onProjectionChanged({}), 'Invalid Native Object');
  assertEq(scene.init(), true);
  assertEq(scene.initWithPhysics(), true);
  assertEq(scene.initWithSize({ width: 4, height: 5 }), true);
  assertEq(scene.getContentSize(), { width: 4, height: 5 });
  assertThrows(() => scene.initWithSize(1), 'js_cocos2dx_Scene_initWithSize : Error processing arguments');
  assert(cc.Scene.createWithPhysics() instanceof cc.Scene);
  const bare = new cc.Scene();
  assertEq(bare.getDefaultCamera(), null, 'a scene made by its constructor has no camera until init');
  bare.init();
  assert(bare.getDefaultCamera() instanceof cc.Camera);
  assertThrows(() => cc.Scene.prototype.getDefaultCamera.call(new cc.Node()), 'js_cocos2dx_Scene_getDefaultCamera : Invalid Native Object');
}
