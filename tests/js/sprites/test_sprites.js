// cc.Sprite from every source (file, file and rectangle, texture, frame,
// cached frame name, JS constructor and init*), with the content sizes the
// images and rectangles give; the overload chains and their messages.
const RED = 'sprites/fixtures/red4x3.png';     // 4x3 RGBA
const BLUE = 'sprites/fixtures/blue5x7.jpg';   // 5x7 JPEG
const SHEET = 'sprites/fixtures/sheet.plist';  // hero_1 16x24, hero_2 12x20 rotated in 16x24, coin 8x8 in 10x10
const size = (n) => { const s = n.getContentSize(); return [s.width, s.height]; };
const rectOf = (r) => [r.x, r.y, r.width, r.height];
const cache = new cc.TextureCache();
const redTexture = cache.addImage(RED);
assert(redTexture instanceof cc.Texture2D, 'the PNG loads');

// --- creation from every source, with its size
const frameCache = cc.SpriteFrameCache.getInstance();
frameCache.addSpriteFrames(SHEET);
const heroFrame = frameCache.getSpriteFrame('hero_2.png');
const sources = [
  { what: 'no argument', make: () => cc.Sprite.create(), size: [0, 0], texture: false },
  { what: 'a PNG file', make: () => cc.Sprite.create(RED), size: [4, 3], rect: [0, 0, 4, 3] },
  { what: 'a JPEG file', make: () => cc.Sprite.create(BLUE), size: [5, 7], rect: [0, 0, 5, 7] },
  { what: 'a file and a rect', make: () => cc.Sprite.create(RED, { x: 1, y: 1, width: 2, height: 1 }), size: [2, 1],
    rect: [1, 1, 2, 1] },
  { what: 'a texture', make: () => cc.Sprite.createWithTexture(redTexture), size: [4, 3] },
  { what: 'a texture and a rect', make: () => cc.Sprite.createWithTexture(redTexture, { x: 0, y: 0, width: 3, height: 2 }),
    size: [3, 2], rotated: false },
  { what: 'a texture, a rect, rotated', make: () => cc.Sprite.createWithTexture(redTexture,
    { x: 0, y: 0, width: 3, height: 2 }, 1), size: [3, 2], rotated: true },
  { what: 'a frame', make: () => cc.Sprite.createWithSpriteFrame(heroFrame), size: [16, 24], rect: [16, 0, 12, 20],
    rotated: true },
  { what: 'a frame name', make: () => cc.Sprite.createWithSpriteFrameName('coin.png'), size: [10, 10],
    rect: [40, 4, 8, 8] },
];
for (const row of sources) {
  const s = row.make();
  assert(s instanceof cc.Sprite, row.what + ': a sprite');
  assertEq(size(s), row.size, row.what + ': content size');
  assertEq(s.textureLoaded(), row.texture !== false, row.what + ': texture');
  if (row.rect) assertEq(rectOf(s.getTextureRect()), row.rect, row.what + ': texture rect');
  if (row.rotated !== undefined) assertEq(s.isTextureRectRotated(), row.rotated, row.what + ': rotated');
}
const fromTexture = cc.Sprite.createWithTexture(redTexture);
assert(fromTexture.getTexture() === redTexture, 'the texture object comes back as itself');
assertEq(fromTexture.getTextureAtlas(), null, 'a texture atlas has no script object');
assertEq([fromTexture.getBatchNode(), fromTexture.getSpriteFrame()], [null, null], 'null engine pointers are null');

// A frame's trim offset places the rectangle inside the untrimmed size.
const trimmed = cc.Sprite.createWithSpriteFrame(heroFrame);
assertEq(trimmed.getOffsetPosition(), { x: 3, y: 0 }, '(16-12)/2+1, (24-20)/2-2');
assert(trimmed.isFrameDisplayed(heroFrame) && !trimmed.isFrameDisplayed(frameCache.getSpriteFrame('coin.png')));
assert(trimmed.getSpriteFrame() === heroFrame, 'the frame shown');

// Files the engine cannot use give null, not a sprite.
for (const bad of ['sprites/fixtures/missing.png', 'sprites/fixtures/notimage.png', 'sprites/fixtures/truncated.png', '']) {
  assertEq(cc.Sprite.create(bad), null, 'unusable file ' + bad);
}
assertEq(cc.Sprite.createWithSpriteFrameName('no such frame'), null, 'unknown frame name');

// --- JS constructor and init*
const rows = [
  { init: (s) => s.initWithFile(RED), ok: true, size: [4, 3] },
  { init: (s) => s.initWithFile(RED, { x: 0, y: 0, width: 1, height: 1 }), ok: true, size: [1, 1] },
  { init: (s) => s.initWithFile('sprites/fixtures/missing.png'), ok: false },
  { init: (s) => s.initWithTexture(redTexture), ok: true, size: [4, 3] },
  { init: (s) => s.initWithTexture(redTexture, { x: 0, y: 0, width: 2, height: 2 }), ok: true, size: [2, 2] },
  { init: (s) => s.initWithTexture(redTexture, { x: 0, y: 0, width: 2, height: 3 }, true), ok: true, size: [2, 3] },
  { init: (s) => s.initWithSpriteFrame(heroFrame), ok: true, size: [16, 24] },
  { init: (s) => s.initWithSpriteFrameName('hero_1.png'), ok: true, size: [16, 24] },
  { init: (s) => s.initWithSpriteFrameName('nope'), ok: false },
  { init: (s) => s.init(), ok: true, size: [0, 0] },
];
for (const row of rows) {
  const s = new cc.Sprite();
  assertEq(s.init === cc.Sprite.prototype.init && row.init(s), row.ok, 'init result ' + row.init);
  if (row.ok) assertEq(size(s), row.size, 'init size ' + row.init);
}

// --- texture, frame and rectangle setters: object forms first, names second
const s = cc.Sprite.create(RED);
s.setTexture(BLUE);
assertEq(s.getTexture().getPixelsHigh(), 7, 'setTexture by file name');
s.setTexture(redTexture);
assert(s.getTexture() === redTexture, 'setTexture by object');
s.setSpriteFrame('coin.png');
assert(s.getSpriteFrame() === frameCache.getSpriteFrame('coin.png'), 'setSpriteFrame by name');
assertEq(size(s), [10, 10], 'a frame brings its original size');
s.setSpriteFrame(heroFrame);
assert(s.getSpriteFrame() === heroFrame, 'setSpriteFrame by object');
s.setSpriteFrame(7);  // the name "7": no such frame, nothing changes
assert(s.getSpriteFrame() === heroFrame, 'a number is a frame name');
for (const m of ['setSpriteFrame', 'setTexture']) {
  assertThrows(() => s[m]({}), /^Invalid Native Object$/, m + ' with a plain object');
  assertThrows(() => s[m](), 'js_cocos2dx_Sprite_' + m + ' : wrong number of arguments', m + ' without argument');
}
s.setTextureRect({ x: 0, y: 0, width: 3, height: 1 });
assertEq([size(s), s.isTextureRectRotated()], [[3, 1], false], 'setTextureRect(rect)');
s.setTextureRect({ x: 0, y: 0, width: 3, height: 1 }, 'yes', { width: 6, height: 5 });
assertEq([size(s), s.isTextureRectRotated()], [[6, 5], true], 'setTextureRect(rect, rotated, untrimmed)');
assertThrows(() => s.setTextureRect({ x: 0, y: 0, width: 1, height: 1 }, true),
             'js_cocos2dx_Sprite_setTextureRect : wrong number of arguments');
s.setFlippedX('');
assertEq(s.isFlippedX(), false, 'an empty string is false');
s.setFlippedX('x');
assertEq(s.isFlippedX(), true, 'a non-empty string is true');
s.setBlendFunc({ src: 1, dst: 0 });
assertEq(s.getBlendFunc(), { src: 1, dst: 0 });
s.setDirty(true);
s.updateTransform();
assertEq(s.isDirty(), false, 'updateTransform settles the sprite');

// --- the telling rows
const errors = [
  [() => cc.Sprite.create(RED, 5), 'js_cocos2dx_Sprite_create : wrong number of arguments'],
  [() => cc.Sprite.create(RED, {}, 1), 'js_cocos2dx_Sprite_create : wrong number of arguments'],
  [() => cc.Sprite.createWithTexture({}), /^Invalid Native Object$/],
  [() => cc.Sprite.createWithTexture(5), 'js_cocos2dx_Sprite_createWithTexture : wrong number of arguments'],
  [() => cc.Sprite.createWithSpriteFrame(null), 'js_cocos2dx_Sprite_createWithSpriteFrame : Error processing arguments'],
  [() => cc.Sprite.createWithSpriteFrame(), 'js_cocos2dx_Sprite_createWithSpriteFrame : wrong number of arguments'],
  [() => s.init(1), /js_cocos2dx_Sprite_init : wrong number of arguments: 1, was expecting 0/],
  [() => s.setTextureAtlas(3), 'js_cocos2dx_Sprite_setTextureAtlas : Error processing arguments'],
  [() => s.setTextureAtlas({}), /^Invalid Native Object$/],
  [() => s.initWithFile(), 'js_cocos2dx_Sprite_initWithFile : wrong number of arguments'],
  [() => s.initWithTexture(redTexture, {}, true, 4), 'js_cocos2dx_Sprite_initWithTexture : wrong number of arguments'],
  [() => cc.Sprite.prototype.getTexture.call({}), 'js_cocos2dx_Sprite_getTexture : Invalid Native Object'],
  [() => cc.Sprite.prototype.getTexture.call(new cc.Node()), 'js_cocos2dx_Sprite_getTexture : Invalid Native Object'],
];
for (const [fn, message] of errors) assertThrows(fn, message, String(fn));

// --- atlas index and batch node through the sprite
s.setAtlasIndex(5);
assertEq(s.getAtlasIndex(), 5);
const batch = cc.SpriteBatchNode.create(RED);
s.setBatchNode(batch);
assert(s.getBatchNode() === batch, 'setBatchNode');
assertThrows(() => s.setBatchNode(null), 'js_cocos2dx_Sprite_setBatchNode : Error processing arguments');
