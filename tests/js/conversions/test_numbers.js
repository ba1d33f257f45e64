// Integer readers and writers: 32-bit semantics on every machine.
require('conversions/conv_helpers.js');

var MIN = -2147483648, MAX = 2147483647;
var objSeven = { valueOf: function () { return 7; } };
var throwing = { valueOf: function () { throw new Error('valueOf threw'); } };

function number(kind) {
  return function (v) { return __probe.number(kind, v); };
}

// jsval_to_int32 (and jsval_to_int, which shares it): past the 32-bit range,
// the nearest end, so a number never changes sign.
var int32Rows = [
  { input: 3.9, out: 3 }, { input: -3.9, out: -3 }, { input: '12', out: 12 }, { input: true, out: 1 },
  { input: false, out: 0 }, { input: null, out: 0 }, { input: -0, out: 0 }, { input: 2147483647, out: 2147483647 },
  { input: MIN, out: MIN }, { input: 2147483648, out: MAX }, { input: -2147483649, out: MIN },
  { input: Infinity, out: MAX }, { input: -Infinity, out: MIN }, { input: 1e300, out: MAX }, { input: -1e300, out: MIN },
  { input: 1e10, out: MAX }, { input: Math.pow(2, 34), out: MAX }, { input: -1e10, out: MIN }, { input: '1e10', out: MAX },
  { input: 2147483647.9, out: 2147483647 }, { input: ' 42 ', out: 42 }, { input: '0x10', out: 16 },
  { input: '', out: 0 }, { input: [5], out: 5 }, { input: objSeven, out: 7 },
  { input: undefined, fail: null }, { input: NaN, fail: null }, { input: 'abc', fail: null }, { input: {}, fail: null },
  { input: [1, 2], fail: null }, { input: throwing, fail: 'valueOf threw' },
];
runTable(int32Rows, number('int32'));
runTable(int32Rows, number('int'));

// A symbol cannot become a number: the engine's TypeError stays pending.
var sym = __probe.number('int32', Symbol('s'));
assertEq(sym.ok, false);
assert(sym.error !== null && sym.error.length > 0, 'symbol conversion leaves its TypeError');

// jsval_to_uint: unsigned, the number's low 32 bits (as jsval_to_uint32).
runTable([
  { input: -1, out: 4294967295 }, { input: 3.9, out: 3 }, { input: 2147483648, out: 2147483648 },
  { input: Infinity, out: 0 }, { input: 4294967296, out: 0 }, { input: 1e10, out: 1410065408 },
  { input: undefined, fail: null },
], number('uint'));

// jsval_to_ssize_t: as int32; a failure writes 0.
runTable([{ input: 5.5, out: 5 }, { input: -7, out: -7 }, { input: 2147483648, out: MAX }, { input: -1e10, out: MIN }],
         number('ssize_t'));
var ss = __probe.number('ssize_t', undefined);
assertEq(ss.ok, false);
assertEq(ss.value, 0, 'jsval_to_ssize_t writes 0 on failure');
assertEq(__probe.number('int32', undefined).value, 12345, 'jsval_to_int32 leaves out untouched on failure');

// jsval_to_uint32: truncation to 64 bits, low 32 bits kept.
runTable([
  { input: -1, out: 4294967295 }, { input: 4294967296, out: 0 }, { input: 4294967297.5, out: 1 },
  { input: Math.pow(2, 64), out: 0 }, { input: Math.pow(2, 63), out: 0 }, { input: -Math.pow(2, 63), out: 0 },
  { input: Math.pow(2, 62) + 5 * 4096, out: 5 * 4096 }, { input: Infinity, out: 0 }, { input: -Infinity, out: 0 },
  { input: 3000000000, out: 3000000000 }, { input: -4294967297, out: 4294967295 }, { input: '4294967295', out: 4294967295 },
  { input: -0.5, out: 0 }, { input: NaN, fail: null }, { input: 'x', fail: null }, { input: throwing, fail: 'valueOf threw' },
], number('uint32'));

// jsval_to_uint16 / jsval_to_ushort: the low 16 bits; 0 past the signed 32-bit range.
var uint16Rows = [
  { input: 65536, out: 0 }, { input: 65537.9, out: 1 }, { input: -1, out: 65535 }, { input: 70000, out: 4464 },
  { input: 2147483648, out: 0 }, { input: 4294967297, out: 0 }, { input: 255, out: 255 }, { input: '300', out: 300 },
  { input: undefined, fail: null },
];
runTable(uint16Rows, number('uint16'));
runTable(uint16Rows, number('ushort'));

// jsval_to_size_t: script integers as unsigned 32 bits, doubles by the uint32
// rule, everything else refused.
runTable([
  { input: 5, out: 5 }, { input: 0, out: 0 }, { input: -1, out: 4294967295 }, { input: 3.7, out: 3 },
  { input: 4294967296, out: 0 }, { input: NaN, fail: null }, { input: '5', fail: null }, { input: null, fail: null },
  { input: undefined, fail: null }, { input: true, fail: null }, { input: {}, fail: null },
], number('size_t'));

// Writers.
function written(kind, n) { return expectOk(__probe.write(kind, n), undefined, kind + ' writer'); }
assertEq(written('int32', -5), -5);
assertEq(written('uint32', 2147483647), 2147483647);
assertEq(written('uint32', 2147483648), 2147483648);
assertEq(written('uint32', 4294967295), 4294967295);
assertEq(written('ushort', 65535), 65535);
assertEq(written('ssize_t', -3), -3);
// long and ssize_t are wider than 32 bits here: large counts and file sizes keep their value.
assertEq(written('long', 5000000000), 5000000000);
assertEq(written('ssize_t', 5000000000), 5000000000);
