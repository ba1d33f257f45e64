// A draw node that runs out of memory: with the address space limited, a
// script draws segments until the node stops taking them. The primitive
// that found no memory is not added, the log says so once, the frames go on
// (the node's drawing costs them nothing new), further primitives are
// refused without another line, and clear() gives the memory back and lets
// the node draw again. Every other kind of primitive (curves and circles
// with huge segment counts too) is refused the same way when memory is
// short. Headless: the frames visit the node without drawing.
const pt = (x, y) => ({ x, y });
const green = { r: 0, g: 255, b: 0, a: 255 };
const LINE = /^DrawNode: no memory for another primitive after \d+; the node takes no more until clear\(\)$/;
const lines = () => __test.takeLog().filter(l => LINE.test(l));

(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  const dn = cc.DrawNode.create();
  scene.addChild(dn);
  await runFrames(1);
  __test.takeLog();
  // Nodes for later, made (and kept in the scene) while there is memory.
  const kept = [];
  for (let i = 0; i < 13; ++i) kept.push(cc.DrawNode.create());
  kept.forEach(d => scene.addChild(d));
  if (!__draw.limitAddressSpace(384)) {
    console.log('skipped: the address space cannot be limited in a sanitizer build');
    return;
  }
  let calls = 0, counts = null, firstLines = 0;
  try {
    // Frames between the rounds: a frame visits everything drawn so far.
    for (let round = 0; round < 1000 && __draw.mesh(dn).taking; ++round) {
      for (let i = 0; i < 20000; ++i, ++calls) dn.drawSegment(pt(i % 640, 7), pt(i % 480, 9), 2, green);
      await runFrames(1);
    }
    counts = __draw.mesh(dn);
    firstLines = lines().length;
  } finally {
    __draw.limitAddressSpace(0);
  }

  assertEq(counts.taking, false, 'the node ran out of memory after ' + calls + ' segments');
  assertEq(firstLines, 1, 'one log line');
  assertEq(counts.vertices % 4, 0, 'only whole segments are kept: ' + counts.vertices);
  assert(counts.vertices / 4 < calls, 'the segments after the failed one are refused');
  await runFrames(2);
  dn.drawDot(pt(5, 5), 3, green);
  assertEq(__draw.mesh(dn), counts, 'refused, without a word');
  assertEq(lines().length, 0, 'no second line');

  dn.clear();
  assertEq(__draw.mesh(dn), { vertices: 0, indices: 0, parts: 0, taking: true }, 'clear() starts afresh');
  dn.drawSegment(pt(1, 1), pt(20, 20), 3, green);
  assertEq(__draw.mesh(dn).vertices, 4, 'drawing again');
  assertEq(__draw.primitives(dn).length, 1);
  await runFrames(2);

  // Every kind of primitive (curves and circles with the largest segment
  // count, which is bounded) given to a node of its own, with little memory
  // left, until the node refuses: no call throws; one line a node.
  const HUGE = 4294967295;
  const rows = [
    ['dots', d => d.drawDot(pt(5, 5), 3, green), 4],
    ['segments', d => d.drawSegment(pt(1, 1), pt(9, 4), 2, green), 4],
    ['points', d => d.drawPoint(pt(5, 5), 3, green), 4],
    ['lines', d => d.drawLine(pt(1, 1), pt(9, 4), green), 4],
    ['rects', d => d.drawRect(pt(1, 1), pt(9, 4), green), 16],
    ['solid rects', d => d.drawSolidRect(pt(1, 1), pt(9, 4), green), 4],
    ['triangles', d => d.drawTriangle(pt(1, 1), pt(9, 4), pt(3, 8), green), 3],
    ['polygons with a border', d => d.drawPoly([pt(1, 1), pt(9, 1), pt(9, 9), pt(1, 9)], green, 1, green), 20],
    ['circles', d => d.drawCircle(pt(5, 5), 4, 0, HUGE, true, green), 4 * 4097],
    ['solid circles', d => d.drawSolidCircle(pt(5, 5), 4, 0, HUGE, green), 4096 + 2],  // a fan may go on in a new part
    ['quadratic curves', d => d.drawQuadBezier(pt(0, 0), pt(5, 9), pt(9, 0), HUGE, green), 4 * 4096],
    ['cubic curves', d => d.drawCubicBezier(pt(0, 0), pt(3, 9), pt(6, 9), pt(9, 0), HUGE, green), 4 * 4096],
    ['splines', d => __draw.cardinalSpline(d, [pt(0, 0), pt(5, 9), pt(9, 0)], 0.5, HUGE, green), 4 * 4096],
  ];
  const kinds = [];
  for (const [what, draw, perShape] of rows) {
    const d = kept[kinds.length];
    let made = 0, error = null, largest = 0;
    __draw.limitAddressSpace(32);
    try {
      for (; made < 4000000 && (made % 64 || __draw.mesh(d).taking); ++made) {
        const before = made % 1024 ? -1 : __draw.mesh(d).vertices;
        draw(d);
        if (before >= 0) largest = Math.max(largest, __draw.mesh(d).vertices - before);
      }
    } catch (e) {
      error = e;
    } finally {
      __draw.limitAddressSpace(0);
    }
    kinds.push([what, error, __draw.mesh(d).taking, lines().length, largest, perShape]);
    d.clear();
  }
  for (const [what, error, taking, logged, largest, perShape] of kinds) {
    assertEq([error, taking, logged], [null, false, 1], what + ': refused, with one line, and no call throws');
    assert(largest <= perShape, `${what}: one shape is at most ${perShape} vertices, not ${largest}`);
  }
})();
