// Skeletons whose bones form one long chain (each the parent of the next),
// written by the test: loading them, and findBone/findSlot on the far end,
// whose records carry the whole chain up to the root. Each record of one
// answer is made once and its "parent" is its parent's record, so the
// answer grows with the chain, not with its square, and nothing is walked on
// the stack. Hostile names tear the skeleton down while they are converted.
const fu = cc.FileUtils.getInstance();
const atlas = '{"pages": [{"image": "none.png", "regions": {"r": [0, 0, 1, 1]}}]}';

// A chain of `n` bones: b0 (the root, named `rootName`), b1 under it, ...
function writeChain(file, n, rootName) {
  const bones = ['{"name": "' + rootName + '"}'];
  for (let i = 1; i < n; ++i)
    bones.push('{"name": "b' + i + '", "parent": "' + (i === 1 ? rootName : 'b' + (i - 1)) + '", "x": 1, "length": 2}');
  const leaf = n === 1 ? rootName : 'b' + (n - 1);
  __test.writeFile(file, '{"bones": [' + bones.join(',') + '], "slots": [{"name": "tip", "bone": "' + leaf +
                   '", "attachment": "r"}], "skins": {"default": {"tip": {"r": {}}}}}');
  __test.writeFile(file + '.atlas.json', atlas);
}

// Walks a record's "parent" links to the end: how many links, and the last.
function climb(record) {
  let steps = 0;
  while (record.parent) { record = record.parent; ++steps; }
  return [steps, record];
}

(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  const CASES = [
    // [bones, name of the first bone]
    [1, 'root'],
    [3, 'root'],
    [100000, 'root'],
    // Without a bone named "root" the chain still ends where the parents do.
    [2000, 'base'],
  ];
  for (const [n, rootName] of CASES) {
    const file = 'chain' + n + '.json';
    writeChain(file, n, rootName);
    const sk = sp.SkeletonAnimation.create(file, file + '.atlas.json');
    assert(sk, 'a chain of ' + n + ' bones loads');
    scene.addChild(sk);
    const leafName = n === 1 ? rootName : 'b' + (n - 1);
    const leaf = sk.findBone(leafName);
    assertEq(leaf.data.name, leafName);
    const [steps, top] = climb(leaf);
    assertEq([steps, top.data.name], [n - 1, rootName], n + ' bones: the parent chain reaches the root');
    const [dataSteps, dataTop] = climb(leaf.data);
    assertEq([dataSteps, dataTop.name], [n - 1, rootName], n + ' bones: the data chain reaches the root');
    if (n > 1) {
      assert(leaf.parent.data === leaf.data.parent, 'a bone data record is made once per answer');
      assertEq(leaf.parent.data.name, n === 2 ? rootName : 'b' + (n - 2));
      assertEq(leaf.worldX, n - 1, 'world positions compose down the chain');
    }
    const slot = sk.findSlot('tip');
    assertEq(slot.bone.data.name, leafName);
    assert(slot.data.boneData === slot.bone.data, 'the slot\'s bone data is its bone\'s data record');
    assertEq(climb(slot.bone)[0], n - 1);
    assert(sk.findBone(leafName) !== leaf, 'each call makes new records');
    sk.removeFromParent();
  }

  // A name that tears the skeleton down while it is converted: the native
  // still answers from the node it holds, or throws the name's error.
  writeChain('hostile.json', 5000, 'root');
  const HOSTILE = [
    // [the name, made for the skeleton; what findBone gives (links to the root) or throws]
    [(sk) => ({ toString() { sk.removeFromParent(); __test.gc(); return 'b4999'; } }), 4999],
    [(sk) => ({ toString() { sk.removeFromParent(); __test.gc(); throw new Error('no name'); } }), 'no name'],
  ];
  for (const [makeName, expected] of HOSTILE) {
    const sk = sp.SkeletonAnimation.create('hostile.json', 'hostile.json.atlas.json');
    scene.addChild(sk);
    const name = makeName(sk);
    if (typeof expected === 'string') {
      assertThrows(() => sk.findBone(name), expected);
      assertThrows(() => sk.findSlot(name), expected);
    } else {
      assertEq(climb(sk.findBone(name))[0], expected, 'answered from the node the call holds');
      assertEq(sk.findSlot(name), null, 'no slot of that name');
    }
    __test.gc();
  }
  __test.takeLog();
  __test.takeReportedErrors();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
