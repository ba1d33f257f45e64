// cc.PlistParser: property lists into script values, hostile texts included.
const parser = cc.PlistParser.getInstance();
assert(parser === cc.PlistParser.getInstance(), 'one parser object');
assert(parser instanceof cc.PlistParser);
assertEq(typeof parser.parse, 'function');
assert(!Object.prototype.hasOwnProperty.call(cc.PlistParser.prototype, 'parse'), 'parse lives on the one object only');

function plist(body) {
  return '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">' + body + '</plist>';
}
function xmlEscape(s) {
  // Carriage returns are written as references: XML turns raw ones into line feeds.
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/\r/g, '&#13;');
}

// The worked example.
assertEq(parser.parse(plist('<dict><key>a</key><integer>1</integer><key>b</key><array><string>x</string><true/></array></dict>')),
         { a: 1, b: ['x', true] });

// Table of documents and the values they give.
const cases = [
  ['<string>plain</string>', 'plain'],
  ['<string></string>', ''],
  ['<string/>', ''],
  ['<array><true/><false/><false></false></array>', [true, false, false]],
  ['<array><integer> 42 </integer><real>-2.5</real><real>.5</real><integer>+7</integer><real>1e3</real></array>',
   [42, -2.5, 0.5, 7, 1000]],
  ['<array/>', []],
  ['<dict/>', {}],
  ['<dict><key>d</key><date>2024-01-02T03:04:05Z</date><key>b</key><data> AAEC\n AwQ= </data></dict>',
   { d: '2024-01-02T03:04:05Z', b: 'AAECAwQ=' }],
  ['<array><date>2024-01-02T03:04:05Z</date><data>AA==</data></array>', ['2024-01-02T03:04:05Z', 'AA==']],
  ['<dict><key>outer</key><dict><key>inner</key><array><array><integer>1</integer></array></array></dict></dict>',
   { outer: { inner: [[1]] } }],
  ['<dict><key>e</key><string>&lt;&amp;&gt;&quot;&apos;&#65;</string></dict>', { e: '<&>"\'A' }],
  ['<string>ünïcødé ✓ 𝄞</string>', 'ünïcødé ✓ 𝄞'],
];
for (const [body, expected] of cases) assertEq(parser.parse(plist(body)), expected, body);

// Keys and strings can hold any text: quotes, backslashes, control characters
// and JSON look-alikes stay text and never add keys.
const hostile = ['say "hi"', 'back\\slash\\', 'line\nbreak\ttab\rret', '","x":"', '"}, {"y": 1, "z":"',
                 "\\u0041", '\u007f\u0080', '\u2028\u2029', '{}[],:'];
for (const text of hostile) {
  const doc = plist('<dict><key>' + xmlEscape(text) + '</key><string>' + xmlEscape(text) + '</string>' +
                    '<key>k</key><array><string>' + xmlEscape(text) + '</string></array></dict>');
  const got = parser.parse(doc);
  const expected = {};
  expected[text] = text;
  expected.k = [text];
  assertEq(got, expected, JSON.stringify(text));
  assertEq(Object.keys(got).length, 2, 'no injected keys for ' + JSON.stringify(text));
}
// Control characters written as character references arrive as themselves;
// those XML does not allow at all make the document fail.
assertEq(parser.parse(plist('<string>a&#9;b&#10;c&#13;</string>')), 'a\tb\nc\r');
assertThrows(() => parser.parse(plist('<string>&#1;</string>')), 'js_PlistParser_parse : parse error');

// Documents that make no value, or a broken one, fail catchably.
const bad = ['', 'not xml', plist(''), plist('<dict><key>a</key></dict>'), plist('<dict><string>v</string></dict>'),
             plist('<integer>12abc</integer>'), plist('<integer>0x10</integer>'), plist('<real>nan</real>'),
             plist('<real>1e999</real>'), plist('<dict><key>a</key><integer>1</integer>'),
             plist('<string>a</string><string>b</string>'),
             '<!DOCTYPE plist [<!ENTITY x "boom">]><plist><string>&x;</string></plist>',
             '<!DOCTYPE plist [<!ENTITY e SYSTEM "file:///etc/passwd">]><plist><string>&e;</string></plist>'];
for (const text of bad) assertThrows(() => parser.parse(text), 'js_PlistParser_parse : parse error');

// Argument checks.
assertThrows(() => parser.parse(), 'js_PlistParser_parse : wrong number of arguments: 0, was expecting 1');
assertThrows(() => parser.parse('a', 'b'), 'js_PlistParser_parse : wrong number of arguments: 2, was expecting 1');
assertThrows(() => parser.parse({ toString() { throw new Error('nope'); } }), 'nope');
// Any value is taken through its text.
assertEq(parser.parse({ toString() { return plist('<true/>'); } }), true);

// Deep nesting is refused rather than recursing without bound.
let deep = '';
for (let i = 0; i < 600; ++i) deep += '<array>';
for (let i = 0; i < 600; ++i) deep += '</array>';
assertThrows(() => parser.parse(plist(deep)), 'js_PlistParser_parse : parse error');
let fine = '';
for (let i = 0; i < 100; ++i) fine += '<array>';
for (let i = 0; i < 100; ++i) fine += '</array>';
assert(Array.isArray(parser.parse(plist(fine))));

// The parser's script object is paired and survives collections.
__test.gc();
assert(cc.PlistParser.getInstance() === parser);
assertEq(parser.parse(plist('<integer>3</integer>')), 3);
