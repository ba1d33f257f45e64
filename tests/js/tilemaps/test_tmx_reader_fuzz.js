// The TMX reader fed truncated and mutated maps as text (every encoding,
// every orientation): characters changed, runs cut out or repeated, numbers
// in attributes replaced. Nothing crashes; a map that is accepted holds
// together (each layer's tiles fill its size). Fixed seed, bounded count.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const F = 'tilemaps/fixtures/';
const DIR = cc.TMXMapInfo.create(F + 'map_csv.tmx').getTMXFileName().replace(/map_csv\.tmx$/, '');
const random = fuzzRandom(0x2545F491);
function below(n) { return Math.floor(random() * n); }
const NUMBERS = ['0', '-1', '4294967295', '99999999999', '1e30', 'nan', '', '3.5', '4096', 'x'];

function mutate(text) {
  let s = text;
  for (let e = 1 + below(4); e > 0 && s.length; --e) {
    const at = below(s.length);
    switch (below(5)) {
      case 0: s = s.slice(0, at) + String.fromCharCode(below(128)) + s.slice(at + 1); break;
      case 1: s = s.slice(0, at) + s.slice(at + below(64)); break;
      case 2: s = s.slice(0, at) + s.slice(at, at + below(64)) + s.slice(at); break;
      case 3: {
        const q = s.indexOf('="', at);
        const end = q < 0 ? -1 : s.indexOf('"', q + 2);
        if (end > 0) s = s.slice(0, q + 2) + NUMBERS[below(NUMBERS.length)] + s.slice(end);
        break;
      }
      default: s = s.slice(0, at);
    }
  }
  return s;
}

function check(text) {
  const map = cc.TMXTiledMap.createWithXML(text, F);
  if (map) {
    for (const layer of map.getChildren()) {
      const size = layer.getLayerSize();
      assertEq(layer.getTiles().length, size.width * size.height, 'tiles fill the layer');
      layer.getTileGIDAt({ x: size.width - 1, y: size.height - 1 });
      layer.getTileAt({ x: 0, y: 0 });
    }
  }
  const info = cc.TMXMapInfo.createWithXML(text, F);
  if (info) for (const l of info.getLayers()) l.getProperties();
}

let accepted = 0, refused = 0;
for (const name of ['map_xml.tmx', 'map_csv.tmx', 'map_base64.tmx', 'map_zlib.tmx', 'map_gzip.tmx', 'map_iso.tmx', 'map_hex.tmx']) {
  const text = __test.readFile(DIR + name);
  assert(text && cc.TMXTiledMap.createWithXML(text, F), name);
  for (let cut = 0; cut < text.length; cut += 23) check(text.slice(0, cut));
  for (let i = 0; i < 150; ++i) {
    const mutated = mutate(text);
    check(mutated);
    if (cc.TMXMapInfo.createWithXML(mutated, F)) ++accepted; else ++refused;
  }
  __test.gc();
}
assert(accepted > 0 && refused > 0, 'some mutations read, some refused: ' + accepted + '/' + refused);
