// A restart gives back the references scripts took with retain() and never
// released: every phase retains 200 sprites of one image (some twice), and
// after each restart the image's texture is held by as many references as
// after the first, the new VM counts no retains, and memory stays flat.
// The teardown frees the sprites while the old VM goes, so the test runs
// under AddressSanitizer too.
const PHASES = 40;
const SPRITES = 200;
const IMAGE = 'physics/fixtures/ball.png';
const phase = __test.phase;
const cache = cc.Director.getInstance().getTextureCache();

if (phase > 0) {
  assertEq(__core4.tables().retained, 0, 'phase ' + phase + ': the new VM counts no retains');
  const texture = cache.getTextureForKey(IMAGE);
  const refs = texture ? __core4.refCount(texture) : 0;
  if (phase === 1) __test.stash('refs', String(refs));
  assertEq(refs, Number(__test.stash('refs')), 'phase ' + phase + ': the texture holds no sprite of an earlier VM');
}
const sprites = [];
for (let i = 0; i < SPRITES; i++) {
  const s = new cc.Sprite(IMAGE);
  s.retain();
  if (i % 4 === 0) s.retain();
  sprites.push(s);
}
// Some are given back, and one is on the stage when the VM goes.
sprites[1].release();
const scene = new cc.Scene();
scene.addChild(sprites[0]);
cc.Director.getInstance().runWithScene(scene);
assertEq(__core4.tables().retained, SPRITES - 1);
if (phase === 5) __test.stash('rss5', String(__test.rssKB()));
if (phase < PHASES) {
  __restartVM();
} else {
  // 200 leaked sprites a restart cost some 180 KB; 35 restarts would grow
  // memory by 6 MB.
  // (Under AddressSanitizer freed memory waits in its quarantine, so the
  // resident size says nothing there; the counts above still hold.)
  const grownKB = __test.rssKB() - Number(__test.stash('rss5'));
  if (!__test.env('ASAN_OPTIONS'))
    assert(grownKB < 3 * 1024, 'memory stays flat: grew ' + grownKB + ' KB over ' + (PHASES - 5) + ' restarts');
}
