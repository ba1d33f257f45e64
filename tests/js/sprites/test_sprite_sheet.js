// Sprite sheets and frames: a plist read into cc.SpriteFrameCache (rect,
// offset, rotated flag, source size; texture next to the plist), frames made
// and edited by script, and cc.SpriteBatchNode keeping its sprites' atlas
// indices in order and checked.
const RED = 'sprites/fixtures/red4x3.png';
const SHEET = 'sprites/fixtures/sheet.plist';
const rectOf = (r) => [r.x, r.y, r.width, r.height];
const sizeOf = (s) => [s.width, s.height];

// --- the cache and a sheet
const frames = cc.SpriteFrameCache.getInstance();
assert(frames === cc.SpriteFrameCache.getInstance(), 'one script object for the one cache');
assertThrows(() => new cc.SpriteFrameCache(), /./, 'scripts cannot construct the cache');
assertEq(frames.getSpriteFrame('hero_1.png'), null, 'nothing before the sheet is loaded');
frames.addSpriteFrames(SHEET);
const sheetRows = [
  ['hero_1.png', [0, 0, 16, 24], { x: 0, y: 0 }, false, [16, 24]],
  ['hero_2.png', [16, 0, 12, 20], { x: 1, y: -2 }, true, [16, 24]],
  ['coin.png', [40, 4, 8, 8], { x: 0, y: 0 }, false, [10, 10]],
];
for (const [name, rect, offset, rotated, original] of sheetRows) {
  const f = frames.getSpriteFrame(name);
  assert(f instanceof cc.SpriteFrame, name);
  assertEq([rectOf(f.getRect()), f.getOffset(), f.isRotated(), sizeOf(f.getOriginalSize())],
           [rect, offset, rotated, original], name + ' values');
  assertEq(rectOf(f.getRectInPixels()), rect, name + ' in pixels');
  const t = f.getTexture();
  assert(t instanceof cc.Texture2D && t.getPixelsWide() === 64 && t.getPixelsHigh() === 32, name + ': the sheet texture');
}
assert(frames.getSpriteFrame('hero_1.png').getTexture() === frames.getSpriteFrame('coin.png').getTexture(),
       'one texture for the sheet');

// Removing by name, by file, and loading again.
frames.removeSpriteFrameByName('coin.png');
assertEq(frames.getSpriteFrame('coin.png'), null, 'removed by name');
frames.addSpriteFrames(SHEET);
assert(frames.getSpriteFrame('coin.png') !== null, 'the file loads again after a frame went');
frames.removeSpriteFramesFromFile(SHEET);
assertEq(sheetRows.map((r) => frames.getSpriteFrame(r[0])), [null, null, null], 'removed by file');

// With a texture object the object form is taken (the frames use that texture).
const cache = new cc.TextureCache();
const red = cache.addImage(RED);
frames.addSpriteFrames(SHEET, red);
assert(frames.getSpriteFrame('hero_1.png').getTexture() === red, 'addSpriteFrames(plist, texture)');
frames.removeSpriteFramesFromTexture(red);
assertEq(frames.getSpriteFrame('hero_1.png'), null, 'removed by texture');
frames.addSpriteFrames(SHEET, 'sprites/fixtures/red4x3.png');
assertEq(frames.getSpriteFrame('hero_1.png').getTexture().getPixelsWide(), 4, 'addSpriteFrames(plist, texture file)');
frames.removeSpriteFrames();
assertEq(frames.getSpriteFrame('hero_1.png'), null, 'removeSpriteFrames');

// A sheet from its contents, format 0 (numbers) and 3 (aliases).
const content = `<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
<key>frames</key><dict>
 <key>a</key><dict><key>x</key><integer>1</integer><key>y</key><integer>2</integer><key>width</key><integer>3</integer>
 <key>height</key><integer>4</integer><key>offsetX</key><real>0.5</real><key>offsetY</key><integer>0</integer>
 <key>originalWidth</key><integer>-5</integer><key>originalHeight</key><integer>6</integer></dict>
</dict><key>metadata</key><dict><key>format</key><integer>0</integer></dict></dict></plist>`;
frames.addSpriteFramesWithFileContent(content, red);
const a = frames.getSpriteFrame('a');
assertEq([rectOf(a.getRect()), a.getOffset(), sizeOf(a.getOriginalSize())], [[1, 2, 3, 4], { x: 0.5, y: 0 }, [5, 6]],
         'format 0');
const v3 = content.replace('<integer>0</integer></dict></dict></plist>', '<integer>3</integer></dict></dict></plist>')
  .replace(/<key>a<\/key><dict>[^]*?<\/dict>/, '<key>b</key><dict><key>textureRect</key><string>{{2,3},{4,5}}</string>' +
    '<key>spriteOffset</key><string>{1,1}</string><key>spriteSourceSize</key><string>{6,7}</string>' +
    '<key>textureRotated</key><true/><key>aliases</key><array><string>bee</string></array></dict>');
frames.addSpriteFramesWithFileContent(v3, red);
const b = frames.getSpriteFrame('bee');
assert(b !== null && b === frames.getSpriteFrame('b'), 'an alias finds its frame');
assertEq([rectOf(b.getRect()), b.isRotated(), sizeOf(b.getOriginalSize())], [[2, 3, 4, 5], true, [6, 7]], 'format 3');
frames.removeSpriteFramesFromFileContent(content);
assertEq(frames.getSpriteFrame('a'), null, 'removed by content');
for (const junk of ['', 'not a plist', '<plist><dict><key>frames</key><string>x</string></dict></plist>']) {
  frames.addSpriteFramesWithFileContent(junk, red);  // nothing to add, no failure
}
frames.addSpriteFrames('sprites/fixtures/missing.plist');
frames.addSpriteFrame(cc.SpriteFrame.create(RED, { x: 0, y: 0, width: 1, height: 1 }), 'mine');
assert(frames.getSpriteFrame('mine') instanceof cc.SpriteFrame, 'addSpriteFrame');
frames.removeSpriteFrames();
frames.addSpriteFrames(SHEET);
const held = cc.Sprite.createWithSpriteFrameName('coin.png');
frames.removeUnusedSpriteFrames();  // frames held by a sprite (or a script object) stay
assert(frames.getSpriteFrame('coin.png') === held.getSpriteFrame(), 'a frame in use stays');

// --- frames made by script
const r = { x: 1, y: 1, width: 2, height: 2 };
const f2 = cc.SpriteFrame.create(RED, r);
assertEq([rectOf(f2.getRect()), sizeOf(f2.getOriginalSize()), f2.isRotated(), f2.getOffset()],
         [[1, 1, 2, 2], [2, 2], false, { x: 0, y: 0 }], 'create(file, rect)');
assertEq(f2.getTexture().getPixelsWide(), 4, 'the file is loaded when its texture is asked for');
const f5 = cc.SpriteFrame.createWithTexture(red, r, 1, { x: 3, y: 4 }, { width: 9, height: 8 });
assertEq([f5.isRotated(), f5.getOffset(), sizeOf(f5.getOriginalSize())], [true, { x: 3, y: 4 }, [9, 8]],
         'flag, Vec2 and Size in that order');
const copy = f5.clone();
assert(copy !== f5 && copy instanceof cc.SpriteFrame && copy.getTexture() === red, 'clone');
assertEq(rectOf(copy.getRect()), rectOf(f5.getRect()));
f5.setRotated(0);
assertEq(f5.isRotated(), false, 'setRotated(0)');
f5.setRotated({});
assertEq(f5.isRotated(), true, 'setRotated(object)');
const fresh = new cc.SpriteFrame();
assertEq(fresh.initWithTextureFilename(RED, r), true);
assertEq(fresh.initWithTexture(red, r, false, { x: 0, y: 0 }, { width: 2, height: 2 }), true);
const frameErrors = [
  [() => cc.SpriteFrame.create(RED, r, true), 'js_cocos2dx_SpriteFrame_create : wrong number of arguments'],
  [() => cc.SpriteFrame.create(RED, r, true, { x: 0, y: 0 }), 'js_cocos2dx_SpriteFrame_create : wrong number of arguments'],
  [() => cc.SpriteFrame.createWithTexture(5, r), 'js_cocos2dx_SpriteFrame_createWithTexture : wrong number of arguments'],
  [() => cc.SpriteFrame.createWithTexture({}, r), /^Invalid Native Object$/],
  [() => fresh.initWithTexture(red), 'js_cocos2dx_SpriteFrame_initWithTexture : wrong number of arguments'],
  [() => fresh.initWithTextureFilename(RED), 'js_cocos2dx_SpriteFrame_initWithTextureFilename : wrong number of arguments'],
  [() => cc.SpriteFrameCache.getInstance(1), 'js_cocos2dx_SpriteFrameCache_getInstance : wrong number of arguments'],
  [() => cc.SpriteFrameCache.destroyInstance(1), 'js_cocos2dx_SpriteFrameCache_destroyInstance : wrong number of arguments'],
  [() => frames.addSpriteFrame(5, 'x'), 'js_cocos2dx_SpriteFrameCache_addSpriteFrame : Error processing arguments'],
  [() => frames.addSpriteFrames(), 'js_cocos2dx_SpriteFrameCache_addSpriteFramesWithFile : wrong number of arguments'],
  [() => frames.addSpriteFrames(SHEET, {}), /^Invalid Native Object$/],
];
for (const [fn, message] of frameErrors) assertThrows(fn, message, String(fn));

// destroyInstance: the old object is unpaired, getInstance makes a new one.
const old = frames;
cc.SpriteFrameCache.destroyInstance();
assertThrows(() => old.getSpriteFrame('x'), 'js_cocos2dx_SpriteFrameCache_getSpriteFrameByName : Invalid Native Object');
assert(cc.SpriteFrameCache.getInstance() !== old, 'a new cache');

// --- batch nodes
const batch = cc.SpriteBatchNode.create(RED);
assert(batch instanceof cc.SpriteBatchNode && batch.getTexture().getPixelsWide() === 4, 'create(file)');
assertEq(batch.getTextureAtlas(), null, 'a texture atlas has no script object');
const sprites = [0, 1, 2, 3].map(() => cc.Sprite.createWithTexture(red));
for (const sp of sprites) batch.addChild(sp);
assertEq(sprites.map((sp) => sp.getAtlasIndex()), [0, 1, 2, 3], 'children take places in order');
assert(sprites.every((sp) => sp.getBatchNode() === batch), 'each knows its batch node');
assertEq(batch.getDescendants().length, 4);
batch.removeChild(sprites[1]);
assertEq([sprites[0], sprites[2], sprites[3]].map((sp) => sp.getAtlasIndex()), [0, 1, 2], 'the places close up');
assertEq(sprites[1].getBatchNode(), null, 'a removed sprite leaves the batch');
batch.insertQuadFromSprite(sprites[1], 1);
assertEq(sprites.map((sp) => sp.getAtlasIndex()), [0, 1, 2, 3], 'insertQuadFromSprite at 1');
const late = cc.Sprite.create(), early = cc.Sprite.create();
batch.insertQuadFromSprite(late, 99);
assertEq([late.getAtlasIndex(), late.getBatchNode() === batch], [4, true], 'an index past the end appends');
batch.insertQuadFromSprite(early, -1);
assertEq([early.getAtlasIndex(), early.getBatchNode()], [-1, null], 'a negative index is ignored');
batch.removeChildAtIndex(99, true);
batch.removeChildAtIndex(-1, true);
assertEq(batch.getChildrenCount(), 3, 'indices out of range remove nothing (an inserted quad is no child)');
batch.removeChildAtIndex(0, true);
assertEq(batch.getChildrenCount(), 2, 'removeChildAtIndex(0)');
assertEq([batch.highestAtlasIndexInChild(sprites[3]), batch.lowestAtlasIndexInChild(sprites[3])],
         [sprites[3].getAtlasIndex(), sprites[3].getAtlasIndex()], 'a sprite without children');
assertEq(batch.atlasIndexForChild(sprites[2], 0), sprites[2].getAtlasIndex(), 'a placed sprite answers its place');
const plain = new cc.Node(), inner = cc.Sprite.create();
plain.addChild(inner);
batch.addChild(plain);
assertEq([batch.getChildrenCount(), inner.getBatchNode()], [3, null], 'a plain node is a plain child');
const cap = new cc.SpriteBatchNode();
assertEq(cap.initWithTexture(red, 2), true);
const appended = [];
for (let i = 0; i < 10; ++i) { appended.push(cc.Sprite.create()); cap.appendChild(appended[i]); }
assertEq(appended.map((sp) => sp.getAtlasIndex()), [0, 1, 2, 3, 4, 5, 6, 7, 8, 9], 'the atlas grows past its capacity');
batch.removeAllChildren();
assert(sprites.every((sp) => sp.getBatchNode() === null), 'removeAllChildren empties the atlas');
(async function () {
  // A sprite outlives a batch node it was only pointed at.
  const orphan = cc.Sprite.create();
  orphan.retain();
  (function () { orphan.setBatchNode(cc.SpriteBatchNode.createWithTexture(red, 3)); })();
  await runFrames(2);
  __test.gc();
  await runFrames(1);
  assertEq(orphan.getBatchNode(), null, 'the batch node went: the sprite forgot it');
  orphan.release();
})().catch((e) => { __test.fail(String(e) + "\n" + (e && e.stack)); });

const batchErrors = [
  [() => cc.SpriteBatchNode.create(), 'js_cocos2dx_SpriteBatchNode_create : wrong number of arguments'],
  [() => cc.SpriteBatchNode.create(RED, undefined), 'js_cocos2dx_SpriteBatchNode_create : Error processing arguments'],
  [() => cc.SpriteBatchNode.createWithTexture(null),
   'js_cocos2dx_SpriteBatchNode_createWithTexture : Error processing arguments'],
  [() => batch.setTextureAtlas(1), 'js_cocos2dx_SpriteBatchNode_setTextureAtlas : Error processing arguments'],
  [() => batch.setTextureAtlas({}), /^Invalid Native Object$/],
];
for (const [fn, message] of batchErrors) assertThrows(fn, message, String(fn));
assertEq(cc.SpriteBatchNode.create('sprites/fixtures/missing.png'), null, 'a missing file: null');
