// Tile maps draw each tile from its own texels only, read back from a render
// texture under a virtual X server: a map of the white tile of a tileset
// whose other tiles (red, blue, black) touch it on every side draws nothing
// but white wherever it is drawn (whole and half points, scales of 2 and
// 1.5, the 2D and the default 3D projection, every orientation, flipped
// tiles, tiles taken as sprites); and a tileset with a margin and spacing
// shows every texel of every tile one to a pixel at whole points, and
// follows its texture's filtering and a texture it is given. Sprites
// of a sheet's frames drawn at whole points show their frame's texels
// only, in either projection (at half points and scales a frame's sprite
// reads a texel past its edge, as linear filtering does: sheets keep frames
// a texel apart for those).
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
const director = cc.Director.getInstance();
const F = __test.env('LV_TEST_SOURCE_DIR') + '/js/pixels/fixtures/';
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/pixels.js');
const W = 160, H = 120;
const GREEN = [0, 255, 0];

// The nodes drawn over opaque green (a colour no tileset here holds).
const drawnOverGreen = pixelReader(W, H, [0, 1, 0]);
const same = (p, q) => p[0] === q[0] && p[1] === q[1] && p[2] === q[2];
// Pixels that are white, and pixels that are neither white nor the ground.
function whiteAndOther(img) {
  let white = 0, other = 0;
  for (let y = 0; y < img.height; ++y) {
    for (let x = 0; x < img.width; ++x) {
      const p = px(img, x, y);
      if (same(p, [255, 255, 255])) ++white; else if (!same(p, GREEN)) ++other;
    }
  }
  return { white, other };
}

const placements = [
  // [what, x, y, scale]
  ['whole points', 0, 0, 1],
  ['half a point right', 0.5, 0, 1],
  ['half a point up', 0, 0.5, 1],
  ['a scale of 2', 0, 0, 2],
  ['a scale of 1.5 at a quarter point', -0.25, 0.75, 1.5],
  ['a scale of 0.75 at a third', 3.33, 2.5, 0.75],
];
const maps = [
  // [orientation, file, white pixels at about least (at scale 1)]
  ['orthogonal', 'seams_ort.tmx', W * H],
  ['isometric', 'seams_iso.tmx', 2000],
  ['hexagonal', 'seams_hex.tmx', W * H / 2],
];

(async () => {
  const scene = new cc.Scene();
  director.runWithScene(scene);
  await runFrames(1);

  for (const [projection, projectionName] of [[0, '2D'], [1, '3D']]) {
    director.setProjection(projection);
    for (const [orientation, file, least] of maps) {
      for (const [what, x, y, scale] of placements) {
        const map = cc.TMXTiledMap.create(F + file);
        assert(map, orientation + ' map made');
        map.setPosition(x, y);
        map.setScale(scale);
        const c = whiteAndOther(drawnOverGreen(map));
        const name = orientation + ' map at ' + what + ', ' + projectionName + ' projection';
        assertEq(c.other, 0, name + ': pixels of other tiles');
        assert(c.white >= (scale < 1 ? least * scale * scale / 2 : least * 0.95), name + ': white drawn (' + c.white + ')');
      }
    }
    // Tiles taken as sprites (moved, turned and scaled by the game) show
    // their own texels too.
    for (const [what, x, y, scale] of placements) {
      const map = cc.TMXTiledMap.create(F + 'seams_ort.tmx');
      const layer = map.getLayer('ground');
      const taken = [[1, 1], [4, 2], [7, 5]].map(([cx, cy]) => layer.getTileAt({ x: cx, y: cy }));
      taken[1].setScale(1.75);
      taken[2].setRotation(30);
      map.setPosition(x, y);
      map.setScale(scale);
      const c = whiteAndOther(drawnOverGreen(map));
      assertEq(c.other, 0, 'tiles taken as sprites at ' + what + ', ' + projectionName + ' projection');
    }
  }

  // Sprites of a sheet's frames at whole points: their own texels only,
  // whatever the frames around them in the sheet.
  cc.SpriteFrameCache.getInstance().addSpriteFrames(F + 'seams.plist');
  for (const [projection, projectionName] of [[0, '2D'], [1, '3D']]) {
    director.setProjection(projection);
    for (const [x, y, turn, flip] of [[0, 0, 0, false], [37, 11, 0, false], [130, 100, 90, false], [80, 60, 180, true]]) {
      const sprite = cc.Sprite.createWithSpriteFrameName('r1c1.png');
      sprite.setAnchorPoint(0, 0);
      sprite.setPosition(x, y);
      sprite.setRotation(turn);
      sprite.setFlippedX(flip);
      const c = whiteAndOther(drawnOverGreen(sprite));
      const name = 'a frame\'s sprite at (' + [x, y] + ') turned ' + turn + ', ' + projectionName + ' projection';
      assertEq(c, { white: 256, other: 0 }, name);
    }
  }

  // Each texel of each tile, one to a pixel: the tile (from the red), its
  // column and its row (green and blue) where the layer puts it.
  for (const [projection, projectionName] of [[0, '2D'], [1, '3D']]) {
    director.setProjection(projection);
    const map = cc.TMXTiledMap.create(F + 'patterns.tmx');
    map.setPosition(10, 20);
    const img = drawnOverGreen(map);
    const wrong = [];
    for (let place = 0; place < 24; ++place) {
      const col = place % 6, row = Math.floor(place / 6), tile = place % 6;
      for (let ty = 0; ty < 8; ++ty) {
        for (let tx = 0; tx < 8; ++tx) {
          const x = 10 + col * 8 + tx, y = 20 + (3 - row) * 8 + (7 - ty);
          const want = [20 + 40 * tile, 8 + 16 * tx, 8 + 16 * ty];
          const got = px(img, x, y);
          if (!same(got, want) && wrong.length < 5) wrong.push([x, y, got.slice(0, 3), want]);
        }
      }
    }
    assertEq(wrong, [], 'patterned tiles texel for texel, ' + projectionName + ' projection');
    // Scaled, a pixel mixes texels of its own tile only: its red is a tile's.
    map.setPosition(10.5, 20.25);
    map.setScale(1.7);
    const scaled = drawnOverGreen(map);
    const reds = new Set();
    for (let y = 0; y < H; ++y) for (let x = 0; x < W; ++x) { const p = px(scaled, x, y); if (!same(p, GREEN)) reds.add(p[0]); }
    assertEq([...reds].sort((a, b) => a - b), [20, 60, 100, 140, 180, 220],
             'scaled patterned tiles mix no other tile or spacing, ' + projectionName + ' projection');
    // Aliased, each pixel is one texel: greens and blues stay on the
    // texels' steps.
    map.getLayer('ground').getTexture().setAliasTexParameters();
    const aliased = drawnOverGreen(map);
    let blended = 0;
    for (let y = 0; y < H; ++y) {
      for (let x = 0; x < W; ++x) {
        const p = px(aliased, x, y);
        if (!same(p, GREEN) && (p[1] % 16 !== 8 || p[2] % 16 !== 8)) ++blended;
      }
    }
    assertEq(blended, 0, 'an aliased tileset draws texels unmixed, ' + projectionName + ' projection');
    map.getLayer('ground').getTexture().setAntiAliasTexParameters();
  }

  // A layer given another texture draws from it.
  const regreyed = cc.TMXTiledMap.create(F + 'seams_ort.tmx');
  whiteAndOther(drawnOverGreen(regreyed));
  regreyed.getLayer('ground').setTexture(director.getTextureCache().addImage(F + 'seams_grey.png'));
  regreyed.setPosition(0.5, 0.25);
  const greys = drawnOverGreen(regreyed);
  let notGrey = 0;
  for (let y = 0; y < H; ++y) for (let x = 0; x < W; ++x) notGrey += !same(px(greys, x, y), [128, 128, 128]);
  assertEq(notGrey, 0, 'a layer given another texture draws its tiles');
  director.setProjection(0);
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
