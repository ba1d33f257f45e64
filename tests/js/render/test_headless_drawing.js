// Without a GL context (no display): scenes run and keep their state, the
// renderer's queue is emptied undrawn every frame, render textures count
// begin/end and save their clear colour, and the log says once that drawing
// is off.
const pt = (x, y) => ({ x, y });
const color = (r, g, b, a = 255) => ({ r, g, b, a });
(async function () {
  const director = cc.Director.getInstance();
  __test.takeLog();
  const scene = cc.Scene.create();
  const s = cc.Sprite.create('render/fixtures/quadrants.png');
  s.setPosition(20, 20);
  s.setFlippedX(true);
  const d = cc.DrawNode.create();
  d.drawDot(pt(5, 5), 3, color(255, 0, 0, 255));
  const stencil = cc.DrawNode.create();
  stencil.drawSolidRect(pt(0, 0), pt(8, 8), color(255, 255, 255, 255));
  const clip = cc.ClippingNode.create(stencil);
  clip.addChild(cc.LayerColor.create(color(0, 0, 255, 255), 16, 16));
  const batch = cc.SpriteBatchNode.create('render/fixtures/quadrants.png');
  batch.addChild(cc.Sprite.createWithTexture(batch.getTexture()));
  const rt = cc.RenderTexture.create(8, 8);
  for (const n of [s, d, clip, batch, rt, cc.LayerGradient.create(color(1, 2, 3, 255), color(4, 5, 6, 255))])
    scene.addChild(n);
  director.runWithScene(scene);
  await runFrames(3);
  assertEq(__render.queued(), 0, 'each frame empties the queue');
  assertEq(__render.drawCalls(), 0, 'nothing is drawn');
  assertEq([s.getPosition(), s.isFlippedX(), clip.getStencil() === stencil], [{ x: 20, y: 20 }, true, true],
           'nodes keep their state');

  rt.beginWithClear(0, 1, 0, 1);
  s.visit();
  rt.end();
  assertEq(__render.pixel(rt, 0, 0), null, 'no pixels to read without a framebuffer');
  let path = null;
  assertEq(rt.saveToFile('headless.png', 1, true, (r, p) => { path = p; }), true, 'the clear colour is saved');
  // The callback comes once the file is written (frames take no time here:
  // the writer thread gets 10 ms each).
  for (let i = 0; i < 1000 && path === null; i++) {
    __test.sleep(10);
    await runFrames(1);
  }
  assert(path && cc.FileUtils.getInstance().getFileSize(path) > 0, 'the file was written: ' + path);
  rt.begin(); rt.begin(); rt.end(); rt.end(); rt.end();  // an end too many is ignored

  await runFrames(2);
  const off = __test.takeLog().filter(line => line.includes('Drawing is off'));
  assertEq(off.length, 1, 'the log says once that drawing is off: ' + JSON.stringify(off));
})();
