// The host's global functions, their attributes and their messages.

// Definitions and attributes.
for (const name of ['require', 'log', 'executeScript', 'forceGC', '__getPlatform', '__getOS',
                    '__getVersion', '__restartVM', '__cleanScript']) {
  assertEq(typeof this[name], 'function', name + ' is a function');
  const d = Object.getOwnPropertyDescriptor(this, name);
  assert(!d.writable && !d.configurable, name + ' is read-only and permanent');
  assertEq(d.enumerable, name === '__restartVM', name + ' enumerable');
}
for (const name of ['garbageCollect', 'dumpRoot', 'addGCRootObject', 'removeGCRootObject', 'executeScript']) {
  const d = Object.getOwnPropertyDescriptor(__jsc__, name);
  assert(d.enumerable && !d.writable && !d.configurable, '__jsc__.' + name + ' attributes');
}
assertEq([require.length, log.length, executeScript.length, forceGC.length, __cleanScript.length], [1, 0, 1, 0, 1]);
assertEq(typeof cc, 'object', 'cc is made by the host');

// Platform queries.
assertEq(__getOS(), 'Windows');
assertEq(typeof __getPlatform(), 'number');
assert(typeof __getVersion() === 'string' && __getVersion().length > 0 && __getVersion().length <= 255);
for (const [fn, msg] of [[__getOS, 'Invalid number of arguments in __getOS'],
                         [__getPlatform, 'Invalid number of arguments in __getPlatform'],
                         [__getVersion, 'Invalid number of arguments in __getVersion']]) {
  assertThrows(() => fn(1), msg);
}

// log converts its argument (toString runs) and prints nothing.
let converted = 0;
__test.takeLog();
assertEq(log({ toString() { converted++; return 'x'; } }), undefined);
assertEq(log(), undefined);
assertEq(converted, 1, 'toString ran once');
assertEq(__test.takeLog(), [], 'log printed nothing');

// forceGC and garbageCollect.
assertEq(forceGC(), undefined);
assertEq(__jsc__.garbageCollect(), undefined);

// addGCRootObject / removeGCRootObject.
assertThrows(() => __jsc__.addGCRootObject(), 'Invalid number of arguments');
assertThrows(() => __jsc__.removeGCRootObject(1, 2), 'Invalid number of arguments');
const before = __test.rootNames()['from-js'] || 0;
const kept = { tag: 'kept' };
__jsc__.addGCRootObject(kept);
__jsc__.addGCRootObject(kept); // a second root of the same object is not made
assertEq(__test.rootNames()['from-js'], before + 1, 'one root per object');
__test.gc();
assertEq(kept.tag, 'kept');
__jsc__.removeGCRootObject(kept);
__jsc__.removeGCRootObject({}); // never rooted: nothing happens
assertEq(__test.rootNames()['from-js'] || 0, before);
assertEq(__jsc__.addGCRootObject(null), undefined, 'null roots nothing');

// __cleanScript argument checks.
assertThrows(() => __cleanScript(), 'Invalid number of arguments in JSB_cleanScript');
assertThrows(() => __cleanScript('a', 'b'), 'Invalid number of arguments in JSB_cleanScript');
__test.takeLog();
assertThrows(() => __cleanScript(3), 'Error js file in clean script');
const lines = __test.takeLog();
assert(/^jsb: ERROR: File .*: Line: \d+, Function: JSB_cleanScript$/.test(lines[0]), 'location line: ' + lines[0]);
assertEq(lines[1], 'Error js file in clean script');
assertEq(__cleanScript('nothing/cached.js'), undefined);

// __restartVM with an argument fails with a logged and reported message.
__test.takeLog();
assertThrows(() => __restartVM(1), 'Invalid number of arguments in __restartVM');
assert(/Function: JSB_core_restartVM$/.test(__test.takeLog()[0]));

// parseConfigByScript calls __onParseConfig by name.
assertEq(__test.parseConfigByScript(1, 'text'), false, 'no __onParseConfig');
let got;
this.__onParseConfig = function (type, text) { got = [type, text]; return false; };
assertEq(__test.parseConfigByScript(7, 'héllo'), true, 'whatever it returns');
assertEq(got, [7, 'héllo']);
this.__onParseConfig = function () { throw new Error('bad config'); };
assertEq(__test.parseConfigByScript(1, ''), false, 'a throwing hook');
__test.takeReportedErrors();
this.__onParseConfig = null;
assertEq(__test.parseConfigByScript(1, ''), false, 'null is present but not callable');
__test.takeReportedErrors();
