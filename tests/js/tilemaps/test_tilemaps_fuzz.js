// The tile map natives called with random arguments and receivers, among
// them values whose conversion calls back into the API destructively
// (releases the layers' tiles, empties object groups, takes the layers off
// the map, re-reads the descriptions, collects garbage); the process never
// crashes and every failure is catchable. Fixed seed, bounded calls.
const F = 'tilemaps/fixtures/';
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const random = fuzzRandom(0x71ED0A95);
const pick = random.pick;

const CLASSES = ['TMXTiledMap', 'TMXLayer', 'TileMapAtlas', 'TMXMapInfo', 'TMXLayerInfo', 'TMXObjectGroup', 'TMXTilesetInfo'];

(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  let objects = [];
  function refill() {
    objects = [];
    for (const name of CLASSES) objects.push(new cc[name]());
    for (const enc of ['csv', 'zlib', 'iso', 'hex']) {
      const map = cc.TMXTiledMap.create(F + 'map_' + enc + '.tmx');
      scene.addChild(map);
      objects.push(map, map.getLayer('ground'), map.getLayer('top'), map.getObjectGroup('spawns'));
    }
    const info = cc.TMXMapInfo.create(F + 'map_gzip.tmx');
    objects.push(info, info.getLayers()[0], info.getTilesets()[0], info.getTilesets()[1]);
    objects.push(cc.TileMapAtlas.create(F + 'tiles.png', F + 'map_rle.tga', 16, 16), new cc.Node(), new cc.Sprite());
  }
  refill();

  const hostile = [
    { valueOf() { for (const o of objects) if (o instanceof cc.TMXLayer) o.releaseMap(); return 1; } },
    { valueOf() { for (const o of objects) if (o instanceof cc.TMXTiledMap) o.removeAllChildren(); return 0; } },
    { toString() { for (const o of objects) if (o instanceof cc.TMXObjectGroup) o.setObjects([]); return 'hero'; } },
    { toString() { for (const o of objects) if (o instanceof cc.TMXMapInfo) o.parseXMLString('<map/>'); return F + 'map_csv.tmx'; } },
    { valueOf() { for (const o of objects) if (o instanceof cc.TileMapAtlas) o.releaseMap(); return 2; } },
    { get x() { __test.gc(); return 1; }, y: 1, width: 5, height: 6, r: 1, g: 2, b: 3 },
    { get x() { for (const o of objects) if (o instanceof cc.TMXTiledMap) o.setObjectGroups([]); return 0; }, y: 0 },
    function () { throw new Error('callback'); },
  ];
  const values = [0, 1, -1, 2.5, NaN, 1e10, -2147483648, 4294967295, 2147483649, '', 'ground', 'top', 'spawns', 'level',
                  F + 'map_csv.tmx', F + 'map.tga', F + 'tiles.png', F + 'broken/zlib_bomb.tmx', F, '<map/>',
                  null, undefined, true, {}, [], [1, 2], { x: 1, y: 2 }, { x: -5, y: 1e9 }, { width: 3, height: 4 },
                  { r: 1, g: 2, b: 3 }, { a: { b: [1, 2] } }, { valueOf() { throw new Error('valueOf'); } }];
  function value() {
    const r = random();
    if (r < 0.35) return pick(objects);
    if (r < 0.5) return pick(hostile);
    if (r < 0.55) return [pick(objects), pick(objects)];
    return pick(values);
  }

  const calls = classNatives(cc, CLASSES);
  assert(calls.length >= 95, 'the tile map natives are installed: ' + calls.length);

  let made = 0, failed = 0;
  for (let round = 0; round < 30; ++round) {
    const [m, f] = callNatives(random, calls, () => [pick(objects), pick(objects), {}, undefined], 5, value);
    made += m;
    failed += f;
    if (round % 3 === 2) {
      __test.gc();
      await runFrames(1);
      scene.removeAllChildren();
      refill();
    }
  }
  __test.takeReportedErrors();
  assert(made > 0 && failed > 0, 'some calls succeeded and some failed: ' + made + '/' + failed);
})();
