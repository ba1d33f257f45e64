// The cc.p* point functions (single-precision, as the engine's Vec2) and console.log.
const f = Math.fround;
const P = (x, y) => ({ x: x, y: y });

// [function, arguments, expected]
const table = [
  ['pAdd', [P(1, 2), P(3, 4)], P(4, 6)],
  ['pSub', [P(1, 2), P(3, 5)], P(-2, -3)],
  ['pMult', [P(0.1, -2), 3], P(f(f(0.1) * 3), -6)],
  ['pNeg', [P(1, -2)], P(-1, 2)],
  ['pMidpoint', [P(0, 0), P(4, -2)], P(2, -1)],
  ['pDot', [P(1, 2), P(3, 4)], 11],
  ['pCross', [P(1, 0), P(0, 1)], 1],
  ['pCross', [P(0, 1), P(1, 0)], -1],
  ['pDistance', [P(0, 0), P(3, 4)], 5],
  ['pDistanceSQ', [P(1, 1), P(4, 5)], 25],
  ['pLength', [P(3, 4)], 5],
  ['pLengthSQ', [P(3, 4)], 25],
  ['pPerp', [P(1, 2)], P(-2, 1)],
  ['pRPerp', [P(1, 2)], P(2, -1)],
  ['pProject', [P(2, 2), P(1, 0)], P(2, 0)],
  ['pRotate', [P(1, 0), P(0, 1)], P(0, 1)],
  ['pNormalize', [P(3, 4)], P(f(0.6), f(0.8))],
  ['pClamp', [P(5, -5), P(0, 0), P(2, 2)], P(2, 0)],
  ['pClamp', [P(1, 1), P(0, 0), P(2, 2)], P(1, 1)],
];
for (const [name, args, expected] of table) {
  const got = cc[name].apply(null, args);
  assertEq(got, expected, name + JSON.stringify(args));
}
// Single precision shows: 0.1 * 3 is not the double 0.3.
assert(cc.pMult(P(0.1, 0), 3).x !== 0.1 * 3);
assertEq(cc.pLength(P(0.1, 0)), f(0.1));
// A missing coordinate reads as NaN; arguments are never changed.
assert(Number.isNaN(cc.pAdd({ x: 1 }, P(1, 1)).y));
const a = P(1, 2);
cc.pNormalize(a);
assertEq(a, P(1, 2));
// Normalising the zero vector leaves it as it is.
assertEq(cc.pNormalize(P(0, 0)), P(0, 0));

// Counts: [function, required count, registered length]
const counts = [['pAdd', 2, 1], ['pSub', 2, 0], ['pMult', 2, 0], ['pNeg', 1, 0], ['pMidpoint', 2, 0],
                ['pDot', 2, 0], ['pCross', 2, 0], ['pDistance', 2, 1], ['pDistanceSQ', 2, 1], ['pLength', 1, 1],
                ['pLengthSQ', 1, 1], ['pPerp', 1, 0], ['pRPerp', 1, 0], ['pProject', 2, 0], ['pRotate', 2, 0],
                ['pNormalize', 1, 0], ['pClamp', 3, 2]];
for (const [name, required, length] of counts) {
  assertEq(cc[name].length, length, name + '.length');
  const few = new Array(required - 1).fill(P(1, 1));
  assertThrows(() => cc[name].apply(null, few),
               'wrong number of arguments: ' + (required - 1) + ', was expecting ' + required);
  const many = new Array(required + 1).fill(P(1, 1));
  assertThrows(() => cc[name].apply(null, many),
               'wrong number of arguments: ' + (required + 1) + ', was expecting ' + required);
  // A number in place of a point: the error pair.
  const wrong = new Array(required).fill(5);
  __test.takeLog();
  assertThrows(() => cc[name].apply(null, wrong), 'Error processing arguments');
  const log = __test.takeLog();
  assert(log.some((l) => l.indexOf('Function: js_cocos2dx_ccp' + name.substring(1)) >= 0), name + ' logs its name');
}
assertThrows(() => cc.pMult(P(1, 1), { valueOf() { throw new Error('factor'); } }), 'factor');
// Read-only and permanent.
const add = cc.pAdd;
cc.pAdd = null;
assert(cc.pAdd === add);
assert(!delete cc.pAdd);

// console.log: one argument, written through its text.
__test.takeLog();
console.log('hello %s %d');
console.log({});
console.log(12.5);
const lines = __test.takeLog();
assert(lines.indexOf('hello %s %d') >= 0, 'format characters are text');
assert(lines.indexOf('[object Object]') >= 0);
assert(lines.indexOf('12.5') >= 0);
assertThrows(() => console.log(), 'js_console_log : wrong number of arguments');
assertThrows(() => console.log('a', 'b'), 'js_console_log : wrong number of arguments');
assertThrows(() => console.log({ toString() { throw new Error('text'); } }), 'text');
