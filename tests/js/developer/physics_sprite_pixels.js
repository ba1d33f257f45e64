// A texture first loaded through cc.PhysicsSprite.create(file) is drawn, by
// the physics sprite (where its body is) and by a cc.Sprite made later from
// the same file; read back from a render texture under a virtual X server.
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
cc.Director.getInstance().setProjection(0);
const W = 96, H = 64;
const BALL = 'physics/fixtures/ball.png';  // 16x8, not loaded before in this run
const V = (x, y) => ({ x, y });

function drawn(...nodes) {
  const rt = cc.RenderTexture.create(W, H);
  rt.beginWithClear(0, 0, 0, 1);
  for (const n of nodes) n.visit();
  rt.end();
  return __render.pixels(rt);
}
// Lit pixels inside the rectangle (x0..x1, y0..y1, ends excluded) and outside.
function litCounts(img, box) {
  let inside = 0, outside = 0;
  for (let y = 0; y < img.height; ++y) {
    for (let x = 0; x < img.width; ++x) {
      const i = (y * img.width + x) * 4;
      if (img.data[i] + img.data[i + 1] + img.data[i + 2] <= 30) continue;
      if (x >= box[0] && x < box[2] && y >= box[1] && y < box[3]) ++inside; else ++outside;
    }
  }
  return { inside, outside };
}

(async () => {
  const scene = new cc.Scene();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  assertEq(cc.Director.getInstance().getTextureCache().getTextureForKey(BALL), null, 'the file is not loaded yet');
  const body = new cp.Body(1, cp.momentForCircle(1, 0, 8, V(0, 0)));
  body.setPos(V(20, 30));
  const physics = cc.PhysicsSprite.create(BALL);
  assert(physics, 'the physics sprite is made');
  physics._setCPBody(body.getHandle());
  const sprite = cc.Sprite.create(BALL);
  sprite.setPosition(70, 30);
  assert(sprite.getTexture() === physics.getTexture(), 'both share the cached texture');

  // [what is drawn, the box it must fill (the ball's opaque pixels)]
  const rows = [
    ['the physics sprite at its body', [physics], [12, 26, 28, 34]],
    ['a sprite made later from the file', [sprite], [62, 26, 78, 34]],
  ];
  for (const [what, nodes, box] of rows) {
    const c = litCounts(drawn(...nodes), box);
    assert(c.inside > 40, what + ': drawn (' + c.inside + ' lit pixels)');
    assertEq(c.outside, 0, what + ': nothing outside its box');
  }
  // The body moves; the drawing follows it.
  body.setPos(V(60, 12));
  const moved = litCounts(drawn(physics), [52, 8, 68, 16]);
  assert(moved.inside > 40 && moved.outside === 0, 'drawn where the body went: ' + JSON.stringify(moved));
})();
