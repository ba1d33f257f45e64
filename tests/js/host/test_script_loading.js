// Script loading: the cache, require and executeScript, .jsc preference.
const dir = 'scratch';
__test.writeFile(dir + '_probe.txt', ''); // the work directory is writable

function write(path, text) { __test.writeFile(path, text); }
this.loads = {};
function counter(name) { return `loads['${name}'] = (loads['${name}'] || 0) + 1;`; }

// require runs a file, once compiled, many times run.
write('mod_a.js', counter('a'));
assertEq(require('mod_a.js'), undefined);
require('mod_a.js');
assertEq(loads.a, 2, 'ran twice');
assert(__test.isScriptCached(__test.fullPath('mod_a.js')), 'cached under the full path');
// An edit is not seen until the cache entry is forgotten.
write('mod_a.js', counter('a') + counter('a_edited'));
require('mod_a.js');
assertEq(loads.a_edited, undefined, 'cached script still used');
__cleanScript('mod_a.js');
assert(!__test.isScriptCached(__test.fullPath('mod_a.js')));
require('mod_a.js');
assertEq(loads.a_edited, 1, 'edited file read again');

// No arguments: nothing runs; a number is a file name.
assertEq(require(), undefined);
write('42', counter('n42'));
require(42);
assertEq(loads.n42, 1);

// Extra arguments change nothing unless the second is a string.
write('mod_b.js', counter('b'));
executeScript('mod_b.js', 5);
executeScript('mod_b.js', 'x', 'y');
__jsc__.executeScript('mod_b.js');
assertEq(loads.b, 3);
assertThrows(() => executeScript('mod_b.js', 'debug'), 'Invalid global object: debug');

// A missing file or a file that throws gives a catchable error, and the
// failure line of the host is logged only for the throwing file.
__test.takeLog();
assertThrows(() => require('no/such/file.js'), 'Could not run script: no/such/file.js');
assertEq(__test.takeLog(), [], 'a missing file logs nothing');
write('throws.js', counter('t') + 'throw new Error("top level");');
assertThrows(() => require('throws.js'), 'Could not run script');
assertEq(__test.takeLog(), ['(evaluatedOK == JS_FALSE)']);
assertEq(loads.t, 1, 'what ran before the throw stays done');
assert(/top level/.test(__test.takeReportedErrors().join()), 'the error reached the reporter');
assert(__test.isScriptCached(__test.fullPath('throws.js')), 'a throwing script stays cached');
write('syntax.js', 'this is not javascript');
assertThrows(() => require('syntax.js'), 'Could not run script');
assert(!__test.isScriptCached(__test.fullPath('syntax.js')), 'nothing cached on a syntax error');
__test.takeReportedErrors();

// The precompiled form is preferred, keyed by the path without extension.
write('pre.js', counter('pre_source'));
write('pre_src_for_jsc.js', counter('pre_compiled'));
__test.encodeScript('pre_src_for_jsc.js', 'pre.jsc');
require('pre.js');
assertEq([loads.pre_compiled, loads.pre_source], [1, undefined], '.jsc wins');
assert(__test.isScriptCached('pre.jsc'));
assert(!__test.isScriptCached(__test.fullPath('pre.js')));
// A .jsc that does not decode falls back to the source.
write('bad.js', counter('bad_source'));
write('bad.jsc', 'not an encoded script at all');
require('bad.js');
assertEq(loads.bad_source, 1);
assert(!__test.isScriptCached('bad.jsc') && __test.isScriptCached(__test.fullPath('bad.js')));
// A source cached earlier stays in use when a .jsc appears later.
write('late.js', counter('late_source'));
require('late.js');
__test.encodeScript('pre_src_for_jsc.js', 'late.jsc');
require('late.js');
assertEq(loads.late_source, 2);
// Only the last path component's extension is cut.
write('data.old/boot', counter('boot_source'));
__test.encodeScript('pre_src_for_jsc.js', 'data.jsc');
require('data.old/boot');
assertEq(loads.boot_source, 1, 'data.jsc is not the compiled form of data.old/boot');
// A path without extension looks for NAME.jsc first.
write('noext', counter('noext_source'));
__test.encodeScript('pre_src_for_jsc.js', 'noext.jsc');
const beforePre = loads.pre_compiled;
require('noext');
assertEq([loads.noext_source, loads.pre_compiled], [undefined, beforePre + 1]);

// Scripts run in the caller's global.
write('defines.js', 'var definedByRequire = 17;');
require('defines.js');
assertEq(definedByRequire, 17);
