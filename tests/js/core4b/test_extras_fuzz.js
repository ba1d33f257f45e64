// The extra core natives (curves, easing, sequences, point math, plist,
// node/draw/label/grid/render-texture/shader/texture/tile extras) called with
// random argument counts and values on paired, unpaired and wrong-class
// receivers: each call succeeds or throws a catchable error. Some arguments
// are hostile: their valueOf, toString, getters and calls free the receiver
// and the other arguments while the native converts or runs. Fixed seed.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/core/fixtures/hostile.js');
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const random = fuzzRandom(0x9E3779B9);
const pick = random.pick;
const P = (x, y) => ({ x: x, y: y });

(async function () {
  const director = cc.Director.getInstance();
  let host = director.getRunningScene();
  if (!host) {
    host = cc.Scene.create();
    director.runWithScene(host);
  }
  await runFrames(1);
  const line = [P(1, 1), P(2, 2), P(3, 3)];
  const receivers = () => [new cc.Node(), new cc.DrawNode(), new cc.Label(), new cc.NodeGrid(), new cc.RenderTexture(),
                           new cc.Sprite(), new cc.SpriteBatchNode(), new cc.TMXLayer(), new cc.Texture2D(),
                           cc.GLProgram.createWithString('a', 'b'), cc.BezierBy.create(0.1, line),
                           cc.CatmullRomTo.create(0.1, line), cc.CardinalSplineTo.create(0.1, line, 0.5),
                           cc.PlistParser.getInstance(), {}, Object.create(cc.Node.prototype), 5, null, undefined];
  const values = [0, 1, -1, 2.5, 1e10, NaN, Infinity, '', 'text', null, undefined, true, false, {}, [], [1, 2],
                  line, [P(0, 0), 5], P(1, 2), { r: 1, g: 2, b: 3, a: 4 }, { width: 1, height: 2 },
                  { tag: 0, param: 2 }, { tag: 18, param: 1, param2: 2, param3: 3, param4: 4 }, { tag: 9 },
                  { fontFilePath: 'f.ttf', fontSize: 12, glyphs: 3, customGlyphs: 'ab' },
                  '<plist><dict><key>a</key><string>"</string></dict></plist>',
                  function () { return true; }, function () { throw new Error('cb'); },
                  { valueOf() { throw new Error('valueOf'); } }, new cc.Node(), cc.BezierTo.create(0.1, line)];
  const natives = [
    [cc.Node.prototype, ['setPosition', 'setAnchorPoint', 'setContentSize', 'setColor']],
    [cc.DrawNode.prototype, ['drawPoly']],
    [cc.Label.prototype, ['createWithTTF', 'setTTFConfig']],
    [cc.NodeGrid.prototype, ['setGrid']],
    [cc.RenderTexture.prototype, ['saveToFile']],
    [cc.Sprite.prototype, ['textureLoaded']],
    [cc.SpriteBatchNode.prototype, ['getDescendants']],
    [cc.TMXLayer.prototype, ['getTileFlagsAt', 'getTiles']],
    [cc.Texture2D.prototype, ['setTexParameters']],
    [cc.GLProgram.prototype, ['getProgram', 'setUniformLocationF32']],
    [cc.GLProgram, ['create', 'createWithString']],
    [cc.ActionInterval.prototype, ['easing', 'repeat', 'repeatForever', '_speed']],
    [cc.BezierBy.prototype, ['initWithDuration']], [cc.BezierTo.prototype, ['initWithDuration']],
    [cc.CardinalSplineTo.prototype, ['initWithDuration']], [cc.CatmullRomBy.prototype, ['initWithDuration']],
    [cc.CatmullRomTo.prototype, ['initWithDuration']],
    [cc.BezierBy, ['create']], [cc.BezierTo, ['create']], [cc.CardinalSplineBy, ['create']],
    [cc.CardinalSplineTo, ['create']], [cc.CatmullRomBy, ['create']], [cc.CatmullRomTo, ['create']],
    [cc.Sequence, ['create']], [cc.Spawn, ['create']], [cc.FileUtils.prototype, ['getDataFromFile', 'getSearchPaths',
      'setSearchPaths', 'getSearchResolutionsOrder', 'setSearchResolutionsOrder', 'createDictionaryWithContentsOfFile']],
    [cc, ['pAdd', 'pSub', 'pMult', 'pNeg', 'pMidpoint', 'pDot', 'pCross', 'pDistance', 'pDistanceSQ', 'pLength',
          'pLengthSQ', 'pPerp', 'pRPerp', 'pProject', 'pRotate', 'pNormalize', 'pClamp', 'glEnableVertexAttribs']],
    [cc.PlistParser.getInstance(), ['parse']],
  ];
  let calls = 0, threw = 0;
  let objs = [];
  const hostile = makeHostile(random, () => objs.filter((o) => o instanceof cc.Node || o instanceof cc.Action));
  for (let round = 0; round < 12; ++round) {
    const node = new cc.Node();
    host.addChild(node);
    // Nodes that live only through their parent once a frame has passed.
    const kids = [];
    for (let i = 0; i < 4; ++i) {
      const kid = new cc.Node();
      (i ? kids[i - 1] : node).addChild(kid);
      kids.push(kid);
    }
    await runFrames(1);
    objs = receivers().concat(kids);
    for (const [owner, names] of natives) {
      for (const name of names) {
        const fn = owner[name];
        assertEq(typeof fn, 'function', name);
        for (let k = 0; k < 6; ++k) {
          const argc = Math.floor(random() * 6);
          const args = [];
          for (let i = 0; i < argc; ++i) {
            const r = random();
            args.push(r < 0.25 ? pick(objs) : r < 0.45 ? hostile() : pick(values));
          }
          const self = random() < 0.5 ? pick(objs) : owner;
          try {
            const r = fn.apply(self, args);
            // Actions that come back run on a node for a while.
            if (r instanceof cc.Action && random() < 0.3) node.runAction(r);
          } catch (e) {
            ++threw;
          }
          ++calls;
        }
      }
    }
    await runFrames(3);
    __test.gc();
    node.removeFromParent();
  }
  assert(calls > 1000 && threw > 0 && threw < calls, calls + ' calls, ' + threw + ' threw');
  __test.takeReportedErrors();
})();
