// Font definitions both ways.
require('conversions/conv_helpers.js');

// The probe starts every read from a definition whose fields are all marked:
// name "Marker", size 99, alignments 2/2, dimensions 7x9, fill 1,2,3, alpha
// 200, shadow on (11,12, blur 13, opacity 14), stroke on (4,5,6, alpha 100,
// size 15).
function font(v) { return __probe.read('FontDefinition', v); }
function fontOk(v, what) { return expectOk(font(v), undefined, what); }

var defaults = fontOk({}, 'empty object');
assertEq(defaults, {
  fontName: 'Arial', fontSize: 32, alignment: 0, vertAlignment: 0, dimensions: [7, 9], fill: [255, 255, 255],
  fontAlpha: 200, shadowEnabled: false, shadowOffset: [11, 12], shadowBlur: 13, shadowOpacity: 14,
  strokeEnabled: false, strokeColor: [4, 5, 6], strokeAlpha: 100, strokeSize: 15,
}, 'defaults; dimensions, alphas and the disabled shadow/stroke details untouched');

// fontName.
assertEq(fontOk({ fontName: 'Helvetica' }).fontName, 'Helvetica');
assertEq(fontOk({ fontName: '' }).fontName, 'Arial', 'empty name');
assertEq(fontOk({ fontName: 12 }).fontName, 'Arial', 'a number is no name');
assertEq(fontOk({ fontName: '\u65e5\u672c' }).fontName, '\u65e5\u672c', 'non-ASCII name');

// Integers.
var ints = fontOk({ fontSize: '20.7', textAlign: 2, verticalAlign: 1.9 });
assertEq([ints.fontSize, ints.alignment, ints.vertAlignment], [20, 2, 1]);
assertEq(fontOk({ fontSize: NaN }).fontSize, -2147483648, 'NaN size');
assertEq([fontOk({ fontSize: 1e10 }).fontSize, fontOk({ fontSize: -1e10 }).fontSize], [2147483647, -2147483648],
         'a size past the range is its nearest end');
assertEq(fontOk({ fontSize: undefined }).fontSize, -2147483648, 'a present undefined size is NaN');
assertEq(fontOk(Object.create({ fontSize: 18 })).fontSize, 18, 'inherited properties count');
expectFail(font({ fontSize: { valueOf: function () { throw new Error('size threw'); } } }), 'size threw',
           'a throwing conversion fails the reader');

// Fill colour.
assertEq(fontOk({ fillStyle: { r: 10 } }).fill, [10, 0, 0], 'missing components are 0');
assertEq(fontOk({ fillStyle: { r: 256, g: -1, b: 3.9 } }).fill, [0, 255, 3]);
assertEq(fontOk({ fillStyle: null }).fill, [255, 255, 255], 'a null fill style leaves the white fill');
assertEq(fontOk({ fillStyle: undefined }).fill, [255, 255, 255], 'an undefined fill style leaves the white fill');

// Dimensions only with both bounds.
assertEq(fontOk({ boundingWidth: 100 }).dimensions, [7, 9], 'width alone changes nothing');
assertEq(fontOk({ boundingHeight: 100 }).dimensions, [7, 9], 'height alone changes nothing');
assertEq(fontOk({ boundingWidth: 100, boundingHeight: '50' }).dimensions, [100, 50]);

// Shadow.
var sh = fontOk({ shadowEnabled: true });
assertEq([sh.shadowEnabled, sh.shadowOffset, sh.shadowBlur, sh.shadowOpacity], [true, [5, 5], 1, 1], 'shadow defaults');
sh = fontOk({ shadowEnabled: 1, shadowOffsetX: 2, shadowOffsetY: -3, shadowBlur: 4, shadowOpacity: 0.5 });
assertEq([sh.shadowOffset, sh.shadowBlur, sh.shadowOpacity], [[2, -3], 4, 0.5]);
assertEq(fontOk({ shadowEnabled: true, shadowOffsetX: 2 }).shadowOffset, [5, 5], 'one offset alone is ignored');
var offsetRead = false;
sh = fontOk({ shadowEnabled: 0, get shadowOffsetX() { offsetRead = true; return 1; }, shadowOffsetY: 1 });
assertEq(offsetRead, false, 'shadow properties are not read while the shadow is off');
assertEq(sh.shadowEnabled, false);
[false, 0, NaN, '', null, undefined].forEach(function (off) {
  assertEq(fontOk({ shadowEnabled: off }).shadowEnabled, false, 'falsy ' + String(off));
});

// Stroke.
var st = fontOk({ strokeEnabled: 1 });
assertEq([st.strokeEnabled, st.strokeColor, st.strokeSize, st.strokeAlpha], [true, [0, 0, 255], 1, 100],
         'stroke defaults: blue, width 1, alpha untouched');
st = fontOk({ strokeEnabled: 'yes', strokeStyle: { r: 1, g: 2, b: 3 }, lineWidth: 2.5 });
assertEq([st.strokeColor, st.strokeSize], [[1, 2, 3], 2.5]);
assertEq(fontOk({ strokeEnabled: true, strokeStyle: null }).strokeColor, [0, 0, 255], 'a null stroke style stays blue');
var styleRead = false;
fontOk({ strokeEnabled: false, get strokeStyle() { styleRead = true; return {}; } });
assertEq(styleRead, false, 'stroke properties are not read while the stroke is off');

// Values that give no object.
[null, undefined].forEach(function (v) {
  var r = font(v);
  expectFail(r, 'Not a valid JS object', String(v));
  expectReportLog(r, 'jsval_to_FontDefinition', 'Not a valid JS object', String(v));
});
assertEq(fontOk(5).fontSize, 32, 'a number is wrapped into an object without properties');
expectFail(font({ get fontName() { throw new Error('name threw'); } }), 'name threw', 'a throwing getter');

// FontDefinition_to_jsval: fifteen properties in order, never deletable.
var names = ['fontName', 'fontSize', 'textAlign', 'verticalAlign', 'fillStyle', 'boundingWidth', 'boundingHeight',
             'shadowEnabled', 'shadowOffsetX', 'shadowOffsetY', 'shadowBlur', 'shadowOpacity', 'strokeEnabled',
             'strokeStyle', 'lineWidth'];
var w = expectOk(__probe.write('FontDefinition'), undefined, 'font writer');
assertEq(Object.keys(w), names, 'property names and order');
assertEq(w, {
  fontName: 'Marker', fontSize: 99, textAlign: 2, verticalAlign: 2, fillStyle: { r: 1, g: 2, b: 3 },
  boundingWidth: 7, boundingHeight: 9, shadowEnabled: true, shadowOffsetX: 11, shadowOffsetY: 12, shadowBlur: 13,
  shadowOpacity: 14, strokeEnabled: true, strokeStyle: { r: 4, g: 5, b: 6 }, lineWidth: 15,
});
names.forEach(function (n) {
  var d = Object.getOwnPropertyDescriptor(w, n);
  assertEq([d.enumerable, d.configurable], [true, false], n + ' attributes');
  assertEq(delete w[n], false, n + ' cannot be deleted');
});
w.fontSize = 10;
assertEq(w.fontSize, 10, 'a property can be reassigned');

// Written with the shadow and stroke off, every property is still there; reading it back keeps the fields.
var rt = expectOk(__probe.read('FontDefinitionRoundTrip', {}), undefined, 'round trip');
assertEq(Object.keys(rt), names);
assertEq([rt.fontName, rt.fontSize, rt.shadowEnabled, rt.strokeEnabled], ['Arial', 32, false, false]);
var again = fontOk({ fontName: 'Mono', fontSize: 12, textAlign: 1, verticalAlign: 2, fillStyle: { r: 9, g: 8, b: 7 },
                     boundingWidth: 3, boundingHeight: 4, shadowEnabled: true, shadowOffsetX: 1, shadowOffsetY: 2,
                     shadowBlur: 0.5, shadowOpacity: 0.25, strokeEnabled: true, strokeStyle: { r: 1, g: 1, b: 1 },
                     lineWidth: 3 });
var back = fontOk(__probe.read('FontDefinitionRoundTrip', {
  fontName: 'Mono', fontSize: 12, textAlign: 1, verticalAlign: 2, fillStyle: { r: 9, g: 8, b: 7 }, boundingWidth: 3,
  boundingHeight: 4, shadowEnabled: true, shadowOffsetX: 1, shadowOffsetY: 2, shadowBlur: 0.5, shadowOpacity: 0.25,
  strokeEnabled: true, strokeStyle: { r: 1, g: 1, b: 1 }, lineWidth: 3 }).value, 'written form read back');
assertEq(back, again, 'writer and reader agree');
