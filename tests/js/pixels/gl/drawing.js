// Text set in the font's own advances, label outline and glow, skeletons and
// particle batches, read back from a render texture under a virtual X server:
// where the pixels are lit, in which colour, and how many draw calls it took.
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
cc.Director.getInstance().setProjection(0);  // orthographic over the window size
const F = __test.env('LV_TEST_SOURCE_DIR') + '/js/pixels/fixtures/';
const W = 320, H = 160;
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/pixels.js');
const drawn = pixelReader(W, H);
// The box of the lit pixels (x1, y1 excluded), or null when none is lit.
function litBox(img, pred = lit) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (let y = 0; y < img.height; ++y) {
    for (let x = 0; x < img.width; ++x) {
      if (!pred(px(img, x, y))) continue;
      x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x + 1); y1 = Math.max(y1, y + 1);
    }
  }
  return x0 === Infinity ? null : { x0, y0, x1, y1 };
}
function countWhere(img, pred) {
  let n = 0;
  for (let y = 0; y < img.height; ++y) for (let x = 0; x < img.width; ++x) if (pred(px(img, x, y), x, y)) ++n;
  return n;
}
// Rows of [what, x, y, predicate of the pixel].
function checkPixels(img, rows, what) {
  for (const [name, x, y, ok] of rows) {
    const p = px(img, x, y);
    assert(ok(p), what + ': ' + name + ' at (' + x + ', ' + y + ') is ' + p);
  }
}
const near = (want, eps = 40) => (p) => want.every((v, i) => Math.abs(p[i] - v) <= eps);
const BLACK = near([0, 0, 0], 20);

(async () => {
  const scene = new cc.Scene();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  // --- text in the font's advances: a narrow and a wide word, measured by
  // their lit pixels, in the proportion of their content sizes (the sum of
  // the font's advances), each within its box.
  const words = {};
  for (const [kind, make] of [
    ['LabelTTF', (s) => cc.LabelTTF.create(s, 'Arial', 20)],
    ['system font', (s) => cc.Label.createWithSystemFont(s, 'Arial', 20)],
    ['TrueType', (s) => cc.Label.prototype.createWithTTF({ fontFilePath: 'no-such.ttf', fontSize: 20 }, s)],
  ]) {
    for (const text of ['iiiiiiiiii', 'WWWWWWWWWW', 'i', 'W']) {
      const label = make(text);
      label.setAnchorPoint(0, 0);
      label.setPosition(10, 40);
      const size = label.getContentSize();
      const box = litBox(drawn(label));
      words[kind + ' ' + text] = { size, box };
      assert(box, kind + ' ' + text + ': drawn');
      assert(box.x0 >= 10 - 1 && box.x1 <= 10 + size.width + 1 && box.y0 >= 40 - 1 && box.y1 <= 40 + size.height + 1,
             kind + ' ' + text + ': ink ' + JSON.stringify(box) + ' within the content size ' + JSON.stringify(size));
    }
    const narrow = words[kind + ' iiiiiiiiii'], wide = words[kind + ' WWWWWWWWWW'];
    const one = (t) => words[kind + ' ' + t].size.width;
    assertClose(narrow.size.width, 10 * one('i'), 0.01, kind + ': ten narrow advances');
    assertClose(wide.size.width, 10 * one('W'), 0.01, kind + ': ten wide advances');
    assert(wide.size.width > 3 * narrow.size.width, kind + ': a W is over three times as wide as an i (' +
           wide.size.width + ' / ' + narrow.size.width + ')');
    // The lit span is the advances but for the side bearings of the ends.
    for (const [name, w] of [['narrow', narrow], ['wide', wide]]) {
      const span = w.box.x1 - w.box.x0;
      assert(Math.abs(span - w.size.width) <= 6 + 0.03 * w.size.width,
             kind + ' ' + name + ': lit span ' + span + ' against advances ' + w.size.width);
    }
    // A line is the font's line height: the same for both words.
    assertEq(narrow.size.height, wide.size.height, kind + ': one line height');
    assert(narrow.size.height > 20 && narrow.size.height < 30, kind + ': line height ' + narrow.size.height);
  }

  // Letters stand where the text draws them: each letter's sprite covers its
  // advance, in text order, and the last one ends at the content width.
  {
    const label = cc.Label.createWithSystemFont('iWi', 'Arial', 20);
    const letters = [0, 1, 2].map((i) => label.getLetter(i));
    const widths = letters.map((l) => l.getContentSize().width);
    assertClose(widths[0], words['system font i'].size.width, 0.01, "letter 'i' is an advance wide");
    assertClose(widths[1], words['system font W'].size.width, 0.01, "letter 'W' is an advance wide");
    const right = letters[2].getPositionX() + widths[2] / 2;
    assertClose(right, label.getContentSize().width, 0.01, 'the last letter ends at the content width');
    assert(letters[0].getPositionX() < letters[1].getPositionX() && letters[1].getPositionX() < letters[2].getPositionX(),
           'letters in text order');
  }

  // --- outline and glow: a coloured ring around the glyph, nothing of it inside.
  const plain = (make) => {
    const label = make();
    label.setAnchorPoint(0, 0);
    label.setPosition(40, 40);
    return label;
  };
  const white = (p) => p[0] > 235 && p[1] > 235 && p[2] > 235;
  // Within d pixels (chessboard distance) of a lit pixel of img.
  const closeTo = (img, x, y, d) => {
    for (let dy = -d; dy <= d; ++dy)
      for (let dx = -d; dx <= d; ++dx)
        if (x + dx >= 0 && y + dy >= 0 && x + dx < W && y + dy < H && lit(px(img, x + dx, y + dy))) return true;
    return false;
  };
  const effects = [
    ['outline on a TrueType label', () => cc.Label.prototype.createWithTTF({ fontFilePath: 'no-such.ttf', fontSize: 48 }, 'IO'),
     (l) => l.enableOutline(color(255, 0, 0), 3), (p) => p[0] > 120 && p[1] < 60 && p[2] < 60, 3],
    ['outline on a system-font label', () => cc.Label.createWithSystemFont('IO', 'Arial', 48),
     (l) => l.enableOutline(color(255, 0, 0)), (p) => p[0] > 120 && p[1] < 60 && p[2] < 60, 3],
    ['stroke of a LabelTTF', () => cc.LabelTTF.create('IO', 'Arial', 48),
     (l) => l.enableStroke({ r: 255, g: 0, b: 0 }, 2), (p) => p[0] > 120 && p[1] < 60 && p[2] < 60, 2],
    ['glow on a TrueType label', () => cc.Label.prototype.createWithTTF({ fontFilePath: 'no-such.ttf', fontSize: 48 }, 'IO'),
     (l) => l.enableGlow(color(0, 255, 0)), (p) => p[1] > 40 && p[0] < p[1] / 2 && p[2] < p[1] / 2, 8],
  ];
  for (const [what, make, enable, isEffect, reach] of effects) {
    const label = plain(make);
    const before = drawn(label);
    enable(label);
    const after = drawn(label);
    const inside = countWhere(before, white);
    assert(inside > 100, what + ': the glyphs are drawn (' + inside + ')');
    assertEq(countWhere(before, (p, x, y) => white(p) && !white(px(after, x, y))), 0,
             what + ': the glyphs stay in the text colour inside');
    const ring = countWhere(after, isEffect);
    assert(ring > 60, what + ': effect pixels around the glyphs (' + ring + ')');
    assertEq(countWhere(after, (p, x, y) => isEffect(p) && lit(px(before, x, y)) && white(px(before, x, y))), 0,
             what + ': no effect pixel where the glyph was solid');
    assertEq(countWhere(after, (p, x, y) => isEffect(p) && !closeTo(before, x, y, reach + 1)), 0,
             what + ': every effect pixel within ' + (reach + 1) + ' pixels of the glyphs');
  }
  // Bitmap-font labels ignore outline and glow.
  {
    const bm = plain(() => cc.Label.createWithBMFont(F + 'glyphs.fnt', 'ABC'));
    const before = drawn(bm);
    bm.enableOutline(color(255, 0, 0), 3);
    const outlined = drawn(bm);
    bm.enableGlow(color(0, 255, 0));
    const glowing = drawn(bm);
    assertEq([Array.from(outlined.data).join() === Array.from(before.data).join(),
              Array.from(glowing.data).join() === Array.from(before.data).join()], [true, true],
             'a bitmap-font label draws the same with outline or glow');
  }

  // --- a skeleton: each slot's region where its bone puts it, tinted by the
  // slot's colour, the additive arm added over the body, in slot order.
  const doll = () => {
    const sk = sp.SkeletonAnimation.create(F + 'doll.json', F + 'doll.atlas.json');
    assert(sk, 'the doll is read');
    sk.setPosition(40, 50);
    return sk;
  };
  const RED = near([255, 0, 0]), DARK_RED = near([128, 0, 0]), GREEN = near([0, 255, 0]), CYAN = near([0, 255, 255]);
  {
    const sk = doll();
    __render.resetStats();
    const img = drawn(sk);
    assertEq(__render.drawCalls(), 2, 'body and head in one call, the additive arm in another');
    checkPixels(img, [
      ['body, left half of its region', 35, 50, RED],
      ['body, right half of its region', 41, 45, DARK_RED],
      ['arm added over the body', 45, 50, near([128, 255, 0])],
      ['arm past the body', 49, 50, GREEN],
      ['head above the hip', 40, 64, CYAN],
      ['nothing below the body', 40, 38, BLACK],
      ['nothing right of the arm', 52, 50, BLACK],
    ], 'setup pose');
    assertEq(litBox(img), { x0: 32, y0: 42, x1: 50, y1: 68 }, 'the doll covers its attachments only');

    sk.setOpacity(128);
    checkPixels(drawn(sk), [['half-opaque body', 35, 50, near([128, 0, 0], 20)]], 'opacity');
    sk.setOpacity(255);

    // An animation moves the attachments with the bones it poses.
    sk.setAnimation(0, 'slide', false);
    sk.update(0.5);
    checkPixels(drawn(sk), [
      ['body moved 20 right', 55, 50, RED],
      ['where the body was', 35, 50, BLACK],
      ['arm moved with it', 69, 50, GREEN],
    ], 'slide at 0.5 s');
  }
  {
    // Bones an animation leaves alone keep their pose: a fresh doll turns.
    const sk = doll();
    sk.setAnimation(0, 'turn', false);
    sk.update(0.1);
    const turned = drawn(sk);
    checkPixels(turned, [
      ['arm turned across', 50, 50, GREEN],
      ['arm turned out of its old place', 49, 44, BLACK],
    ], 'turned arm');
    assertEq(litBox(turned, GREEN), { x0: 48, y0: 46, x1: 54, y1: 54 }, 'the turned arm, outside the body');

    // Debug drawing: the bones' lines and joints, the slots' boxes.
    const blue = (p) => p[2] > 200 && p[0] < 60 && p[1] < 60;
    assertEq(countWhere(turned, blue), 0, 'no slot boxes before debugging');
    sk.setDebugSolots(true);
    const slots = drawn(sk);
    assert(countWhere(slots, blue) > 60, 'slot boxes drawn (' + countWhere(slots, blue) + ')');
    sk.setDebugSolots(false);
    sk.setDebugBones(true);
    const bones = drawn(sk);
    // The arm bone points up after the turn: its line runs above the arm.
    checkPixels(bones, [['arm bone line', 46, 58, near([255, 0, 0], 60)]], 'bone lines');
    checkPixels(turned, [['no line without debugging', 46, 58, (p) => !near([255, 0, 0], 60)(p)]], 'bone lines');
  }

  // --- particle batches: the emitters of one texture in one command and one call.
  const dot = cc.Director.getInstance().getTextureCache().addImage(F + 'dot.png');
  const emitter = (x, y, texture) => {
    const ps = cc.ParticleSystem.createWithTotalParticles(20);
    ps.setTexture(texture);
    ps.setDuration(-1);
    ps.setLife(10);
    ps.setLifeVar(0);
    ps.setEmissionRate(100);
    ps.setStartSize(6);
    ps.setEndSize(6);
    ps.setSpeed(0);
    ps.setSpeedVar(0);
    ps.setPosVar({ x: 4, y: 4 });
    ps.setStartColor(color(255, 255, 255, 255));
    ps.setEndColor(color(255, 255, 255, 255));
    ps.setPositionType(2);  // grouped
    ps.setPosition(x, y);
    return ps;
  };
  {
    const batch = cc.ParticleBatchNode.createWithTexture(dot);
    batch.setPosition(100, 20);
    const systems = [emitter(20, 40, dot), emitter(80, 40, dot), emitter(140, 40, dot)];
    for (const s of systems) batch.addChild(s);
    scene.addChild(batch);
    await runFrames(10);
    for (const s of systems) assert(s.getParticleCount() > 3, 'particles emitted: ' + s.getParticleCount());
    // One command queued for the three emitters.
    const queuedBefore = __render.queued();
    batch.visit();
    assertEq(__render.queued() - queuedBefore, 1, 'the batch queues one command for its emitters');
    drawn();  // what is queued goes into a scratch texture
    __render.resetStats();
    const img = drawn(batch);
    assertEq(__render.drawCalls(), 1, 'and draws them in one call');
    const around = (cx, cy) => countWhere(img, (p, x, y) => lit(p) && Math.abs(x - cx) <= 8 && Math.abs(y - cy) <= 8);
    for (const [x, y] of [[120, 60], [180, 60], [240, 60]]) assert(around(x, y) > 20, 'particles around (' + x + ', ' + y + ')');
    assertEq(countWhere(img, lit), around(120, 60) + around(180, 60) + around(240, 60), 'and nowhere else');

    // A different texture in the middle breaks the run: three commands.
    const other = cc.Director.getInstance().getTextureCache().addImage(F + 'tiles.png');
    systems[1].setTexture(other);
    __render.resetStats();
    drawn(batch);
    assertEq(__render.drawCalls(), 3, 'a texture change between emitters breaks the batch');
    // A hidden emitter draws nothing.
    systems[1].setTexture(dot);
    systems[1].setVisible(false);
    __render.resetStats();
    const hidden = drawn(batch);
    assertEq(__render.drawCalls(), 1, 'two visible emitters, one call');
    assertEq(countWhere(hidden, (p, x, y) => lit(p) && Math.abs(x - 180) <= 8 && Math.abs(y - 60) <= 8), 0,
             'the hidden emitter is not drawn');
    scene.removeChild(batch);
  }
})();
