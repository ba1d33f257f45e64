// The tile map natives' particular rows: overload chains and their reports,
// natives that never succeed, pointer and container arguments, copies of
// properties and object groups, the description classes, and TGA tile maps.
const F = 'tilemaps/fixtures/';
const map = cc.TMXTiledMap.create(F + 'map_csv.tmx');
const layer = map.getLayer('ground');
const info = cc.TMXMapInfo.create(F + 'map_csv.tmx');
const tileset = info.getTilesets()[0];
const layerInfo = info.getLayers()[0];
const p = { x: 1, y: 1 };

// Errors and their texts.
const ERRORS = [
  [() => layer.getTileGIDAt(p, 0), 'js_cocos2dx_TMXLayer_getTileGIDAt : Error processing arguments'],
  [() => layer.getTileGIDAt(p, {}), 'js_cocos2dx_TMXLayer_getTileGIDAt : Error processing arguments'],
  [() => layer.getTileGIDAt(), 'js_cocos2dx_TMXLayer_getTileGIDAt : wrong number of arguments: 0, was expecting 1'],
  [() => layer.getTileGIDAt(p, 1, 2), 'js_cocos2dx_TMXLayer_getTileGIDAt : wrong number of arguments: 3, was expecting 1'],
  [() => layer.setTileGID(1), 'js_cocos2dx_TMXLayer_setTileGID : wrong number of arguments'],
  [() => layer.setTileGID(NaN, p), 'js_cocos2dx_TMXLayer_setTileGID : wrong number of arguments'],
  [() => layer.setTileGID(1, p, undefined), 'js_cocos2dx_TMXLayer_setTileGID : wrong number of arguments'],
  [() => layer.setTiles([1, 2]), 'js_cocos2dx_TMXLayer_setTiles : Error processing arguments'],
  [() => layer.setTiles(), 'js_cocos2dx_TMXLayer_setTiles : wrong number of arguments: 0, was expecting 1'],
  [() => layer.getProperties(1), 'js_cocos2dx_TMXLayer_getProperties : wrong number of arguments'],
  [() => map.getProperties(1), 'js_cocos2dx_TMXTiledMap_getProperties : wrong number of arguments: 1, was expecting 0'],
  [() => map.getObjectGroups(1), 'js_cocos2dx_TMXTiledMap_getObjectGroups : wrong number of arguments'],
  [() => map.getPropertiesForGID(2, 5), 'js_cocos2dx_TMXTiledMap_getPropertiesForGID : wrong number of arguments'],
  [() => map.getPropertiesForGID(2, {}), 'Invalid Native Object'],
  [() => map.getPropertiesForGID(2, new cc.Node()), 'js_cocos2dx_TMXTiledMap_getPropertiesForGID : wrong number of arguments'],
  [() => map.getPropertiesForGID(NaN), 'js_cocos2dx_TMXTiledMap_getPropertiesForGID : wrong number of arguments'],
  [() => map.getPropertiesForGID(), 'js_cocos2dx_TMXTiledMap_getPropertiesForGID : wrong number of arguments'],
  [() => map.setObjectGroups(5), 'js_cocos2dx_TMXTiledMap_setObjectGroups : Error processing arguments'],
  [() => map.setMapOrientation(undefined), 'js_cocos2dx_TMXTiledMap_setMapOrientation : Error processing arguments'],
  [() => cc.TMXTiledMap.create(), 'js_cocos2dx_TMXTiledMap_create : wrong number of arguments'],
  [() => cc.TMXTiledMap.createWithXML('x'), 'js_cocos2dx_TMXTiledMap_createWithXML : wrong number of arguments'],
  [() => cc.TMXLayer.create(tileset, null, info), 'js_cocos2dx_TMXLayer_create : Error processing arguments'],
  [() => cc.TMXLayer.create(5, {}, info), 'Invalid Native Object'],
  [() => cc.TMXLayer.create(layerInfo, layerInfo, info), 'js_cocos2dx_TMXLayer_create : Error processing arguments'],
  [() => cc.TMXLayer.create(tileset, layerInfo), 'js_cocos2dx_TMXLayer_create : wrong number of arguments'],
  [() => layer.initWithTilesetInfo(tileset, 1, info), 'js_cocos2dx_TMXLayer_initWithTilesetInfo : Error processing arguments'],
  [() => layer.setTileSet(null), 'js_cocos2dx_TMXLayer_setTileSet : Error processing arguments'],
  [() => layer.setTileSet({}), 'Invalid Native Object'],
  [() => layer.setProperties(5), 'js_cocos2dx_TMXLayer_setProperties : Error processing arguments'],
  [() => cc.TMXLayer.prototype.getLayerName.call(map), 'js_cocos2dx_TMXLayer_getLayerName : Invalid Native Object'],
  [() => info.getLayers(1), 'js_cocos2dx_TMXMapInfo_getLayers : wrong number of arguments'],
  [() => info.getTilesets(1), 'js_cocos2dx_TMXMapInfo_getTilesets : wrong number of arguments'],
  [() => info.getProperties(1), 'js_cocos2dx_TMXMapInfo_getProperties : wrong number of arguments'],
  [() => info.getTileProperties(1), 'js_cocos2dx_TMXMapInfo_getTileProperties : wrong number of arguments: 1, was expecting 0'],
  [() => info.setLayers(layerInfo), 'js_cocos2dx_TMXMapInfo_setLayers : Error processing arguments'],
  [() => info.setTilesets(null), 'js_cocos2dx_TMXMapInfo_setTilesets : Error processing arguments'],
  [() => info.setParentGID(NaN), 'js_cocos2dx_TMXMapInfo_setParentGID : Error processing arguments'],
  [() => info.setOrientation('x'), 'js_cocos2dx_TMXMapInfo_setOrientation : Error processing arguments'],
  [() => cc.TMXMapInfo.create(), 'js_cocos2dx_TMXMapInfo_create : wrong number of arguments'],
  [() => cc.TMXMapInfo.createWithXML('a', 'b', 'c'), 'js_cocos2dx_TMXMapInfo_createWithXML : wrong number of arguments'],
  [() => layerInfo.getProperties(1), 'js_cocos2dx_TMXLayerInfo_getProperties : wrong number of arguments: 1, was expecting 0'],
  [() => map.getObjectGroup('spawns').getObjects(1), 'js_cocos2dx_TMXObjectGroup_getObjects : wrong number of arguments'],
  [() => map.getObjectGroup('spawns').setObjects({}), 'js_cocos2dx_TMXObjectGroup_setObjects : Error processing arguments'],
  [() => tileset.getRectForGID(NaN), 'js_cocos2dx_TMXTilesetInfo_getRectForGID : Error processing arguments'],
  [() => cc.TileMapAtlas.create('a', 'b', 1), 'js_cocos2dx_TileMapAtlas_create : wrong number of arguments'],
  [() => new cc.TileMapAtlas().setTGAInfo({}), 'js_cocos2dx_TileMapAtlas_setTGAInfo : Error processing arguments'],
  [() => new cc.TileMapAtlas().setTGAInfo(null), 'js_cocos2dx_TileMapAtlas_setTGAInfo : Error processing arguments'],
  [() => new cc.TileMapAtlas().setTGAInfo(), 'js_cocos2dx_TileMapAtlas_setTGAInfo : wrong number of arguments: 0, was expecting 1'],
  [() => new cc.TileMapAtlas().getTGAInfo(1), 'js_cocos2dx_TileMapAtlas_getTGAInfo : wrong number of arguments: 1, was expecting 0'],
];
for (const [fn, message] of ERRORS) assertThrows(fn, message);

// Property maps and object groups cross as copies.
{
  const props = map.getProperties();
  props.level = '9';
  assertEq(map.getProperty('level'), '3', 'a changed copy changes nothing');
  map.setProperties(props);
  assertEq(map.getProperty('level'), '9');
  map.setProperties(null);
  assertEq(map.getProperties(), {});

  const groups = map.getObjectGroups();
  const again = map.getObjectGroups();
  assert(groups !== again && groups[0] === again[0] && groups[1] === again[1], 'new arrays, same groups');
  map.setObjectGroups([groups[1], {}, 5]);
  assertEq(map.getObjectGroups().length, 1);
  assert(map.getObjectGroups()[0] === groups[1]);
  assertEq(map.getObjectGroup('spawns'), null);
  map.setObjectGroups([]);
  assertEq(map.getObjectGroups(), []);

  const spawns = groups[0];
  const objects = spawns.getObjects();
  objects[0].name = 'villain';
  assertEq(spawns.getObjects()[0].name, 'hero');
  spawns.setObjects([{ name: 'ghost', x: 1 }]);
  assertEq(spawns.getObject('ghost'), { name: 'ghost', x: 1 });
  spawns.setGroupName('renamed');
  spawns.setPositionOffset({ x: 3, y: 4 });
  assertEq([spawns.getGroupName(), spawns.getPositionOffset()], ['renamed', { x: 3, y: 4 }]);
  spawns.setProperties(undefined);
  assertEq(spawns.getProperty('kind'), null);

  layer.setProperties({ a: 1, b: 'two' });
  assertEq(layer.getProperties(), { a: 1, b: 'two' });
  layer.setLayerName('renamed');
  layer.setLayerSize({ width: 2, height: 2 });
  layer.setMapTileSize({ width: 8, height: 8 });
  layer.setLayerOrientation(0);
  assertEq([layer.getLayerName(), layer.getLayerSize(), layer.getMapTileSize()],
           ['renamed', { width: 2, height: 2 }, { width: 8, height: 8 }]);
  assertEq(layer.getPositionAt({ x: 1, y: 0 }), { x: 8, y: 8 });
  assertEq(map.getLayer('renamed'), layer);
  assertEq(map.getPropertiesForGID(2), { solid: 'true' });

  map.setMapSize({ width: 7, height: 8 });
  map.setTileSize({ width: 9, height: 10 });
  map.setMapOrientation(2);
  assertEq([map.getMapSize(), map.getTileSize(), map.getMapOrientation()], [{ width: 7, height: 8 }, { width: 9, height: 10 }, 2]);
}

// Layers made from descriptions; tilesets retained by the layer.
{
  const made = cc.TMXLayer.create(tileset, layerInfo, info);
  assert(made instanceof cc.TMXLayer, 'layer from descriptions');
  assertEq(made.getTileGIDAt({ x: 2, y: 0 }), 3);
  assert(made.getTileSet() === tileset);
  const bare = new cc.TMXLayer();
  assertEq(bare.getTileSet(), null);
  assertEq(bare.getTileAt({ x: 0, y: 0 }), null);
  assertEq(bare.getTileGIDAt({ x: 0, y: 0 }), 0);
  bare.setTileSet(tileset);
  assert(bare.getTileSet() === tileset);
  assertEq(bare.initWithTilesetInfo(tileset, layerInfo, info), true);
  assertEq(bare.getLayerName(), 'ground');
  // Initialised again, a layer drops the sprites of the tiles it had.
  const sprite = made.getTileAt({ x: 0, y: 0 });
  assertEq(made.initWithTilesetInfo(tileset, info.getLayers()[1], info), true);
  assertEq(sprite.getParent(), null);
  assertEq(made.getTileAt({ x: 0, y: 0 }), null);
  // Elements of another class are left out of a container.
  const d = new cc.TMXMapInfo();
  d.setLayers([tileset, layerInfo, info]);
  assertEq(d.getLayers().length, 1);
  assert(d.getLayers()[0] === layerInfo);
  const li = new cc.TMXLayerInfo();
  li.setProperties({ k: 'v' });
  const copy = li.getProperties();
  copy.k = 'w';
  assertEq(li.getProperties(), { k: 'v' });
}

// Map descriptions: containers and parser state.
{
  const d = new cc.TMXMapInfo();
  const layers = info.getLayers();
  assert(layers !== info.getLayers() && layers[0] === info.getLayers()[0]);
  d.setLayers([layers[0], {}, 7, layers[1]]);
  assertEq(d.getLayers().length, 2);
  d.setTilesets([]);
  assertEq(d.getTilesets(), []);
  d.setObjectGroups(info.getObjectGroups());
  assertEq(d.getObjectGroups().length, 2);
  d.setTileProperties({ 5: { a: 'b' } });
  assertEq(d.getTileProperties(), { 5: { a: 'b' } });
  d.setTileProperties(null);
  assertEq(d.getTileProperties(), {});
  d.setProperties(undefined);
  assertEq(d.getProperties(), {});
  d.setCurrentString('abc');
  d.setStoringCharacters('yes');
  d.setLayerAttribs(16);
  d.setParentElement(3);
  d.setParentGID(-4);
  d.setTMXFileName('x.tmx');
  d.setMapSize({ width: 1, height: 2 });
  d.setTileSize({ width: 3, height: 4 });
  d.setOrientation(1);
  assertEq([d.getCurrentString(), d.isStoringCharacters(), d.getLayerAttribs(), d.getParentElement(), d.getParentGID(),
            d.getTMXFileName(), d.getMapSize(), d.getTileSize(), d.getOrientation()],
           ['abc', true, 16, 3, -4, 'x.tmx', { width: 1, height: 2 }, { width: 3, height: 4 }, 1]);
  assertEq(d.initWithXML('<map', ''), false);
  assertEq(d.initWithTMXFile(F + 'map_base64.tmx'), true);
  assertEq(d.getLayers().length, 2);
  assertEq(tileset.getRectForGID(-1), tileset.getRectForGID(4294967295));
  assertEq(tileset.getRectForGID(1), { x: 1, y: 1, width: 32, height: 32 });
  assertEq(tileset.getRectForGID(5), { x: 1, y: 35, width: 32, height: 32 });
}

// TGA tile maps: plain, RLE with the top row first, grey.
{
  const WANT = [[{ x: 0, y: 0 }, [1, 10, 20]], [{ x: 4, y: 0 }, [2, 30, 40]], [{ x: 0, y: 3 }, [3, 50, 60]],
                [{ x: 4, y: 3 }, [4, 70, 80]], [{ x: 2, y: 1 }, [5, 5, 5]], [{ x: 1, y: 1 }, [0, 0, 0]],
                [{ x: 5, y: 0 }, [0, 0, 0]], [{ x: -1, y: 0 }, [0, 0, 0]], [{ x: NaN, y: 0 }, [0, 0, 0]]];
  const rgb = (c) => [c.r, c.g, c.b];
  for (const file of ['map.tga', 'map_rle.tga', 'map_grey.tga']) {
    const atlas = cc.TileMapAtlas.create(F + 'tiles.png', F + file, 16, 16);
    assert(atlas instanceof cc.TileMapAtlas && atlas instanceof cc.AtlasNode, file);
    assertEq(atlas.getContentSize(), { width: 80, height: 64 }, file);
    assertEq(atlas.getTGAInfo(), null);
    for (const [pos, want] of WANT) {
      const expected = file === 'map_grey.tga' ? [want[0], want[0], want[0]] : want;
      assertEq(rgb(atlas.getTileAt(pos)), expected, file + ' ' + JSON.stringify(pos));
    }
    atlas.setTile({ r: 9, g: 8, b: 7 }, { x: 1, y: 1 });
    atlas.setTile({ r: 9, g: 8, b: 7 }, { x: 99, y: 1 });
    assertEq(rgb(atlas.getTileAt({ x: 1, y: 1 })), [9, 8, 7]);
    atlas.releaseMap();
    assertEq(rgb(atlas.getTileAt({ x: 0, y: 0 })), [0, 0, 0]);
    atlas.setTile({ r: 1, g: 1, b: 1 }, { x: 0, y: 0 });
  }
  const a = new cc.TileMapAtlas();
  assertEq(a.initWithTileFile(F + 'tiles.png', F + 'map.tga', 8, 8), true);
  assertEq(a.getContentSize(), { width: 40, height: 32 });
  for (const bad of ['broken/truncated.tga', 'broken/colormap.tga', 'broken/bad_depth.tga', 'broken/rle_overrun.tga',
                     'broken/huge.tga', 'map_csv.tmx', 'missing.tga'])
    assertEq(cc.TileMapAtlas.create(F + 'tiles.png', F + bad, 16, 16), null, bad);
  assertEq(cc.TileMapAtlas.create(F + 'missing.png', F + 'map.tga', 16, 16), null, 'no tile file');
  assertEq(cc.TileMapAtlas.create(F + 'tiles.png', F + 'map.tga', 0, 16), null, 'no tile width');
}
