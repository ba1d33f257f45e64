// Value, ValueVector, ValueMap and ValueMapIntKey both ways.
require('conversions/conv_helpers.js');

// The probe describes the native result: double(3), string(a), bool(true),
// [..] vectors, {k:..} maps and #{n:..} int-key maps with sorted keys.
function value(kind, v, prefill) { return __probe.value(kind, v, prefill); }

// jsval_to_Value: every number is a double; null/undefined leave the out value.
runTable([
  { input: 3, out: 'double(3)' }, { input: 2.5, out: 'double(2.5)' }, { input: true, out: 'bool(true)' },
  { input: 'caf\u00e9', out: 'string(caf\u00e9)' }, { input: 'a\u0000b', out: 'string(a)' },
  { input: null, out: 'string(untouched)' }, { input: undefined, out: 'string(untouched)' },
  { input: Symbol('s'), out: 'string(untouched)' },
  { input: [1, 'a', null], out: '[double(1),string(a)]' },
  { input: { a: 1, 0: 2, b: [true], c: undefined }, out: '{a:double(1),b:[bool(true)]}' },
  { input: [[1, [2]], { x: { y: 'z' } }], out: '[[double(1),[double(2)]],{x:{y:string(z)}}]' },
  { input: [], out: '[]' }, { input: {}, out: '{}' },
], function (v) { return value('Value', v); });

// jsval_to_ValueVector.
runTable([
  { input: [[1], { a: 1 }], out: '[[double(1)],{a:double(1)}]' }, { input: [undefined, null], out: '[]' },
  { input: 'str', fail: null }, { input: { length: 1, 0: 1 }, fail: null }, { input: null, fail: null },
], function (v) { return value('ValueVector', v); });
expectOk(value('ValueVector', [1], 'prefill'), '[string(old),double(1)]', 'appends');

// jsval_to_ValueMap.
runTable([
  { input: undefined, out: '{}' }, { input: null, out: '{}' }, { input: 5, fail: null }, { input: 'str', fail: null },
  { input: { 0: 1, b: 2 }, out: '{b:double(2)}' }, { input: { a: undefined, b: null }, out: '{}' },
  { input: { '-1': 1, '1.5': 2, '01': 3, '4294967295': 4 }, out: '{-1:double(1),01:double(3),1.5:double(2),4294967295:double(4)}' },
  { input: { 'caf\u00e9': true }, out: '{caf\u00e9:bool(true)}' }, { input: [1, 2], out: '{}' },
], function (v) { return value('ValueMap', v); });
expectOk(value('ValueMap', { b: 2, c: 3 }, 'b'), '{b:string(old),c:double(3)}', 'a present key keeps its value');
expectOk(value('ValueMap', Object.create({ inherited: 1 }, { own: { value: 2, enumerable: true } })), '{own:double(2)}',
         'only own properties');
expectOk(value('ValueMap', Object.defineProperty({ a: 1 }, 'hidden', { value: 2, enumerable: false })),
         '{a:double(1)}', 'only enumerable properties');
var sym = {};
sym[Symbol('k')] = 1;
expectOk(value('ValueMap', sym), '{}', 'symbol keys are not names');
// A getter that throws reads as undefined: skipped, and nothing stays pending.
expectOk(value('ValueMap', { get a() { throw new Error('getter threw'); }, b: 1 }), '{b:double(1)}', 'throwing getter');

// jsval_to_ValueMapIntKey: names that are the decimal text of an int32.
runTable([
  { input: { 3: 'x', '-7': true }, out: '#{-7:bool(true),3:string(x)}' },
  { input: { abc: 1, '1.5': 2, '01': 3, '': 4, '2147483648': 5, '-2147483648': 6, '+5': 7 },
    out: '#{-2147483648:double(6)}' },
  { input: undefined, out: '#{}' }, { input: 5, fail: null },
], function (v) { return value('ValueMapIntKey', v); });
expectOk(value('ValueMapIntKey', { 3: 1, 4: 2 }, 3), '#{3:string(old),4:double(2)}', 'a present key keeps its value');

// jsvals_to_ValueVector: a run of arguments.
expectOk(__probe.value('jsvals', 1, 'a', null, [2], { k: false }), '[double(1),string(a),[double(2)],{k:bool(false)}]');
expectOk(__probe.value('jsvals'), '[]', 'no arguments');

// Cyclic and absurdly deep values are refused, not followed.
var selfArray = [1];
selfArray.push(selfArray);
var selfObject = { a: 1 };
selfObject.me = selfObject;
var indirect = [{ list: [] }];
indirect[0].list.push(indirect);
var mixed = { arr: [] };
mixed.arr.push({ back: mixed });
[['Value', selfArray], ['ValueVector', selfArray], ['Value', selfObject], ['ValueMap', selfObject],
 ['ValueMap', mixed], ['ValueVector', indirect], ['ValueMapIntKey', { 1: selfObject }]].forEach(function (c) {
  expectFail(value(c[0], c[1]), null, c[0] + ' of a cyclic value');
});
expectFail(__probe.value('jsvals', 1, selfArray), null, 'cyclic argument');
// The same object twice is no cycle.
var shared = { x: 1 };
expectOk(value('Value', [shared, shared, { s: shared }]), '[{x:double(1)},{x:double(1)},{s:{x:double(1)}}]', 'shared');

function nested(levels) {
  var v = 'leaf';
  for (var i = 0; i < levels; i++) v = [v];
  return v;
}
expectOk(value('Value', nested(64)), undefined, '64 levels');
expectFail(value('Value', nested(65)), null, '65 levels');
expectFail(value('ValueVector', nested(100000)), null, '100000 levels');
var deepMap = {};
for (var cur = deepMap, i = 0; i < 100000; i++) cur = cur.next = {};
expectFail(value('ValueMap', deepMap), null, 'deep map');

// Round trips through the writers.
expectOk(__probe.valueRoundTrip('ValueMap', { a: [1, { b: 'c' }], d: true, e: 0.5 }),
         { a: [1, { b: 'c' }], d: true, e: 0.5 }, 'map round trip');
expectOk(__probe.valueRoundTrip('ValueVector', [1, 'x', [false]]), [1, 'x', [false]], 'vector round trip');
expectOk(__probe.valueRoundTrip('Value', null), null, 'an empty value writes null');
var ik = expectOk(__probe.valueRoundTrip('ValueMapIntKey', { 3: 'three', '-7': true }), undefined, 'int-key round trip');
assertEq(Object.keys(ik).sort(), ['-7', '3']);
assertEq([ik[3], ik[-7]], ['three', true]);

// Writers of native values scripts cannot make.
function written(c, arg) { return expectOk(__probe.writeValue(c, arg), undefined, 'writeValue ' + c); }
assertEq(written('none'), null, 'an empty value is null');
assertEq(written('byte'), null, 'a byte value has no script form');
assertEq(written('int'), 5);
assertEq(written('float'), 0.5);
assert(Number.isNaN(written('nan')), 'NaN');
var vn = written('vectorWithNone');
assertEq(vn.length, 2);
assert(0 in vn && vn[0] === undefined, 'an empty value inside a vector is undefined');
var mn = written('mapWithNone');
assert('k' in mn && mn.k === undefined, 'an empty value inside a map is undefined');
assertEq(Object.keys(written('mapEmptyKey')), ['a'], 'the empty key is skipped');
var ikm = written('intKeyMap');
assertEq(Object.keys(ikm).sort(), ['-7', '3']);
assertEq([ikm['3'], ikm['-7']], ['three', true]);
var special = written('mapSpecialKeys');
assertEq(Object.keys(special).sort(), ['__proto__', 'caf\u00e9', 'cut'], 'keys are data (up to a zero byte)');
assertEq(Object.getPrototypeOf(special), Object.prototype, 'a "__proto__" key does not change the prototype');
assertEq(special['caf\u00e9'], true);
assertEq(written('nested'), { inner: { list: [1, 2.5, false], ints: { 1: ['x'] } } });
assertEq(written('deep', 10), nested(10), '10 levels written');
var deepWritten = written('deep', 200), depth = 0;
while (Array.isArray(deepWritten)) {
  deepWritten = deepWritten[0];
  depth++;
}
assertEq([depth, deepWritten], [64, null], 'writers stop at 64 levels');
