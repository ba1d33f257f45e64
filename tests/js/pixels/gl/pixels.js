// What labels, particle systems, tile map layers, progress timers, atlas
// labels and motion streaks draw, read back from a render texture (run under
// a virtual X server): lit pixels where each one's content is, none where it
// is not.
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
cc.Director.getInstance().setProjection(0);  // orthographic over the window size
const F = __test.env('LV_TEST_SOURCE_DIR') + '/js/pixels/fixtures/';
const W = 160, H = 120;
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/pixels.js');
const drawn = pixelReader(W, H);
// Lit pixels inside a box (x0..x1, y0..y1, ends excluded) and outside it.
function litCounts(img, box) {
  let inside = 0, outside = 0;
  for (let y = 0; y < img.height; ++y) {
    for (let x = 0; x < img.width; ++x) {
      if (!lit(px(img, x, y))) continue;
      if (x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1) ++inside; else ++outside;
    }
  }
  return { inside, outside };
}
function boxOf(node) {
  const b = node.getBoundingBox();
  return { x0: Math.floor(b.x), y0: Math.floor(b.y), x1: Math.ceil(b.x + b.width), y1: Math.ceil(b.y + b.height) };
}

(async () => {
  const scene = new cc.Scene();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  // --- labels: glyphs inside the bounding box, none outside, for each font kind.
  const labels = [
    ['ttf', () => cc.Label.prototype.createWithTTF({ fontFilePath: 'no-such.ttf', fontSize: 18 }, 'Hello\nW!')],
    ['system font', () => cc.Label.createWithSystemFont('Wide Mg', 'Arial', 16)],
    ['bmfont', () => cc.Label.createWithBMFont(F + 'glyphs.fnt', 'ABC\nCBA')],
    ['char map', () => cc.Label.createWithCharMap(F + 'charmap.plist')],
  ];
  for (const [kind, make] of labels) {
    const label = make();
    assert(label, kind + ': made');
    if (kind === 'char map') label.setString('0123');
    label.setAnchorPoint(0, 0);
    label.setPosition(30, 40);
    const box = boxOf(label);
    const c = litCounts(drawn(label), box);
    assert(c.inside > 20, kind + ': glyphs drawn inside the box (' + c.inside + ')');
    assertEq(c.outside, 0, kind + ': nothing drawn outside the box ' + JSON.stringify(box));
  }

  // Bitmap glyphs are the page's blocks at their .fnt places: 'A' is an 8x12
  // block 1 right of the pen and 2 below the line top.
  const bm = cc.Label.createWithBMFont(F + 'glyphs.fnt', 'A');
  bm.setAnchorPoint(0, 0);
  bm.setPosition(10, 10);
  let img = drawn(bm);
  assertEq(litCounts(img, { x0: 11, y0: 12, x1: 19, y1: 24 }), { inside: 96, outside: 0 }, "'A' block");
  // The text colour tints the glyphs.
  bm.setTextColor(color(255, 0, 0, 255));
  img = drawn(bm);
  const red = px(img, 14, 18);
  assert(red[0] > 200 && red[1] < 30 && red[2] < 30, 'red text: ' + red);

  // Char map items: '0' and '9' are green 6x10 blocks inside 8x12 items.
  const cm = cc.Label.createWithCharMap(F + 'charmap.png', 8, 12, 48);
  cm.setString('09');
  cm.setAnchorPoint(0, 0);
  cm.setPosition(20, 20);
  img = drawn(cm);
  assertEq(litCounts(img, { x0: 21, y0: 21, x1: 27, y1: 31 }).inside, 60, "'0' item");
  assertEq(litCounts(img, { x0: 29, y0: 21, x1: 35, y1: 31 }).inside, 60, "'9' item");
  assertEq(litCounts(img, { x0: 0, y0: 0, x1: 0, y1: 0 }).outside, 120, 'only the two items');
  const g = px(img, 23, 25);
  assert(g[1] > 200 && g[0] < 30, 'green item: ' + g);

  // An atlas label draws its characters from the same map.
  const atlasLabel = new cc.LabelAtlas();
  assertEq(atlasLabel.initWithString('5', F + 'charmap.png', 8, 12, 48), true, 'LabelAtlas');
  atlasLabel.setAnchorPoint(0, 0);
  atlasLabel.setPosition(50, 50);
  img = drawn(atlasLabel);
  assertEq(litCounts(img, { x0: 51, y0: 51, x1: 57, y1: 61 }), { inside: 60, outside: 0 }, 'LabelAtlas item');

  // --- particles: present after frames, around the emitter.
  const ps = cc.ParticleSystem.createWithTotalParticles(40);
  ps.setTexture(cc.Director.getInstance().getTextureCache().addImage(F + 'dot.png'));
  ps.setDuration(-1);
  ps.setLife(10);
  ps.setLifeVar(0);
  ps.setEmissionRate(100);
  ps.setStartSize(6);
  ps.setEndSize(6);
  ps.setSpeed(0);
  ps.setSpeedVar(0);
  ps.setPosVar({ x: 10, y: 10 });
  ps.setStartColor(color(255, 255, 255, 255));
  ps.setEndColor(color(255, 255, 255, 255));
  ps.setPositionType(2);  // grouped: particles move with the emitter
  ps.setPosition(80, 60);
  img = drawn(ps);
  assertEq(litCounts(img, { x0: 0, y0: 0, x1: 0, y1: 0 }).outside, 0, 'no particles before any frame');
  scene.addChild(ps);
  await runFrames(10);
  assert(ps.getParticleCount() > 5, 'particles emitted: ' + ps.getParticleCount());
  img = drawn(ps);
  const pc = litCounts(img, { x0: 80 - 14, y0: 60 - 14, x1: 80 + 14, y1: 60 + 14 });
  assert(pc.inside > 40, 'particles drawn around the emitter (' + pc.inside + ')');
  assertEq(pc.outside, 0, 'and nowhere else');
  scene.removeChild(ps);

  // --- a tile map layer: each tile its GID's colour at its place.
  const map = cc.TMXTiledMap.create(F + 'tiles.tmx');
  assert(map, 'tile map');
  map.setPosition(0, 0);
  img = drawn(map);
  // Rows from the top: 1 2 3 0 / 0 1 0 2 / 3 0 0 1 (1 red, 2 green, 3 blue).
  const rows = [[1, 2, 3, 0], [0, 1, 0, 2], [3, 0, 0, 1]];
  const colours = [null, [255, 0, 0], [0, 255, 0], [0, 0, 255]];
  for (let r = 0; r < 3; ++r) {
    for (let c = 0; c < 4; ++c) {
      const p = px(img, c * 16 + 8, (2 - r) * 16 + 8);
      const want = rows[r][c] ? colours[rows[r][c]] : [0, 0, 0];
      assertEq(p.slice(0, 3), want, 'tile at row ' + r + ' column ' + c);
    }
  }
  assertEq(litCounts(img, { x0: 0, y0: 0, x1: 64, y1: 48 }).outside, 0, 'the map covers 64 x 48');
  // A changed GID shows at once; a flipped tile still covers its place.
  const layer = map.getLayer('ground');
  layer.setTileGID(2, { x: 3, y: 0 });
  layer.setTileGID(3, { x: 0, y: 1 }, 0x80000000);
  img = drawn(map);
  assertEq(px(img, 3 * 16 + 8, 2 * 16 + 8).slice(0, 3), [0, 255, 0], 'a new tile');
  assertEq(px(img, 8, 16 + 8).slice(0, 3), [0, 0, 255], 'a flipped tile');

  // --- a layer draws with the tileset that holds its GIDs, whatever the
  // order the file lists its tilesets in. Each tileset is two tiles of one
  // colour, the second darker.
  const [RED, DARK_RED] = [[255, 0, 0], [127, 0, 0]];
  const [GREEN, DARK_GREEN] = [[0, 255, 0], [0, 127, 0]];
  const [BLUE, DARK_BLUE] = [[0, 0, 255], [0, 0, 127]];
  const tilesetMap = (sets, gids) =>
    '<?xml version="1.0"?><map orientation="orthogonal" width="' + gids.length + '" height="1" tilewidth="16" tileheight="16">' +
    sets.map(([first, image, width = 32]) => '<tileset firstgid="' + first + '" name="' + image + '" tilewidth="16" tileheight="16">' +
      '<image source="' + image + '.png" width="' + width + '" height="16"/></tileset>').join('') +
    '<layer name="ground" width="' + gids.length + '" height="1"><data encoding="csv">' + gids.join(',') + '</data></layer></map>';
  // [first GIDs and images in the file's order, the layer's GIDs, the colours drawn]
  const orders = [
    [[[1, 'greens'], [5, 'reds']], [5, 6], [RED, DARK_RED]],
    [[[5, 'reds'], [1, 'greens']], [5, 6], [RED, DARK_RED]],
    [[[5, 'reds'], [1, 'greens']], [1, 2], [GREEN, DARK_GREEN]],
    [[[1, 'greens'], [5, 'reds'], [20, 'blues']], [20, 21], [BLUE, DARK_BLUE]],
    [[[20, 'blues'], [5, 'reds'], [1, 'greens']], [20, 21], [BLUE, DARK_BLUE]],
    [[[5, 'reds'], [20, 'blues'], [1, 'greens']], [21, 20], [DARK_BLUE, BLUE]],
    [[[20, 'blues'], [1, 'greens'], [5, 'reds']], [0, 6, 5], [[0, 0, 0], DARK_RED, RED]],
    // A tileset whose first GID lies inside another's range (red, green and
    // blue from 1; one red tile at 2): the one that holds the first tile's
    // GID draws the layer.
    [[[1, 'tiles', 48], [2, 'reds', 16]], [3, 2], [BLUE, GREEN]],
    [[[2, 'reds', 16], [1, 'tiles', 48]], [3, 1], [BLUE, RED]],
  ];
  for (const [sets, gids, want] of orders) {
    const what = 'tilesets ' + sets.map((s) => s.join(' ')).join(', ') + ', GIDs ' + gids.join(' ');
    const ordered = cc.TMXTiledMap.createWithXML(tilesetMap(sets, gids), F);
    assert(ordered, what + ': map made');
    img = drawn(ordered);
    assertEq(gids.map((_, c) => px(img, c * 16 + 8, 8).slice(0, 3)), want, what);
  }

  // --- progress timers at 50%: a bar fills half the sprite, a radial sweep
  // the right half (clockwise from twelve o'clock).
  const tex = cc.Director.getInstance().getTextureCache().addImage(F + 'tiles.png');
  const makeTimer = (type) => {
    const sprite = cc.Sprite.create(F + 'tiles.png', { x: 0, y: 0, width: 16, height: 16 });
    const timer = cc.ProgressTimer.create(sprite);
    timer.setType(type);
    timer.setScale(4);  // 64 x 64
    timer.setAnchorPoint(0, 0);
    timer.setPosition(40, 20);
    timer.setPercentage(50);
    return timer;
  };
  assert(tex, 'tiles texture');
  const bar = makeTimer(1);
  bar.setMidpoint({ x: 0, y: 0.5 });
  bar.setBarChangeRate({ x: 1, y: 0 });
  img = drawn(bar);
  assertEq(litCounts(img, { x0: 40, y0: 20, x1: 72, y1: 84 }), { inside: 32 * 64, outside: 0 }, 'bar: the left half');
  const radial = makeTimer(0);
  img = drawn(radial);
  assertEq(litCounts(img, { x0: 72, y0: 20, x1: 104, y1: 84 }), { inside: 32 * 64, outside: 0 }, 'radial: the right half');
  radial.setPercentage(25);
  img = drawn(radial);
  assertEq(litCounts(img, { x0: 72, y0: 52, x1: 104, y1: 84 }), { inside: 32 * 32, outside: 0 }, 'radial 25%: the top right quarter');
  radial.setPercentage(0);
  assertEq(litCounts(drawn(radial), { x0: 0, y0: 0, x1: 0, y1: 0 }).outside, 0, '0%: nothing');

  // --- a motion streak: a ribbon along the path it moved.
  const streak = cc.MotionStreak.create(10, 1, 8, color(255, 255, 255), F + 'dot.png');
  assert(streak, 'motion streak');
  scene.addChild(streak);
  streak.setPosition(20, 60);
  await runFrames(2);
  streak.setPosition(140, 60);
  await runFrames(2);
  img = drawn(streak);
  const sc = litCounts(img, { x0: 18, y0: 54, x1: 142, y1: 66 });
  assert(sc.inside > 400, 'the ribbon is drawn (' + sc.inside + ')');
  assertEq(sc.outside, 0, 'only along the path');
  scene.removeChild(streak);
})();
