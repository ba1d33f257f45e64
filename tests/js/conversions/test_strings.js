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

// Texts as scripts build them: one-byte (Latin-1) and two-byte strings,
// ropes of appends, and each with a U+0000 or a lone surrogate at either
// end of a long run, convert the same as the characters say, to the byte.
function built(parts) {
  var s = '';
  for (var i = 0; i < parts.length; ++i) s += parts[i];  // a rope until read
  return s;
}
function utf8Of(s) {
  var out = [];
  for (var i = 0; i < s.length; ++i) {
    var c = s.charCodeAt(i);
    if (c === 0) break;
    if (c >= 0xd800 && c <= 0xdbff && i + 1 < s.length && s.charCodeAt(i + 1) >= 0xdc00 && s.charCodeAt(i + 1) <= 0xdfff) {
      c = 0x10000 + ((c - 0xd800) << 10) + (s.charCodeAt(++i) - 0xdc00);
    } else if (c >= 0xd800 && c <= 0xdfff) {
      c = 0xfffd;
    }
    if (c < 0x80) out.push(c);
    else if (c < 0x800) out.push(0xc0 | (c >> 6), 0x80 | (c & 63));
    else if (c < 0x10000) out.push(0xe0 | (c >> 12), 0x80 | ((c >> 6) & 63), 0x80 | (c & 63));
    else out.push(0xf0 | (c >> 18), 0x80 | ((c >> 12) & 63), 0x80 | ((c >> 6) & 63), 0x80 | (c & 63));
  }
  return out;
}
var longRun = 'stroke 12: 340 points, red\n'.repeat(3000);
var builtRows = [
  { what: 'Latin-1 rope', input: built(['caf\u00e9 ', longRun, '\u00ff']) },
  { what: 'two-byte rope', input: built(['\u20ac', longRun, '\u4e2d\u6587']) },
  { what: 'astral pairs across a rope joint', input: built([longRun + '\ud83d', '\ude00' + longRun]) },
  { what: 'lone high surrogate at the end', input: built([longRun, '\ud83d']) },
  { what: 'lone low surrogate at the start', input: built(['\ude00', longRun]) },
  { what: 'U+0000 far along a Latin-1 text', input: built([longRun, '\u0000', longRun]) },
  { what: 'U+0000 far along a two-byte text', input: built(['\u20ac', longRun, '\u0000\u20ac']) },
  { what: 'U+0000 first', input: '\u0000' + longRun },
  { what: 'every Latin-1 character', input: Array.from({ length: 255 }, function (_, i) { return String.fromCharCode(i + 1); }).join('') },
];
// A two-byte Latin-1 character, and a U+0000 with such characters after
// it, at each place in and around a run of eight, ASCII all about them.
for (var at = 0; at < 20; ++at) {
  var head = 'abcdefghijklmnopqrstuvwx'.slice(0, at);
  builtRows.push({ what: '\u00e9 after ' + at + ' characters', input: head + '\u00e9' + 'tail of it' });
  builtRows.push({ what: '\u0080 and \u00ff after ' + at + ' characters', input: head + '\u0080\u00ff' + head });
  builtRows.push({ what: 'U+0000 after ' + at + ' characters', input: head + '\u0000\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9' });
}
builtRows.forEach(function (row) {
  var want = utf8Of(row.input);
  var got = expectOk(__probe.text('bytes', row.input), undefined, row.what);
  assertEq(got.length, want.length, row.what + ': bytes');
  var first = -1;
  for (var i = 0; i < want.length && first < 0; ++i) if (got[i] !== want[i]) first = i;
  assertEq(first, -1, row.what + ': the first byte that differs');
  assertEq(expectOk(__probe.text('utf8', row.input), undefined, row.what + ' (holder)').length,
           expectOk(__probe.text('string', row.input), undefined, row.what + ' (string)').length, row.what + ': holder');
});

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
