// The ready-made particle effects and particle files with embedded images,
// stepped frame by frame and read back under a virtual X server: every
// preset, at its own budget and at 50, emits what its name promises (an
// explosion its whole budget within its 0.1 s; the endless ones a full
// budget after a particle's life); untextured presets draw the engine's soft
// disc (bright centre, dark rim and corners); a file's embedded image (gzip
// or zlib) is drawn, and one that cannot be decoded is named in the log and
// falls back to the disc.
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
cc.Director.getInstance().setProjection(0);
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/pixels.js');
const F = __test.env('LV_TEST_SOURCE_DIR') + '/js/pixels/fixtures/';
const bright = (p) => p[0] + p[1] + p[2];

function step(system, seconds, dt = 1 / 60) {
  for (let t = 0; t < seconds - 1e-6; t += dt) system.update(dt);
}

(async () => {
  const scene = new cc.Scene();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  // --- emission: [name, default budget, finite duration or null for endless]
  const presets = [['ParticleExplosion', 700, 0.1], ['ParticleFire', 250, null], ['ParticleFireworks', 1500, null],
                   ['ParticleSun', 350, null], ['ParticleGalaxy', 200, null], ['ParticleFlower', 250, null],
                   ['ParticleMeteor', 150, null], ['ParticleSpiral', 500, null], ['ParticleSmoke', 200, null],
                   ['ParticleSnow', 700, null], ['ParticleRain', 1000, null]];
  const disc = cc.ParticleFire.create().getTexture();
  assert(disc instanceof cc.Texture2D, 'presets draw with a texture of the engine\'s own');
  for (const [name, total, duration] of presets) {
    for (const budget of [total, 50]) {
      const p = budget === total ? cc[name].create() : cc[name].createWithTotalParticles(budget);
      const what = name + ' of ' + budget;
      assertEq(p.getTotalParticles(), budget, what);
      assertEq(p.getTexture(), disc, what + ': the soft disc');
      if (duration !== null) {
        step(p, duration);
        assertEq(p.getParticleCount(), budget, what + ': the whole budget within ' + duration + ' s');
        assertEq(p.isActive(), false, what + ': done after its duration');
        step(p, 0.5);
        assertEq(p.getParticleCount(), budget, what + ': no more after');
        continue;
      }
      // Endless: full (nine in ten alive) after one life for fire, galaxy and
      // smoke, and so after the longest lives; the others, whose short lives
      // vary more, three in four.
      const life = p.getLife();
      step(p, life, life > 20 ? 1 / 10 : 1 / 60);
      const afterLife = p.getParticleCount();
      const share = ['ParticleFire', 'ParticleGalaxy', 'ParticleSmoke'].includes(name) ? 0.9 : 0.75;
      assert(afterLife >= share * budget, what + ': ' + afterLife + ' alive after one life of ' + life + ' s');
      step(p, p.getLifeVar() + 0.5, 1 / 30);
      assert(p.getParticleCount() >= share * budget, what + ': still full: ' + p.getParticleCount());
    }
  }

  // --- the disc: brighter at the centre than towards the rim, dark corners.
  const drawn = pixelReader(96, 96);
  const sprite = cc.Sprite.createWithTexture(disc);
  sprite.setScale(64 / sprite.getContentSize().width);
  sprite.setPosition(48, 48);
  let img = drawn(sprite);
  const centre = bright(px(img, 48, 48)), rim = bright(px(img, 48 + 20, 48)), corner = bright(px(img, 48 + 28, 48 + 28));
  assert(centre > 600, 'the centre is full: ' + centre);
  assert(rim < centre / 2 && rim > 0, 'softer towards the rim: ' + rim + ' of ' + centre);
  assertEq(corner, 0, 'round: the corners stay dark');
  // An explosion drawn: lit round its centre.
  const boom = cc.ParticleExplosion.createWithTotalParticles(50);
  boom.setPosition(48, 48);
  boom.setPositionType(2);
  step(boom, 0.1);
  img = drawn(boom);
  let litPixels = 0;
  for (let y = 0; y < 96; ++y) for (let x = 0; x < 96; ++x) litPixels += lit(px(img, x, y)) ? 1 : 0;
  assert(litPixels > 200, 'an explosion draws: ' + litPixels);

  // --- particle files with their image inside: one 32-pixel particle of a
  // green 16x16 square, in the middle; a square reaches its corners.
  __test.takeLog();
  for (const file of ['embedded.plist', 'embedded_zlib.plist', 'embedded_bad.plist']) {
    const p = cc.ParticleSystem.create(F + file);
    assert(p instanceof cc.ParticleSystem, file);
    p.setPosition(48, 48);
    p.setPositionType(2);
    p.setEmissionRate(100);
    step(p, 0.1);
    assertEq(p.getParticleCount(), 1, file + ': one particle');
    img = drawn(p);
    const mid = px(img, 48, 48), nearCorner = px(img, 48 - 14, 48 - 14);
    if (file === 'embedded_bad.plist') {
      assertEq(p.getTexture(), disc, file + ': falls back to the disc');
      assert(bright(mid) > 600 && bright(nearCorner) === 0, file + ': a white disc: ' + mid + ' / ' + nearCorner);
    } else {
      assert(mid[1] > 200 && mid[0] < 30 && mid[2] < 30, file + ': green in the middle: ' + mid);
      assert(nearCorner[1] > 200, file + ': a square, corners and all: ' + nearCorner);
    }
  }
  const log = __test.takeLog();
  const bad = log.filter((l) => l.includes('embedded_bad.plist'));
  assertEq(bad.length, 1, 'the undecodable file named once: ' + JSON.stringify(log));
  assert(/particle file ".*embedded_bad.plist" .*has an embedded image \(textureImageData\) that cannot be decoded; the default particle image is drawn/.test(bad[0]), bad[0]);
  assertEq(log.filter((l) => /embedded(_zlib)?\.plist/.test(l)), [], 'the good files log nothing');
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
