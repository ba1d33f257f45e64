// Data pointers of typed arrays and array buffer views (read by the GL bindings).
require('conversions/conv_helpers.js');

var TA = 'JSB_jsval_typedarray_to_dataptr', ABV = 'JSB_get_arraybufferview_dataptr';
function typed(v, t, storage) { return __probe.typedArray(v, t, storage); }

// A typed array of the expected kind: its own data, its length in elements.
[
  [new Int8Array([-1, 5]), 0, [-1, 5]], [new Uint8Array([1, 255]), 1, [1, 255]],
  [new Int16Array([-300, 7]), 2, [-300, 7]], [new Uint16Array([65535]), 3, [65535]],
  [new Int32Array([-5, 2147483647]), 4, [-5, 2147483647]], [new Uint32Array([4294967295]), 5, [4294967295]],
  [new Float32Array([1, 2, 3, 4.5]), 6, [1, 2, 3, 4.5]],
].forEach(function (c) {
  var r = expectOk(typed(c[0], c[1]), undefined, c[0].constructor.name);
  assertEq([r.count, r.elements], [c[2].length, c[2]], c[0].constructor.name + ' data');
  assertEq(r.inStorage, false, 'a typed array is read in place');
});
// A view into the middle of a buffer starts at its own offset.
var buf = new Float32Array([0, 1, 2, 3, 4, 5]).buffer;
assertEq(expectOk(typed(new Float32Array(buf, 8, 3), 6), undefined, 'subarray').elements, [2, 3, 4]);
assertEq(expectOk(typed(new Float32Array(0), 6), undefined, 'empty typed array').count, 0);
var big = new Float32Array(100000);
big[99999] = 7;
assertEq(expectOk(typed(big, 6), undefined, 'large').elements[99999], 7);

// Another kind: the count is already set when the kinds are compared.
var other = typed(new Int32Array(3), 6);
expectFail(other, 'TypedArray type different than expected type', 'Int32Array for Float32');
assertEq(other.value.count, 3, 'count set before the kind test');
expectReportLog(other, TA, 'TypedArray type different than expected type', 'kind mismatch');
expectFail(typed(new Uint8Array(2), 0), 'TypedArray type different than expected type', 'Uint8Array for Int8');
var f64 = typed(new Float64Array(2), 7);
expectFail(f64, 'Unsupported typedarray type', 'Float64Array');
expectReportLog(f64, TA, 'Unsupported typedarray type', 'Float64Array');
expectFail(typed(new Uint8ClampedArray(2), 8), 'Unsupported typedarray type', 'Uint8ClampedArray');

// Plain arrays for Int32, Uint32 and Float32: converted as that typed array would store them.
var r = expectOk(typed([1.5, 2, '3', true], 6), undefined, 'array as Float32');
assertEq([r.count, r.elements], [4, [1.5, 2, 3, 1]]);
assertEq(expectOk(typed([1.9, -2.9, 4294967297, '7'], 4), undefined, 'array as Int32').elements, [1, -2, 1, 7]);
assertEq(expectOk(typed([-1, 3], 5), undefined, 'array as Uint32').elements, [4294967295, 3]);
assertEq(expectOk(typed([0.1], 6), undefined, 'float narrowing').elements, [Math.fround(0.1)]);
var stored = expectOk(typed([1, 2], 4, true), undefined, 'array into caller storage');
assertEq([stored.elements, stored.inStorage], [[1, 2], true]);
var empty = expectOk(typed([], 0), undefined, 'an empty array of any kind');
assertEq([empty.count, empty.nullData], [0, true]);
expectFail(typed([1], 0), 'Unsupported typedarray type', 'array for Int8');
expectFail(typed([1], 7), 'Unsupported typedarray type', 'array for Float64');
expectFail(typed([{ valueOf: function () { throw new Error('element threw'); } }], 6), 'element threw', 'throwing element');

// Anything else.
[[{}, 'Object shall be a TypedArray or Sequence'], [5, 'Object shall be a TypedArray or Sequence'],
 [new DataView(new ArrayBuffer(4)), 'Object shall be a TypedArray or Sequence'],
 [new ArrayBuffer(4), 'Object shall be a TypedArray or Sequence'],
 [null, 'Error converting value to object'], [undefined, 'Error converting value to object']].forEach(function (c) {
  var res = typed(c[0], 6);
  expectFail(res, c[1], String(c[0]));
  expectReportLog(res, TA, c[1], String(c[0]));
});

// JSB_get_arraybufferview_dataptr: any view, its length in bytes.
function view(v) { return __probe.arrayBufferView(v); }
var fv = expectOk(view(new Float32Array(4)), undefined, 'Float32Array view');
assertEq(fv.count, 16, 'four floats are sixteen bytes');
var dv = new DataView(new ArrayBuffer(8));
dv.setUint8(3, 200);
var dvr = expectOk(view(dv), undefined, 'DataView');
assertEq([dvr.count, dvr.bytes[3]], [8, 200]);
assertEq(expectOk(view(new Uint8Array([9, 8, 7]).subarray(1)), undefined, 'subarray view').bytes, [8, 7]);
[[[1, 2], 'Not an ArrayBufferView object'], [new ArrayBuffer(4), 'Not an ArrayBufferView object'],
 [7, 'Not an ArrayBufferView object'], [null, 'Error converting value to object'],
 [undefined, 'Error converting value to object']].forEach(function (c) {
  var res = view(c[0]);
  expectFail(res, c[1], 'view of ' + String(c[0]));
  expectReportLog(res, ABV, c[1], 'view of ' + String(c[0]));
});
