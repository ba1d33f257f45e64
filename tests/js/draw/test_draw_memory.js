// A draw node that runs out of memory: with the address space limited, a
// script draws segments until the node stops taking them. The primitive
// that found no memory is not added, the log says so once, the frames go on
// (the node's drawing costs them nothing new), further primitives are
// refused without another line, and clear() gives the memory back and lets
// the node draw again. Headless: the frames visit the node without drawing.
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
  if (!__draw.limitAddressSpace(384)) {
    console.log('skipped: the address space cannot be limited in a sanitizer build');
    return;
  }
  let calls = 0, counts = null;
  try {
    // Frames between the rounds: a frame visits everything drawn so far.
    for (let round = 0; round < 1000 && __draw.mesh(dn).taking; ++round) {
      for (let i = 0; i < 20000; ++i, ++calls) dn.drawSegment(pt(i % 640, 7), pt(i % 480, 9), 2, green);
      await runFrames(1);
    }
    counts = __draw.mesh(dn);
  } finally {
    __draw.limitAddressSpace(0);
  }
  assertEq(counts.taking, false, 'the node ran out of memory after ' + calls + ' segments');
  assertEq(lines().length, 1, 'one log line');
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
})();
