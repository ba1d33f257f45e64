// Extra node, draw-node, label, grid, render-texture, sprite, batch, shader,
// texture and tile-layer methods.
const P = (x, y) => ({ x: x, y: y });

// Node setters: one object or two numbers.
{
  const n = new cc.Node();
  n.setPosition({ x: 10, y: 20 });
  assertEq(n.getPosition(), P(10, 20));
  n.setPosition(30, 40);
  assertEq(n.getPosition(), P(30, 40));
  n.setPosition({ x: 1 });
  assert(Number.isNaN(n.getPosition().y), 'a missing y reads as NaN');
  assertThrows(() => n.setPosition(1, 2, 3), 'wrong number of arguments: 3, was expecting 1');
  assertThrows(() => n.setPosition(), 'wrong number of arguments: 0, was expecting 1');
  assertThrows(() => n.setPosition(5), 'Error processing arguments');
  n.setAnchorPoint(0.25, 0.75);
  assertEq(n.getAnchorPoint(), P(0.25, 0.75));
  n.setAnchorPoint({ x: 0, y: 1 });
  assertEq(n.getAnchorPoint(), P(0, 1));
  n.setContentSize({ width: 3, height: 4 });
  assertEq(n.getContentSize(), { width: 3, height: 4 });
  n.setContentSize(5, 6);
  assertEq(n.getContentSize(), { width: 5, height: 6 });
  assertThrows(() => n.setContentSize('x'), 'Error processing arguments');
  n.setColor({ r: 1, g: 2, b: 300 });
  assertEq(n.getColor(), { r: 1, g: 2, b: 44 });
  assertThrows(() => n.setColor(), 'js_cocos2dx_Node_setColor : wrong number of arguments: 0, was expecting 1');
  assertThrows(() => n.setColor(7), 'js_cocos2dx_Node_setColor : Error processing arguments');
  assertThrows(() => cc.Node.prototype.setColor.call({}, { r: 0, g: 0, b: 0 }), 'js_cocos2dx_Node_setColor : Invalid Native Object');
  assertThrows(() => cc.Node.prototype.setPosition.call({}, 1, 2), 'Invalid Native Object');
  assertThrows(() => n.setPosition({ get x() { throw new Error('getter'); }, y: 1 }), 'getter');
}

// drawPoly.
{
  const d = new cc.DrawNode();
  const c = { r: 255, g: 0, b: 0, a: 255 };
  assertEq(d.drawPoly([P(0, 0), P(1, 0), P(1, 1)], c, 2, c), undefined);
  d.drawPoly([], c, 1, c);
  assertThrows(() => d.drawPoly([P(0, 0)], c, 1), 'wrong number of arguments: 3, was expecting 4');
  assertThrows(() => d.drawPoly('x', c, 1, c), 'Vertex should be anArray object');
  assertThrows(() => d.drawPoly([P(0, 0)], 5, 1, c), 'Error parsing arguments');
  assertThrows(() => d.drawPoly([P(0, 0), 5], c, 1, c), 'Error processing arguments');
  const huge = [];
  huge.length = 4294967295;
  assertThrows(() => d.drawPoly(huge, c, 1, c), 'Error processing arguments');
  assertThrows(() => cc.DrawNode.prototype.drawPoly.call(new cc.Node(), [], c, 1, c), 'Invalid Native Object');
}

// Labels from TTF descriptions.
{
  const desc = { fontFilePath: 'fonts/a.ttf', fontSize: 20.9, glyphs: 0, customGlyphs: '', distanceFieldEnable: false };
  const l = cc.Label.prototype.createWithTTF(desc, 'hello');
  assert(l instanceof cc.Label);
  assert(cc.Label.prototype.createWithTTF(desc, 'x', 1, 200) instanceof cc.Label);
  assertEq(cc.Label.prototype.createWithTTF({ fontFilePath: '', fontSize: 12, glyphs: 0, customGlyphs: '' }, 'x'), null);
  assertThrows(() => cc.Label.prototype.createWithTTF(desc), 'js_cocos2dx_Label_createWithTTF : wrong number of arguments');
  assertThrows(() => cc.Label.prototype.createWithTTF(desc, 'a', 0, 0, 0), 'js_cocos2dx_Label_createWithTTF : wrong number of arguments');
  assertThrows(() => cc.Label.prototype.createWithTTF(5, 'a'), 'js_cocos2dx_Label_createWithTTF : Error processing arguments');
  assertThrows(() => cc.Label.prototype.createWithTTF(desc, 'a', NaN), 'js_cocos2dx_Label_createWithTTF : Error processing arguments');
  l.setTTFConfig({ fontFilePath: 'b.ttf', fontSize: 30, glyphs: 3, customGlyphs: 'abc', distanceFieldEnable: 1 });
  assertThrows(() => l.setTTFConfig(), 'js_cocos2dx_Label_setTTFConfig : wrong number of arguments');
  assertThrows(() => l.setTTFConfig('x'), 'js_cocos2dx_Label_setTTFConfig : Error processing arguments');
  assertThrows(() => cc.Label.prototype.setTTFConfig.call(new cc.Node(), desc), 'js_cocos2dx_Label_setTTFConfig : Invalid Native Object');
}

// Grids.
{
  const g = new cc.NodeGrid();
  assertEq(g.setGrid(null), undefined);
  assertThrows(() => g.setGrid(undefined), 'js_cocos2dx_NodeGrid_setGrid : Error processing arguments');
  assertThrows(() => g.setGrid({}), 'Invalid Native Object');
  assertThrows(() => g.setGrid(new cc.Node()), 'js_cocos2dx_NodeGrid_setGrid : Error processing arguments');
  assertThrows(() => g.setGrid(), 'js_cocos2dx_NodeGrid_setGrid : wrong number of arguments: 0, was expecting 1');
  assertThrows(() => cc.NodeGrid.prototype.setGrid.call({}, null), 'js_cocos2dx_NodeGrid_setGrid : Invalid Native Object');
}

// Sprites and batches.
{
  const s = new cc.Sprite();
  assertEq(s.textureLoaded(1, 2, 3), false);
  const b = new cc.SpriteBatchNode();
  const s1 = new cc.Sprite(), s2 = new cc.Sprite(), plain = new cc.Node();
  b.addChild(s1);
  b.addChild(plain);
  plain.addChild(s2);
  const list = b.getDescendants();
  assertEq(list.length, 2);
  assert(list[0] === s1 && list[1] === s2, 'the sprites, depth first, as their own script objects');
  assertThrows(() => b.getDescendants(1), 'js_cocos2dx_SpriteBatchNode_getDescendants : wrong number of arguments: 1, was expecting 0');
  assertThrows(() => cc.SpriteBatchNode.prototype.getDescendants.call(s), 'js_cocos2dx_SpriteBatchNode_getDescendants : Invalid Native Object');
  assertThrows(() => cc.Sprite.prototype.textureLoaded.call({}), 'Invalid Native Object');
}

// Render textures write PNG files under the writable path: the callback
// comes in a later frame, once the file is on disk.
(async function () {
  // Frames take no time in the runner: the writer thread gets 10 ms each.
  const whenWritten = async (pred, what) => {
    for (let i = 0; i < 1000 && !pred(); i++) {
      __test.sleep(10);
      await runFrames(1);
    }
    assert(pred(), 'timed out waiting for ' + what);
  };
  const rt = new cc.RenderTexture();
  rt.retain();  // used across frames
  let got = null;
  assertEq(rt.saveToFile('a.png', 1, true, function (r, p) { got = [this, r, p]; }), true);
  assert(got === null, 'not called back before the file is written');
  await whenWritten(() => got !== null, 'the callback');
  assert(got[0] === rt && got[1] === rt, 'this and the first argument are the render texture');
  assert(/writable\/a\.png$/.test(got[2]), got[2]);
  assert(cc.FileUtils.getInstance().isFileExist(got[2]), 'the file is there when the callback comes');
  // (The unit tests decode the files; here only the paths are seen.)
  assertEq(rt.saveToFile('b.png'), true);
  // A boolean converts to a number, so it counts as a format (false: JPG, not written).
  assertEq(rt.saveToFile('c.png', false), false);
  assertEq(rt.saveToFile('d.png', 1), true);
  assertEq(rt.saveToFile('e.png', 1, false), true);
  let called = false;
  assertEq(rt.saveToFile('f.png', true, function () { called = true; }), true);
  let calledFileForm = false;
  assertEq(rt.saveToFile('f2.png', 'rgba', function () { calledFileForm = true; }), true);
  // A callback in second place is not called (the flag takes its place).
  let calledSecond = false;
  assertEq(rt.saveToFile('g.png', function () { calledSecond = true; }), true);
  await whenWritten(() => calledFileForm, 'file-name form: the third argument is the callback');
  await runFrames(3);
  assert(!called, 'format form: the third argument is the RGBA flag');
  assert(!calledSecond);
  // Only PNG is written; names stay below the writable path.
  assertEq(rt.saveToFile('h.jpg'), false);
  assertEq(rt.saveToFile('i.png', 0), false);
  assertEq(rt.saveToFile('../escape.png'), false);
  assertEq(rt.saveToFile('/tmp/abs.png'), false);
  assertEq(__test.readFile(got[2].replace(/writable\/a\.png$/, 'escape.png')), null);
  assertThrows(() => rt.saveToFile(), 'js_cocos2dx_RenderTexture_saveToFile : wrong number of arguments');
  assertThrows(() => rt.saveToFile('a', 'b', 'c', 'd', 'e'), 'js_cocos2dx_RenderTexture_saveToFile : wrong number of arguments');
  assertThrows(() => rt.saveToFile('a.png', 'x', true, null), 'js_cocos2dx_RenderTexture_saveToFile : wrong number of arguments');
  assertThrows(() => cc.RenderTexture.prototype.saveToFile.call(new cc.Node(), 'a.png'),
               'js_cocos2dx_RenderTexture_saveToFile : Invalid Native Object');
  // An exception in the callback goes to the error reporter, the save still counts.
  __test.takeReportedErrors();
  let threw = false;
  assertEq(rt.saveToFile('j.png', 1, true, function () { threw = true; throw new Error('in callback'); }), true);
  await whenWritten(() => threw, 'the throwing callback');
  const errors = __test.takeReportedErrors();
  assert(errors.length === 1 && errors[0].indexOf('in callback') >= 0, JSON.stringify(errors));
  rt.release();
})();

// Shaders, vertex attributes, textures.
{
  const p = cc.GLProgram.createWithString('void main(){}', 'void main(){}');
  assert(p instanceof cc.GLProgram);
  assertEq(p.getProgram(), 0);
  assertThrows(() => p.getProgram(1), 'wrong number of arguments: 1, was expecting 0');
  assertEq(p.setUniformLocationF32(3), undefined);
  assertEq(p.setUniformLocationF32(3, 1, 2, 3, 4, 5), undefined);
  assertEq(p.setUniformLocationF32(3, 1), undefined);
  assertEq(p.setUniformLocationF32(3, 1, 2, 3, 4), undefined);
  assertThrows(() => p.setUniformLocationF32(NaN, 1), 'Error processing arguments');
  assertThrows(() => p.setUniformLocationF32(1, { valueOf() { throw new Error('uniform'); } }), 'uniform');
  assertThrows(() => cc.GLProgram.prototype.getProgram.call({}), 'Invalid Native Object');
  assert(cc.GLProgram.create('missing.vsh', 'missing.fsh') instanceof cc.GLProgram);
  assertThrows(() => cc.GLProgram.create('a'), 'wrong number of arguments: 1, was expecting 2');
  assertThrows(() => cc.GLProgram.createWithString('a', 'b', 'c'), 'wrong number of arguments: 3, was expecting 2');
  assertEq(cc.glEnableVertexAttribs(7), null);
  assertThrows(() => cc.glEnableVertexAttribs(), 'wrong number of arguments: 0, was expecting 1');
  assertThrows(() => cc.glEnableVertexAttribs(NaN), 'Error processing arguments');
  const t = new cc.Texture2D();
  assertEq(t.setTexParameters(0x2601, 0x2600, 0x2901, 0x812F), undefined);
  assertThrows(() => t.setTexParameters(1, 2, 3), 'wrong number of arguments: 3, was expecting 4');
  assertThrows(() => t.setTexParameters(1, 2, 3, NaN), 'Error processing arguments');
  assertThrows(() => cc.Texture2D.prototype.setTexParameters.call(new cc.Node(), 1, 2, 3, 4), 'Invalid Native Object');
}

// Tile layers: an empty layer has no tiles and no flags anywhere.
{
  const layer = new cc.TMXLayer();
  const tiles = layer.getTiles();
  assert(tiles instanceof Uint32Array);
  assertEq(tiles.length, 0);
  for (const pos of [P(0, 0), P(-1, 0), P(1e9, 1e9), P(NaN, 0)]) assertEq(layer.getTileFlagsAt(pos), 0);
  assertThrows(() => layer.getTileFlagsAt(), 'wrong number of arguments');
  assertThrows(() => layer.getTileFlagsAt(5), 'Error processing arguments');
  assertThrows(() => layer.getTiles(1), 'wrong number of arguments: 1, was expecting 0');
  assertThrows(() => cc.TMXLayer.prototype.getTiles.call(new cc.Node()), 'Invalid Native Object');
}
