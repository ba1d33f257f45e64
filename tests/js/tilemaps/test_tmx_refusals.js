// A map refused for one of its attributes is named in the log with the
// element, the attribute, its text as written (cut at 32 bytes, printable
// ASCII) and what is read there; one refused for its structure keeps the
// general line. The result is null either way.

// A small map with one tileset, layer and object; `edit` replaces text of it.
const MAP = '<?xml version="1.0"?>\n' +
  '<map orientation="orthogonal" width="2" height="1" tilewidth="16" tileheight="16">\n' +
  ' <tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="4">' +
  '<image source="tiles.png" width="32" height="32"/><tile id="1"/></tileset>\n' +
  ' <layer name="ground" width="2" height="1" opacity="1"><data encoding="csv">1,2</data></layer>\n' +
  ' <layer name="xml" width="2" height="1"><data><tile gid="1"/><tile gid="2"/></data></layer>\n' +
  ' <objectgroup name="things" offsetx="0"><object name="hero" x="1" y="2"/></objectgroup>\n' +
  '</map>\n';
function edited(from, to) {
  assert(MAP.includes(from), from);
  return MAP.replace(from, to);
}
const whole = (lo, hi) => 'whole numbers from ' + lo + ' to ' + hi + ' are';
const GIDS = whole(1, 536870911);

// [what, the map's text, how the line ends after the map's paths]
const rows = [
  ['the map as written', MAP, null],
  ['first GID 0', edited('firstgid="1"', 'firstgid="0"'), 'has a <tileset> whose firstgid "0" is not read (' + GIDS + ')'],
  ['a negative first GID', edited('firstgid="1"', 'firstgid="-5"'), 'has a <tileset> whose firstgid "-5" is not read (' + GIDS + ')'],
  ['a first GID past the range', edited('firstgid="1"', 'firstgid="536870912"'),
   'has a <tileset> whose firstgid "536870912" is not read (' + GIDS + ')'],
  ['a first GID past any integer', edited('firstgid="1"', 'firstgid="99999999999999999999"'),
   'has a <tileset> whose firstgid "99999999999999999999" is not read (' + GIDS + ')'],
  ['a first GID of text', edited('firstgid="1"', 'firstgid="1st"'), 'has a <tileset> whose firstgid "1st" is not read (' + GIDS + ')'],
  ['no first GID', edited('firstgid="1" ', ''), 'has a <tileset> without a firstgid'],
  ['a negative tile count', edited('tilecount="4"', 'tilecount="-1"'),
   'has a <tileset> whose tilecount "-1" is not read (' + whole(0, 536870911) + ')'],
  ['a tile width of 0', edited('name="t" tilewidth="16"', 'name="t" tilewidth="0"'),
   'has a <tileset> whose tilewidth "0" is not read (' + whole(1, 65536) + ')'],
  ['a long value, cut', edited('firstgid="1"', 'firstgid="' + '7'.repeat(40) + '"'),
   'has a <tileset> whose firstgid "' + '7'.repeat(32) + '..." is not read (' + GIDS + ')'],
  ['a value beyond ASCII', edited('firstgid="1"', 'firstgid="é"'), 'has a <tileset> whose firstgid "??" is not read (' + GIDS + ')'],
  ['a negative tile id', edited('<tile id="1"/>', '<tile id="-1"/>'),
   'has a <tile> whose id "-1" is not read (' + whole(0, 536870911) + ')'],
  ['a map width of 0', edited('width="2" height="1" tilewidth', 'width="0" height="1" tilewidth'),
   'has a <map> whose width "0" is not read (' + whole(1, 1048576) + ')'],
  ['no tile height', edited(' tileheight="16">\n <tileset', '>\n <tileset'), 'has a <map> without a tileheight'],
  ['a map too large', edited('width="2" height="1" tilewidth', 'width="100000" height="100000" tilewidth'),
   'has a <map> of 100000 x 100000 tiles (at most 16777216 are read)'],
  ['a negative layer height', edited('name="ground" width="2" height="1"', 'name="ground" width="2" height="-3"'),
   'has a <layer> whose height "-3" is not read (' + whole(1, 1048576) + ')'],
  ['a layer opacity of text', edited('opacity="1"', 'opacity="half"'),
   'has a <layer> whose opacity "half" is not read (finite numbers are)'],
  ['an image without a source', edited('source="tiles.png" ', ''), 'has an <image> without a source'],
  ['a negative GID in XML data', edited('<tile gid="2"/>', '<tile gid="-2"/>'),
   'has a <tile> whose gid "-2" is not read (' + whole(0, 4294967295) + ')'],
  ['an object at NaN', edited('x="1"', 'x="nan"'), 'has an <object> whose x "nan" is not read (finite numbers are)'],
  ['an object group offset of text', edited('offsetx="0"', 'offsetx="left"'),
   'has an <objectgroup> whose offsetx "left" is not read (finite numbers are)'],
  // Refused for their structure: the general line.
  ['a layer before the map', '<layer name="x" width="1" height="1"/>', 'is not a TMX map that can be read'],
  ['cut short', MAP.slice(0, 200), 'is not a TMX map that can be read'],
];

rows.forEach(([what, text, ending], i) => {
  const name = 'map' + i + '.tmx';
  __test.writeFile(name, text);
  __test.takeLog();
  const made = [cc.TMXTiledMap.create(name), cc.TMXMapInfo.create(name), cc.TMXTiledMap.create(name)];
  const lines = __test.takeLog().filter((l) => l.startsWith('tile map "' + name + '"'));
  if (ending === null) {
    assert(made.every((m) => m !== null), what + ': read');
    assertEq(lines, [], what + ': nothing logged');
    return;
  }
  assertEq(made, [null, null, null], what + ': nothing made');
  assertEq(lines.length, 1, what + ': named once, in ' + JSON.stringify(lines));
  assert(lines[0].endsWith(') ' + ending), what + ': ' + JSON.stringify(lines[0]) + ' ends with ' + JSON.stringify(ending));
  assertEq(cc.TMXTiledMap.createWithXML(text, ''), null, what + ': refused as text too');
});
