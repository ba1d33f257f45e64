// The destructive fuzz's drawing mode: random trees of render textures
// (drawing themselves or drawn into by hand), clipping nodes, node grids,
// labels with letters taken, batch nodes, ccui layouts, skeletons and draw
// nodes, with script draws that remove, release, re-parent, re-stencil,
// re-grid, re-string, clear and draw on random nodes while the tree is
// walked; frames are stepped, and nothing may crash, abort or hang. Hostile values (whose conversions
// destroy nodes too) go into the acts. Fixed seed.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/gl/gl_common.js');
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/core/fixtures/hostile.js');
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz_draw.js');
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
assert(__test.openView(64, 64), 'a view for the director');
const director = cc.Director.getInstance();
director.setProjection(0);
assertEq(__render.isDrawing(), true);

const SRC = __test.env('LV_TEST_SOURCE_DIR');
const Q = 'render/fixtures/quadrants.png';
const SKEL = SRC + '/js/spine/fixtures/hero.json', ATLAS = SRC + '/js/spine/fixtures/hero.atlas.json';
const random = fuzzRandom(0x0D12A3F5);
let world = null;
const hostile = makeHostile(random, () => (world ? world.nodes.slice(-20) : []));
world = drawWorld(random, hostile, {
  image: Q,
  sprite: () => cc.Sprite.create(Q),
  skeleton: () => sp.SkeletonAnimation.create(SKEL, ATLAS),
});

(async function () {
  const scene = new cc.Scene();
  director.runWithScene(scene);
  await runFrames(1);
  const rounds = 24;
  let frames = 0;
  for (let round = 0; round < rounds; ++round) {
    // A new tree beside what is left of the old ones, then frames drawn.
    const root = new cc.Node();
    scene.addChild(root);
    world.grow(root, 30);
    for (let f = 0; f < 3; ++f) {
      await runFrames(1);
      ++frames;
      // Acts between frames too, on what the draws left.
      for (let i = 0; i < 3; ++i) world.act();
    }
    if (round % 6 === 5) scene.removeAllChildren();
  }
  __test.takeReportedErrors();
  // The director still draws a plain scene.
  const last = new cc.Scene();
  last.addChild(cc.Sprite.create(Q));
  director.replaceScene(last);
  await runFrames(2);
  console.log('draw fuzz: ' + frames + ' frames, ' + world.acts + ' acts, ' + world.nodes.length + ' nodes kept');
  assert(world.acts > 200, 'the draws and the loop acted');
})();
