// TMX maps read in every layer encoding: GIDs with their flip flags, tile
// positions in each orientation, map, layer, tile and object-group
// properties; changes to tiles read back; broken files are refused.
const F = 'tilemaps/fixtures/';
const H = 0x80000000, V = 0x40000000, D = 0x20000000;
// The ground layer as written (99 belongs to no tileset and reads as 0).
const GROUND = [1, 2, 3, 4, 5, 6 + H, 7 + V, 8 + D, 0, 13, 16 + H + V + D, 0];

// The fixtures' directory as the engine finds it, to read files as text.
const DIR = cc.TMXMapInfo.create(F + 'map_csv.tmx').getTMXFileName().replace(/map_csv\.tmx$/, '');
function text(name) { return __test.readFile(DIR + name); }

function place(i) { return { x: i % 4, y: Math.floor(i / 4) }; }

for (const enc of ['xml', 'csv', 'base64', 'zlib', 'gzip']) {
  const file = F + 'map_' + enc + '.tmx';
  const map = cc.TMXTiledMap.create(file);
  assert(map instanceof cc.TMXTiledMap, enc + ': map made');
  assertEq(map.getMapSize(), { width: 4, height: 3 }, enc);
  assertEq(map.getTileSize(), { width: 32, height: 32 }, enc);
  assertEq(map.getMapOrientation(), 0, enc);
  assertEq(map.getProperties(), { author: 'lumiverk', level: '3' }, enc);
  assertEq(map.getProperty('level'), '3', enc);
  assertEq(map.getProperty('nothing'), null, enc);
  assertEq(map.getPropertiesForGID(2), { solid: 'true' }, enc);
  assertEq(map.getPropertiesForGID(3), null, enc);
  assertEq(map.getContentSize(), { width: 128, height: 96 }, enc);

  const ground = map.getLayer('ground');
  assert(ground instanceof cc.TMXLayer && ground instanceof cc.SpriteBatchNode, enc + ': layer');
  assert(map.getLayer('ground') === ground, enc + ': same layer object');
  assertEq(map.getLayer('nothing'), null);
  assertEq(ground.getLayerName(), 'ground');
  assertEq(ground.getLayerSize(), { width: 4, height: 3 });
  assertEq(ground.getMapTileSize(), { width: 32, height: 32 });
  assertEq(Array.from(ground.getTiles()), GROUND, enc + ': tiles');
  for (let i = 0; i < 12; ++i) {
    assertEq(ground.getTileGIDAt(place(i)), (GROUND[i] & 0x1fffffff) >>> 0, enc + ' gid ' + i);
    assertEq(ground.getTileFlagsAt(place(i)), (GROUND[i] & 0xe0000000) >>> 0, enc + ' flags ' + i);
  }
  assertEq(ground.getTileSet().getRectForGID(6), { x: 35, y: 35, width: 32, height: 32 });

  const top = map.getLayer('top');
  assertEq(top.getProperties(), { depth: '2' });
  assertEq(top.getProperty('depth'), '2');
  assertEq(top.isVisible(), false);
  assertEq(top.getOpacity(), 128);
  assertEq(top.getPosition(), { x: 5, y: -6 });
  assertEq(top.getTileGIDAt({ x: 1, y: 1 }), 9);

  const groups = map.getObjectGroups();
  assertEq(groups.map((g) => g.getGroupName()), ['spawns', 'empty']);
  const spawns = map.getObjectGroup('spawns');
  assert(spawns === groups[0], 'one group, one script object');
  assertEq(map.getObjectGroup('nothing'), null);
  assertEq(spawns.getPositionOffset(), { x: 4, y: -8 });
  assertEq(spawns.getProperties(), { kind: 'enemy' });
  assertEq(spawns.getProperty('kind'), 'enemy');
  const hero = spawns.getObject('hero');
  assertEq([hero.name, hero.type, hero.id, hero.hp, hero.x, hero.y, hero.width, hero.height],
           ['hero', 'player', '1', '10', 32, 16, 16, 16], enc + ': hero');
  assertEq(spawns.getObjects().map((o) => [o.name, o.x, o.y]), [['hero', 32, 16], ['coin', 8, 96]]);
  assertEq(spawns.getObject('nobody'), {});
  assertEq(groups[1].getObjects(), []);
}

// Tiles and their positions by orientation.
{
  const map = cc.TMXTiledMap.create(F + 'map_csv.tmx');
  const layer = map.getLayer('ground');
  const positions = [[{ x: 0, y: 0 }, { x: 0, y: 64 }], [{ x: 1, y: 1 }, { x: 32, y: 32 }], [{ x: 3, y: 2 }, { x: 96, y: 0 }]];
  for (const [p, want] of positions) assertEq(layer.getPositionAt(p), want, 'ortho ' + JSON.stringify(p));

  const iso = cc.TMXTiledMap.create(F + 'map_iso.tmx');
  assertEq(iso.getMapOrientation(), 2);
  const isoLayer = iso.getLayer('ground');
  assertEq(isoLayer.getLayerOrientation(), 2);
  for (const [p, want] of [[{ x: 0, y: 0 }, { x: 48, y: 32 }], [{ x: 1, y: 0 }, { x: 64, y: 24 }], [{ x: 0, y: 2 }, { x: 16, y: 16 }]])
    assertEq(isoLayer.getPositionAt(p), want, 'iso ' + JSON.stringify(p));

  const hex = cc.TMXTiledMap.create(F + 'map_hex.tmx');
  const hexLayer = hex.getLayer('ground');
  assertEq(hexLayer.getLayerOrientation(), 1);
  for (const [p, want] of [[{ x: 0, y: 0 }, { x: 0, y: 64 }], [{ x: 1, y: 0 }, { x: 24, y: 48 }], [{ x: 2, y: 1 }, { x: 48, y: 32 }]])
    assertEq(hexLayer.getPositionAt(p), want, 'hex ' + JSON.stringify(p));
  assertEq(Array.from(hexLayer.getTiles()), GROUND, 'hex tiles');

  // Sprites of tiles: made once, none for empty tiles or places outside.
  const sprite = layer.getTileAt({ x: 1, y: 1 });
  assert(sprite instanceof cc.Sprite, 'tile sprite');
  assert(layer.getTileAt({ x: 1, y: 1 }) === sprite, 'same sprite');
  assertEq(sprite.getPosition(), { x: 32, y: 32 });
  assertEq(layer.getTileAt({ x: 0, y: 2 }), null);
  assertEq(layer.getTileAt({ x: 9, y: 9 }), null);

  // Writes: flags apart or in the GID, every 32 bits kept; outside ignored.
  const cases = [
    [[3, { x: 0, y: 0 }], 3, 0],
    [[5, { x: 0, y: 0 }, H], 5, H],
    [[5, { x: 0, y: 0 }, 3 * 2 ** 30], 5, H + V],
    [[5, { x: 0, y: 0 }, -(2 ** 30)], 5, H + V],
    [[5, { x: 0, y: 0 }, H | D], 5, H + D],
    [[-(2 ** 31 - 1), { x: 0, y: 0 }], 1, H],
    [[2 ** 31 + 1, { x: 0, y: 0 }], 1, H],
    [[4, { x: 0, y: 0 }, 0], 4, 0],
  ];
  for (const [args, gid, flags] of cases) {
    layer.setTileGID.apply(layer, args);
    assertEq([layer.getTileGIDAt({ x: 0, y: 0 }), layer.getTileFlagsAt({ x: 0, y: 0 })], [gid, flags], JSON.stringify(args));
    assertEq(layer.getTiles()[0], gid + flags);
  }
  layer.setTileGID(2 ** 31 + 1, { x: 2, y: 0 });
  assertEq(layer.getTiles()[2], 2 ** 31 + 1, 'GID with flags read back as the positive number');
  for (const outside of [{ x: -1, y: 0 }, { x: 4, y: 0 }, { x: 0, y: 3 }, { x: NaN, y: 0 }, { x: 1e10, y: 1e10 }]) {
    layer.setTileGID(7, outside);
    layer.removeTileAt(outside);
    assertEq(layer.getTileGIDAt(outside), 0);
    assertEq(layer.getTileFlagsAt(outside), 0);
  }
  assertEq(Array.from(layer.getTiles()).slice(4), GROUND.slice(4), 'writes outside change nothing');
  layer.removeTileAt({ x: 1, y: 1 });
  assertEq(layer.getTileGIDAt({ x: 1, y: 1 }), 0);
  assertEq(layer.getTileAt({ x: 1, y: 1 }), null);
  assertEq(sprite.getParent(), null, 'the removed tile takes its sprite away');
  layer.releaseMap();
  assertEq(layer.getTileGIDAt({ x: 0, y: 0 }), 0);
  assertEq(layer.getTiles().length, 0);
}

// The same map from its text.
{
  const xml = text('map_gzip.tmx');
  const map = cc.TMXTiledMap.createWithXML(xml, F);
  assertEq(Array.from(map.getLayer('ground').getTiles()), GROUND);
  const info = cc.TMXMapInfo.createWithXML(xml, F);
  assertEq(info.getTilesets().length, 2);
  assertEq(info.getLayers().length, 2);
  assertEq(info.getTileProperties(), { 2: { solid: 'true' } });
  assertEq(info.getTMXFileName(), '');
  const byFile = cc.TMXMapInfo.create(F + 'map_csv.tmx');
  assert(byFile.getTMXFileName().endsWith('map_csv.tmx'), byFile.getTMXFileName());
  assertEq(byFile.getOrientation(), 0);
  assertEq(byFile.getMapSize(), { width: 4, height: 3 });
  assertEq(byFile.getLayers()[1].getProperties(), { depth: '2' });
  assertEq(byFile.parseXMLString('<map/>'), false);
  assertEq(byFile.getLayers().length, 0, 'a failed parse leaves nothing half read');
  assertEq(byFile.parseXMLFile(F + 'map_iso.tmx'), true);
  assertEq(byFile.getOrientation(), 2);
}

// Broken files are refused as a whole.
const BROKEN = ['short_csv', 'long_csv', 'letters_csv', 'short_base64', 'bad_base64', 'zlib_bomb', 'zlib_short',
                'gzip_corrupt', 'zlib_as_gzip', 'bad_encoding', 'xml_missing_tiles', 'zero_width', 'negative_height',
                'huge_map', 'no_tile_width', 'staggered', 'firstgid_zero', 'external_tileset', 'truncated',
                'not_a_map', 'empty'];
for (const name of BROKEN) {
  const file = F + 'broken/' + name + '.tmx';
  const source = text('broken/' + name + '.tmx');
  assert(source !== null, file);
  assertEq(cc.TMXTiledMap.create(file), null, name);
  assertEq(cc.TMXMapInfo.create(file), null, name);
  assertEq(cc.TMXTiledMap.createWithXML(source, F), null, name + ' as text');
  const map = new cc.TMXTiledMap();
  assertEq(map.initWithTMXFile(file), false, name);
}
assertEq(cc.TMXTiledMap.create(F + 'no_such_file.tmx'), null);
assertEq(cc.TMXTiledMap.create(''), null);
