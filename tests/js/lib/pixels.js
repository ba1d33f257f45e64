// Shared reading of drawn pixels for the pixel tests (loaded with require,
// under a virtual X server with a GL context):
//
//   const shots = sceneReader(W, H);  // shots.frame(): the running scene as
//       the director draws it (its projection, a transition in progress)
//       into a W x H render texture over opaque black, read back as drawn()
//       reads; shots.release() lets the render texture go
//   const drawn = pixelReader(W, H[, ground]);  // drawn(...nodes): the nodes
//       visited into a fresh W x H render texture over opaque black (or the
//       ground colour, [r, g, b] from 0 to 1), read back as
//       { width, height, data } (RGBA bytes, rows from the bottom)
//   px(img, x, y)   // the pixel at (x, y), y from the bottom, as [r, g, b, a]
//   lit(p)          // whether a pixel is lit (not near black)
//   color(r, g, b, a = 255)  // a colour object for the bindings

function pixelReader(W, H, ground = [0, 0, 0]) {
  return function drawn(...nodes) {
    const rt = cc.RenderTexture.create(W, H);
    rt.beginWithClear(ground[0], ground[1], ground[2], 1);
    for (const n of nodes) n.visit();
    rt.end();
    const img = __render.pixels(rt);
    assert(img && img.width === W && img.height === H, 'pixels read back');
    return img;
  };
}

function sceneReader(W, H) {
  const rt = cc.RenderTexture.create(W, H);
  rt.retain();
  return {
    frame() {
      rt.beginWithClear(0, 0, 0, 1);
      rt.end();
      assertEq(__render.drawScene(rt), true, 'the running scene is drawn');
      return __render.pixels(rt);
    },
    release() { rt.release(); },
  };
}

function px(img, x, y) {
  const i = (y * img.width + x) * 4;
  return [img.data[i], img.data[i + 1], img.data[i + 2], img.data[i + 3]];
}

function lit(p) { return p[0] + p[1] + p[2] > 30; }

function color(r, g, b, a = 255) { return { r, g, b, a }; }
