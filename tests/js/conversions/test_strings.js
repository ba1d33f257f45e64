// Text conversions: UTF-16 scripts to UTF-8 natives and back.
require('conversions/conv_helpers.js');

function text(kind) {
  return function (v) { return __probe.text(kind, v); };
}
var throwingToString = { toString: function () { throw new Error('toString threw'); } };

// jsval_to_string: ToString for everything but strings; the text stops at U+0000.
runTable([
  { input: 'plain', out: 'plain' }, { input: undefined, out: 'undefined' }, { input: null, out: 'null' },
  { input: 0.5, out: '0.5' }, { input: -0, out: '0' }, { input: 1e21, out: '1e+21' }, { input: true, out: 'true' },
  { input: { toString: function () { return 'obj'; } }, out: 'obj' }, { input: [1, 'a'], out: '1,a' },
  { input: 'a\u0000b', out: 'a' }, { input: '', out: '' }, { input: 'h\u00e9llo', out: 'h\u00e9llo' },
  { input: '\ud83d\ude00!', out: '\ud83d\ude00!' }, { input: throwingToString, fail: 'toString threw' },
], text('string'));

// The UTF-8 bytes handed to the native side.
runTable([
  { input: 'h\u00e9llo', out: [104, 195, 169, 108, 108, 111] },
  { input: '\ud83d\ude00', out: [240, 159, 152, 128] },       // a surrogate pair is one 4-byte character
  { input: '\u20ac', out: [226, 130, 172] },
  { input: '\ud800', out: [239, 191, 189] },                   // an unpaired surrogate becomes U+FFFD
  { input: 'x\u0000yz', out: [120] },
  { input: 'Latin1 \u00ff', out: [76, 97, 116, 105, 110, 49, 32, 195, 191] },
], text('bytes'));
// A long string converts whole.
assertEq(expectOk(__probe.text('string', 'ab'.repeat(50000)), undefined, 'long text').length, 100000);

// jsval_to_charptr: same text through an autoreleased engine string.
runTable([{ input: 'abc', out: 'abc' }, { input: 42, out: '42' }, { input: 'caf\u00e9', out: 'caf\u00e9' }],
         text('charptr'));
var cp = __probe.text('charptr', throwingToString);
expectFail(cp, 'toString threw', 'charptr of a throwing toString');
expectReportLog(cp, 'jsval_to_charptr', 'invalid string', 'charptr failure');
var cpSym = __probe.text('charptr', Symbol('s'));
assertEq(cpSym.ok, false);
assert(cpSym.error !== null, 'the symbol TypeError stays the pending error');
expectReportLog(cpSym, 'jsval_to_charptr', 'invalid string', 'charptr of a symbol');

// charptr_to_jsval: null pointer, length 0, UTF-8 lengths in bytes, refused bytes.
function fromBytes(bytes, len) {
  return expectOk(len === undefined ? __probe.text('fromBytes', bytes) : __probe.text('fromBytes', bytes, len),
                  undefined, 'charptr_to_jsval of ' + convShow(bytes));
}
var hello = [104, 195, 169, 108, 108, 111];
assertEq(fromBytes(null), null, 'a null pointer gives null');
assertEq(fromBytes([], 0), '', 'length 0 gives the empty string');
assertEq(fromBytes(hello, 0), '', 'any text with length 0 gives the empty string');
assertEq(fromBytes([]), '', 'the empty text gives the empty string');
var h = fromBytes(hello);
assertEq(h, 'h\u00e9llo');
assertEq(h.length, 5, 'six UTF-8 bytes, five characters');
assertEq(fromBytes(hello, -1), 'h\u00e9llo', 'length -1 is the whole text');
assertEq(fromBytes(hello, 3), 'h\u00e9', 'length counts bytes');
assertEq(fromBytes([240, 159, 152, 128]), '\ud83d\ude00');
assertEq(fromBytes([0xff]), null, 'malformed UTF-8 gives null');
assertEq(fromBytes([104, 0xc3]), null, 'a cut multi-byte sequence gives null');

// string_list_to_jsval.
assertEq(expectOk(__probe.text('list', []), undefined, 'empty list'), []);
assertEq(expectOk(__probe.text('list', ['a', '\u00e9', '']), undefined, 'list'), ['a', '\u00e9', '']);

// jsval_to_string_list: appends; a wrong element is reported and fails.
function list(v, prefill) { return __probe.text('stringList', v, prefill); }
expectOk(list(['a', 'b']), ['a', 'b'], 'two strings');
expectOk(list(['x'], 1), ['a', 'x'], 'appends to what the list holds');
var bad = list(['s', 1, 't']);
expectFail(bad, 'not supported type in array', 'a number element');
assertEq(bad.value, ['s'], 'elements before the bad one stay');
assertEq(bad.log, [], 'the element report writes no log line');
expectFail(list('ab'), null, 'a plain string');
expectFail(list({ length: 1, 0: 'a' }), null, 'an array-like object');
expectFail(list(null), null, 'null');
expectFail(list(['a', , 'b']), 'not supported type in array', 'a hole reads as undefined');
expectOk(list(['a\u0000b', '\ud83d\ude00']), ['a', '\ud83d\ude00'], 'element texts stop at U+0000');
// An element whose getter throws is skipped, and nothing stays pending.
var withGetter = ['a', 'b'];
Object.defineProperty(withGetter, 0, { get: function () { throw new Error('getter threw'); } });
expectOk(list(withGetter), ['b'], 'unreadable element skipped');

// jsval_to_int_vector.
function ints(v, prefill) { return __probe.text('intVector', v, prefill); }
expectOk(ints([1.9, -2.5]), [1, -2], 'truncation toward zero');
expectOk(ints([NaN, Infinity, 3e9, -3e9, -Infinity]), [-2147483648, 2147483647, 2147483647, -2147483648, -2147483648],
         'out of range: the nearest end; NaN the lowest');
expectOk(ints([5], 2), [7, 7, 5], 'appends');
var badInts = ints([1, '2', 3]);
expectFail(badInts, 'not supported type in array', 'a string element');
assertEq(badInts.value, [1]);
expectFail(ints([true]), 'not supported type in array', 'a boolean element');
expectFail(ints(5), null, 'a number');

// JSUtf8String.
var u = __probe.text('utf8', 5);
assertEq(u.ok, false, 'a number leaves the holder empty');
assertEq(u.value, '', 'get() of an empty holder is the empty text');
expectOk(__probe.text('utf8', 'h\u00e9llo'), 'h\u00e9llo', 'holder of a string');
expectOk(__probe.text('utf8', 'a\u0000b'), 'a', 'holder text stops at U+0000');
expectOk(__probe.text('utf8reset', 5, 'again'), 'again', 'set again from a string');
expectOk(__probe.text('utf8reset', 'first', 'second'), 'second', 'set twice from strings');
var emptied = __probe.text('utf8reset', 'first', null);
assertEq([emptied.ok, emptied.value], [false, ''], 'set from a non-string empties the holder');
