// Points, sizes, rectangles, colours, blend functions, accelerations,
// transforms, matrices and point arrays.
require('conversions/conv_helpers.js');

var M = 12345;  // what the probe put in the native before reading
function read(kind) {
  return function (v) { return __probe.read(kind, v); };
}
var f32 = Math.fround;

// Object forms: a missing property is NaN, texts and valueOf are numbers.
var pointRows = [
  { input: { x: 1 }, out: [1, NaN] }, { input: { x: 1, y: 2 }, out: [1, 2] }, { input: [], out: [NaN, NaN] },
  { input: { x: '3', y: true }, out: [3, 1] }, { input: { x: { valueOf: function () { return 4; } }, y: null }, out: [4, 0] },
  { input: { x: 0.1, y: 1e40 }, out: [f32(0.1), Infinity] }, { input: Object.create({ x: 5, y: 6 }), out: [5, 6] },
  { input: null, fail: null }, { input: undefined, fail: null }, { input: 5, fail: null }, { input: 'xy', fail: null },
  { input: { get x() { throw new Error('getter threw'); } }, fail: 'getter threw' },
  { input: { x: 1, y: { valueOf: function () { throw new Error('valueOf threw'); } } }, fail: 'valueOf threw' },
];
runTable(pointRows, read('Vec2'));
runTable(pointRows, read('point'));
assertEq(__probe.read('Vec2', null).value, [M, M], 'a failed read leaves the native untouched');

// Every property is read before any is converted.
var order = [];
function traced(name, value) {
  return { valueOf: function () { order.push('value ' + name); return value; } };
}
__probe.read('Rect', {
  get x() { order.push('get x'); return traced('x', 1); }, get y() { order.push('get y'); return traced('y', 2); },
  get width() { order.push('get width'); return traced('width', 3); },
  get height() { order.push('get height'); return traced('height', 4); },
});
assertEq(order, ['get x', 'get y', 'get width', 'get height', 'value x', 'value y', 'value width', 'value height']);

runTable([
  { input: { x: 1, y: 2, z: 3 }, out: [1, 2, 3] }, { input: { x: 1, y: 2 }, fail: null },
  { input: { x: 1, y: 2, z: 'a' }, fail: null }, { input: { x: 1, y: 2, z: '7' }, out: [1, 2, 7] },
], read('Vec3'));
runTable([{ input: { width: 3, height: 4.5 }, out: [3, 4.5] }, { input: { width: 3 }, out: [3, NaN] },
          { input: { x: 3, y: 4 }, out: [NaN, NaN] }], read('Size'));
runTable([{ input: { x: 1, y: 2, width: 3, height: 4 }, out: [1, 2, 3, 4] }, { input: 7, fail: null }], read('Rect'));

// Colours: bytes keep the low 8 bits of the int32 truncation.
runTable([
  { input: { r: 256, g: -1, b: 12.9 }, out: [0, 255, 12] }, { input: { r: 1 }, out: [1, 0, 0] },
  { input: { r: 511, g: -256.5, b: 1e10 }, out: [255, 0, 0] }, { input: { r: '17', g: true, b: null }, out: [17, 1, 0] },
  { input: null, fail: null },
], read('Color3B'));
runTable([{ input: { r: 1, g: 2, b: 3, a: 300 }, out: [1, 2, 3, 44] }, { input: { r: 1, g: 2, b: 3 }, out: [1, 2, 3, 0] }],
         read('Color4B'));
runTable([{ input: { r: 255, g: 127.5, b: 0, a: 51 }, out: [1, 0.5, 0, f32(51 / 255)] }], read('Color4F'));
expectOk(__probe.write('Color4F', 1, 0.5, 0, 0.2), { r: 255, g: 127, b: 0, a: 51 }, 'Color4F writer');
expectOk(__probe.write('Color3B', 0, 128, 255), { r: 0, g: 128, b: 255 }, 'Color3B writer');
expectOk(__probe.write('Color4B', 1, 2, 3, 4), { r: 1, g: 2, b: 3, a: 4 }, 'Color4B writer');

// Blend functions: 64-bit truncation, low 32 bits; NaN gives 0.
runTable([
  { input: { src: -1, dst: 2.9 }, out: [4294967295, 2] }, { input: { src: 770, dst: 771 }, out: [770, 771] },
  { input: { src: NaN }, out: [0, 0] }, { input: { src: 4294967297, dst: Math.pow(2, 64) }, out: [1, 0] },
], read('BlendFunc'));
expectOk(__probe.write('BlendFunc', 4294967295, 1), { src: 4294967295, dst: 1 }, 'BlendFunc writer');

// Accelerations keep doubles.
runTable([{ input: { x: 1.5, y: -2, z: 0.1, timestamp: 123.25 }, out: [1.5, -2, 0.1, 123.25] },
          { input: {}, out: [NaN, NaN, NaN, NaN] }], read('Acceleration'));
expectOk(__probe.write('Acceleration', 0.1, 2, 3, 4.5), { x: 0.1, y: 2, z: 3, timestamp: 4.5 }, 'Acceleration writer');

// Affine transforms also take numbers, texts and booleans (all fields NaN).
var nan6 = [NaN, NaN, NaN, NaN, NaN, NaN];
runTable([
  { input: { a: 1, b: 2, c: 3, d: 4, tx: 5, ty: 6 }, out: [1, 2, 3, 4, 5, 6] }, { input: 5, out: nan6 },
  { input: 'str', out: nan6 }, { input: true, out: nan6 }, { input: null, fail: null }, { input: undefined, fail: null },
], read('AffineTransform'));
expectOk(__probe.write('AffineTransform', 1, 2, 3, 4, 5, 6.5), { a: 1, b: 2, c: 3, d: 4, tx: 5, ty: 6.5 }, 'writer');
expectOk(__probe.write('Mat4ToAffine'), { a: 1, b: 0, c: 0, d: 1, tx: 0, ty: 0 }, 'identity matrix');
var translated = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1];
expectOk(__probe.write.apply(null, ['Mat4ToAffine'].concat(translated)), { a: 1, b: 0, c: 0, d: 1, tx: 5, ty: 6 },
         'translation matrix');

// Writers: plain objects, properties in order, enumerable, not deletable, writable.
var written = {
  Vec2: [[1.5, 2], { x: 1.5, y: 2 }], point: [[0.1, -3], { x: f32(0.1), y: -3 }], Vec3: [[1, 2, 3], { x: 1, y: 2, z: 3 }],
  Size: [[10, 20], { width: 10, height: 20 }], Rect: [[1, 2, 3, 4], { x: 1, y: 2, width: 3, height: 4 }],
};
Object.keys(written).forEach(function (kind) {
  var args = written[kind][0], expected = written[kind][1];
  var o = expectOk(__probe.write.apply(null, [kind].concat(args)), expected, kind + ' writer');
  assertEq(Object.keys(o), Object.keys(expected), kind + ' property order');
  assertEq(Object.getPrototypeOf(o), Object.prototype, kind + ' is a plain object');
  Object.keys(expected).forEach(function (p) {
    var d = Object.getOwnPropertyDescriptor(o, p);
    assertEq([d.enumerable, d.configurable, d.writable], [true, false, true], kind + '.' + p + ' attributes');
  });
  assertEq(delete o[Object.keys(expected)[0]], false, kind + ' property cannot be deleted');
  o[Object.keys(expected)[0]] = 99;
  assertEq(o[Object.keys(expected)[0]], 99, kind + ' property can be reassigned');
});
var nanPoint = expectOk(__probe.write('Vec2', NaN, 1), undefined, 'NaN point');
assert(Number.isNaN(nanPoint.x), 'NaN survives the writer');

// Matrices: exactly 16 numbers.
var sixteen = [];
for (var i = 0; i < 16; i++) sixteen.push(i + 0.5);
expectOk(__probe.read('Mat4', sixteen), sixteen, '16 numbers');
var untouched = [];
for (i = 0; i < 16; i++) untouched.push(M);
var short = __probe.read('Mat4', sixteen.slice(0, 15));
expectFail(short, 'array length error: 15, was expecting 16', '15 numbers');
assertEq(short.value, untouched, 'a short array writes nothing');
var long = __probe.read('Mat4', sixteen.concat([16, 17, 18]));
expectFail(long, 'array length error: 19, was expecting 16', '19 numbers');
assertEq(long.value, untouched, 'a long array writes nothing (and never past the matrix)');
expectFail(__probe.read('Mat4', []), 'array length error: 0, was expecting 16', 'empty array');
var withText = sixteen.slice();
withText[3] = '3';
var wt = __probe.read('Mat4', withText);
expectFail(wt, 'not supported type in matrix', 'a text element');
assertEq(wt.value, [0.5, 1.5, 2.5].concat(untouched.slice(3)), 'floats before the bad element stay written');
assertEq(wt.log, [], 'matrix reports write no log line');
expectFail(__probe.read('Mat4', { length: 16 }), null, 'an array-like object');
expectFail(__probe.read('Mat4', null), null, 'null');
var withGetter = sixteen.slice();
Object.defineProperty(withGetter, 5, { get: function () { throw new Error('getter threw'); } });
var wg = expectOk(__probe.read('Mat4', withGetter), undefined, 'unreadable element skipped');
assertEq(wg[5], M, 'an unreadable element keeps its float');
assertEq(wg[6], 6.5);

// Point arrays.
expectOk(__probe.read('pointArray', []), [], 'empty array');
expectOk(__probe.read('pointArray', [{ x: 1, y: 2 }, { x: 3, y: 4.5 }]), [1, 2, 3, 4.5], 'two points');
expectOk(__probe.read('pointArray', [{ x: 1 }]), [1, NaN], 'a point with a missing coordinate');
expectFail(__probe.read('pointArray', [{ x: 1, y: 2 }, 5]), null, 'a number element');
expectFail(__probe.read('pointArray', { 0: { x: 1, y: 1 }, length: 1 }), null, 'an array-like object');
var huge = [{ x: 1, y: 1 }];
huge.length = 1e9;
expectFail(__probe.read('pointArray', huge), null, 'a huge sparse array fails at its first hole');
