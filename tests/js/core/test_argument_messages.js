// What the log says when a generated native cannot convert an argument: a
// line naming the argument and what it must be, then the error pair (the
// location, with the source path relative to the project, and the message).
// The thrown message is the one scripts match, unchanged.

const node = new cc.Node();
const child = new cc.Node();
node.addChild(child);
const sprite = new cc.Sprite();
const layer = new cc.TMXLayer();
const whole = { x: 0, y: 0, width: 4, height: 4 };

const processing = (native) => native + ' : Error processing arguments';

// Rows of [call, thrown message, argument line].
const rows = [
  [() => layer.getTileGIDAt(5, 13), processing('js_cocos2dx_TMXLayer_getTileGIDAt'),
   'getTileGIDAt: argument 1 must be a point {x, y}'],
  [() => node.setTag('five'), processing('js_cocos2dx_Node_setTag'), 'setTag: argument 1 must be a number'],
  [() => node.reorderChild(child, 'front'), processing('js_cocos2dx_Node_reorderChild'),
   'reorderChild: argument 2 must be a number'],
  [() => node.setParent(5), processing('js_cocos2dx_Node_setParent'), 'setParent: argument 1 must be a cc.Node'],
  [() => node.setParent(new cc.Scheduler()), processing('js_cocos2dx_Node_setParent'),
   'setParent: argument 1 must be a cc.Node'],
  [() => sprite.setVertexRect(5), processing('js_cocos2dx_Sprite_setVertexRect'),
   'setVertexRect: argument 1 must be a rect {x, y, width, height}'],
  [() => sprite.setBlendFunc('add'), processing('js_cocos2dx_Sprite_setBlendFunc'),
   'setBlendFunc: argument 1 must be a blend function {src, dst}'],
  [() => ccui.Helper.restrictCapInsetRect(whole, 5), processing('js_cocos2dx_ui_Helper_restrictCapInsetRect'),
   'restrictCapInsetRect: argument 2 must be a size {width, height}'],
  [() => cc.FileUtils.getInstance().removeFile('a\u0000b'), processing('js_cocos2dx_FileUtils_removeFile'),
   'removeFile: argument 1 must be a path without U+0000'],
  [() => new cc.Event('touch'), processing('js_cocos2dx_Event_constructor'), 'new cc.Event: argument 1 must be a number'],
];

// A source path as this project names it: a file under one of its directories.
const location = /^jsb: ERROR: File (?:bindings|host|engine|platform|Classes)\/[\w/]+\.(?:cpp|h): Line: \d+, Function: (\w+)$/;

for (const [call, message, argument] of rows) {
  __test.takeLog();
  const err = assertThrows(call, undefined, argument);
  assertEq(err && err.message, message, argument + ': thrown message');
  const log = __test.takeLog();
  assertEq(log.length, 3, argument + ': log ' + JSON.stringify(log));
  assertEq(log[0], argument);
  const where = location.exec(log[1]);
  assert(where, argument + ': location line ' + log[1]);
  assertEq(where[1], message.slice(0, message.indexOf(' : ')));
  assertEq(log[2], message);
}

// An argument whose conversion throws keeps its own exception, and the log
// names no argument for it.
__test.takeLog();
assertThrows(() => node.setTag({ valueOf() { throw new Error('bang'); } }), 'bang');
assertEq(__test.takeLog().filter((l) => /: argument \d/.test(l)), []);

// Other messages name sources the same way: a missing native.
__test.takeLog();
assertThrows(() => cc.Node.prototype.getTag.call({}), 'js_cocos2dx_Node_getTag : Invalid Native Object');
const missing = __test.takeLog();
assert(location.test(missing[0]), 'location line ' + missing[0]);
