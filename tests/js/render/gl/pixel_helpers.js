// Shared parts of the render-texture pixel tests (loaded with require): the
// colours of the fixtures, drawing nodes into a fresh render texture and
// checking its pixels against a table.

var RED = [255, 0, 0, 255], GREEN = [0, 255, 0, 255], BLUE = [0, 0, 255, 255];
var WHITE = [255, 255, 255, 255], BLACK = [0, 0, 0, 255];

// Draws the nodes (visited without a parent: world = their own space) into a
// fresh render texture cleared to opaque black.
function drawn(nodes, w = 64, h = 64) {
  const rt = cc.RenderTexture.create(w, h);
  rt.beginWithClear(0, 0, 0, 1);
  for (const n of nodes) n.visit();
  rt.end();
  return rt;
}
function near(actual, expected, tolerance = 3) {
  return actual && expected.every((v, i) => Math.abs(actual[i] - v) <= tolerance);
}
// rows: [label, x, y, expected rgba]
function checkPixels(rt, rows, what) {
  for (const [label, x, y, expected] of rows) {
    const got = __render.pixel(rt, x, y);
    assert(near(got, expected), `${what}: ${label} at (${x}, ${y}) is ${JSON.stringify(got)}, expected ${JSON.stringify(expected)}`);
  }
}
