// Physics handles as script integers and as script objects. The probe's
// natives are addresses far above 4 GiB, named by a small index.
require('conversions/conv_helpers.js');

function handle(op, arg) { return __probe.handle(op, arg); }

// The integer form is the registry's id, never the (64-bit) address, and reads back.
var id = expectOk(handle('register', 1), undefined, 'register');
assert(id > 0 && (id | 0) === id, 'a positive int32 id');
assertEq(expectOk(handle('toJsval', 1), undefined, 'handle_to_jsval'), id);
assertEq(expectOk(handle('fromJsval', id), undefined, 'jsval_to_handle'), 1, 'the same native comes back');
assertEq(expectOk(handle('fromJsval', String(id)), undefined, 'id as text'), 1, 'read as jsval_to_int32 reads');
assertEq(expectOk(handle('fromJsval', id + 0.7), undefined, 'fractional id'), 1, 'truncated toward zero');
var id2 = expectOk(handle('register', 2), undefined, 'second native');
assert(id2 !== id, 'distinct natives, distinct ids');
assertEq(expectOk(handle('fromJsval', id2), undefined, 'second'), 2);

// Unknown, never-given and dead ids are refused without a report.
[0, -1, 999999, NaN, undefined, 'abc', null].forEach(function (v) {
  var r = handle('fromJsval', v);
  expectFail(r, null, 'handle ' + String(v));
  assertEq(r.log, [], 'no log for ' + String(v));
});
assertEq(expectOk(handle('toJsval', 77), undefined, 'unknown native'), 0, 'an unknown native is 0');
handle('unregister', 1);
expectFail(handle('fromJsval', id), null, 'a dead native');
assertEq(handle('toJsval', 1).value, 0, 'a dead native has no id');
var again = expectOk(handle('register', 1), undefined, 'the address reused');
assert(again !== id, 'ids are never reused');
expectFail(handle('fromJsval', id), null, 'the old id stays dead');
assertEq(handle('fromJsval', again).value, 1);

// The object form: one script object per native, a borrowed record.
var body = expectOk(handle('wrap', 3), undefined, 'c_class_to_jsval');
assertEq(typeof body, 'object');
assertEq(handle('wrap', 3).value, body, 'the same object for the same native');
assertEq(expectOk(handle('unwrap', body), undefined, 'jsval_to_c_class'), [3, 1], 'handle and borrowed flags');
__test.gc();
assertEq(handle('wrap', 3).value, body, 'still the same object after a compacting collection');
assertEq(handle('unwrap', body).value, [3, 1]);
var other = expectOk(handle('wrap', 4), undefined, 'another native');
assert(other !== body, 'another native, another object');
// A native of another kind at the same address does not get the old object.
var shape = expectOk(handle('wrapShape', 3), undefined, 'same address as a shape');
assert(shape !== body, 'kinds are not mixed');
assertEq(handle('unwrap', shape).value, [3, 1]);

// Values that carry no record are refused and reported.
[null, undefined, {}, 5, 'str'].forEach(function (v) {
  var r = handle('unwrap', v);
  expectFail(r, 'Error converting jsval to object', 'unwrap ' + String(v));
  expectReportLog(r, 'jsval_to_c_class', 'Error converting jsval to object', 'unwrap ' + String(v));
});
