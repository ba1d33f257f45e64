// Script handlers of control events (addTargetWithActionForControlEvents /
// removeTargetWithActionForControlEvents on cc.Control.prototype): calls
// with `this` and (control, event) per event bit, duplicates, removal by
// mask, roots, the control's user-object array, refused arguments, handler
// exceptions reported and cleared, and handlers that remove themselves or
// their control while they run.
__test.openView(960, 640);
const EV = { DOWN: 1, UP_INSIDE: 32, VALUE: 256 };

(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  const button = cc.ControlButton.create('T', 'Arial', 12);
  scene.addChild(button);
  await runFrames(1);

  // --- this, arguments, one call per bit
  const calls = [];
  const target = { name: 'target' };
  function handler(control, event) { calls.push([this, control, event, arguments.length]); }
  const names = () => [__test.rootNames()['JSB_ControlButtonTarget, func'] || 0,
                       __test.rootNames()['JSB_ControlButtonTarget, target'] || 0];
  const roots = __test.rootCount();
  button.addTargetWithActionForControlEvents(target, handler, EV.DOWN | EV.VALUE);
  assertEq(__test.rootCount(), roots + 2, 'the function and the plain target are rooted');
  assertEq(names(), [1, 1], 'under their names');
  button.sendActionsForControlEvents(EV.DOWN | EV.UP_INSIDE | EV.VALUE);
  assertEq(calls.length, 2);
  assert(calls[0][0] === target && calls[0][1] === button, 'this is the target, the first argument the control');
  assertEq(calls.map((c) => [c[2], c[3]]), [[EV.DOWN, 2], [EV.VALUE, 2]]);

  // --- the same (target, function, mask) twice registers one handler
  calls.length = 0;
  button.addTargetWithActionForControlEvents(target, handler, EV.DOWN | EV.VALUE);
  assertEq(__test.rootCount(), roots + 2, 'nothing added');
  button.sendActionsForControlEvents(EV.DOWN);
  assertEq(calls.length, 1);

  // --- the same target and function for masks 1 and 2; removing mask 1 leaves 2
  const other = [];
  function second(c, e) { other.push(e); }
  button.addTargetWithActionForControlEvents(target, second, 1);
  button.addTargetWithActionForControlEvents(target, second, 2);
  button.sendActionsForControlEvents(3);
  assertEq(other, [1, 2]);
  button.removeTargetWithActionForControlEvents(target, second, 1);
  other.length = 0;
  button.sendActionsForControlEvents(3);
  assertEq(other, [2], 'only the mask-1 target went');
  // a remove that matches nothing changes nothing
  calls.length = 0;
  other.length = 0;
  button.removeTargetWithActionForControlEvents(target, function () {}, EV.DOWN);
  button.removeTargetWithActionForControlEvents({}, handler, EV.DOWN | EV.VALUE);
  button.sendActionsForControlEvents(EV.DOWN | 2);
  assertEq([calls.length, other], [1, [2]], 'the other handlers stay');
  // after a remove, the same add makes a new target
  button.removeTargetWithActionForControlEvents(target, handler, EV.DOWN | EV.VALUE);
  calls.length = 0;
  button.sendActionsForControlEvents(EV.DOWN | EV.VALUE);
  assertEq(calls.length, 0, 'removed');
  button.addTargetWithActionForControlEvents(target, handler, EV.DOWN | EV.VALUE);
  button.sendActionsForControlEvents(EV.VALUE);
  assertEq(calls.length, 1, 'added again');

  // --- a paired target: this is the layer itself
  const layer = cc.Layer.create();
  scene.addChild(layer);
  let seenThis = null;
  button.addTargetWithActionForControlEvents(layer, function () { seenThis = this; }, EV.UP_INSIDE);
  button.sendActionsForControlEvents(EV.UP_INSIDE);
  assert(seenThis === layer);

  // --- errors: nothing changes, nothing is rooted
  const before = __test.rootCount();
  const F = 'js_cocos2dx_CCControl_addTargetWithActionForControlEvents';
  for (const [args, message] of [
    [[target, handler], 'wrong number of arguments: 2, was expecting 3'],
    [[target, handler, 1, 2], 'wrong number of arguments: 4, was expecting 3'],
    [[target, handler, undefined], 'Error processing control event'],
    [[target, handler, { valueOf() { throw new Error('mask'); } }], 'mask'],
    [[5, handler, 1], 'Error processing arguments'],
    [[null, handler, 1], 'Error processing arguments'],
    [[target, 'handler', 1], 'Error processing arguments'],
    [[target, {}, 1], 'Error processing arguments'],
  ]) {
    assertThrows(() => button.addTargetWithActionForControlEvents(...args), message);
    assertThrows(() => button.removeTargetWithActionForControlEvents(...args), message);
  }
  assertEq(__test.rootCount(), before, 'refused calls root nothing');
  assertThrows(() => cc.Control.prototype.addTargetWithActionForControlEvents.call({}, target, handler, 1),
               'Invalid Native Object');
  assertThrows(() => cc.Control.prototype.removeTargetWithActionForControlEvents.call(cc.Node.create(), target, handler, 1),
               'Invalid Native Object');
  assert(__test.takeLog().some((l) => l.includes('Function: ' + F)), 'logged with the function name');
  // a control whose user object is something else is not taken for an array
  const foreign = cc.ControlButton.create();
  foreign.setUserObject(cc.Node.create());
  assertThrows(() => foreign.addTargetWithActionForControlEvents(target, handler, 1), 'Error processing arguments');

  // --- a throwing handler is reported and the next one still runs
  __test.takeReportedErrors();
  const after = [];
  const s = cc.ControlSwitch.create(cc.Sprite.create(), cc.Sprite.create(), cc.Sprite.create(), cc.Sprite.create());
  scene.addChild(s);
  s.addTargetWithActionForControlEvents(target, () => { throw new Error('handler failed'); }, EV.VALUE);
  s.addTargetWithActionForControlEvents(target, () => after.push('next'), EV.VALUE);
  s.setOn(false);
  assertEq(after, ['next']);
  assert(__test.takeReportedErrors().some((e) => /handler failed/.test(e)), 'reported');

  // --- handlers that remove themselves, the others, or the control while they run
  const order = [];
  const c2 = cc.ControlButton.create();
  scene.addChild(c2);
  const selfRemoving = function (c, e) {
    order.push('self');
    c.removeTargetWithActionForControlEvents(target, selfRemoving, EV.VALUE);
  };
  const later = () => order.push('later');
  const killer = function (c) {
    order.push('killer');
    c.removeTargetWithActionForControlEvents(target, later, EV.VALUE);
    c.setUserObject(cc.Node.create());  // the array of targets goes
    c.removeFromParent();
    __test.gc();
  };
  c2.addTargetWithActionForControlEvents(target, selfRemoving, EV.VALUE);
  c2.addTargetWithActionForControlEvents(target, killer, EV.VALUE);
  c2.addTargetWithActionForControlEvents(target, later, EV.VALUE);
  c2.sendActionsForControlEvents(EV.VALUE);
  assertEq(order, ['self', 'killer'], 'removed handlers are not called');
  order.length = 0;
  c2.sendActionsForControlEvents(EV.VALUE);
  assertEq(order, ['killer'], 'the targets the array let go live while the control holds them');
  await runFrames(2);
  __test.gc();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
