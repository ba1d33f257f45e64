// A resource the game asks for and cannot have is named in the log: one line
// with the path asked and the directories searched (or the full path and why
// it cannot be read), once per path however often it is asked; what the
// script gets back is unchanged (null, or an empty object).
const searchPaths = cc.FileUtils.getInstance().getSearchPaths();
assert(searchPaths.length > 0, 'the runner searches some directories');

const esc = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const notFound = (kind, path) =>
  new RegExp('^' + esc(kind) + ' "' + esc(path) + '" not found \\(searched ' + esc(searchPaths.join(', ')) + '\\)$');

// [what the game does, its result as the script sees it, the line expected]
const rows = [
  ['cc.Sprite.create', () => cc.Sprite.create('res/playr.png'), null, notFound('image', 'res/playr.png')],
  ['Sprite.initWithFile', () => new cc.Sprite().initWithFile('res/enemy.png'), false, notFound('image', 'res/enemy.png')],
  ['TextureCache.addImage', () => cc.Director.getInstance().getTextureCache().addImage('res/tex.png'), null,
   notFound('image', 'res/tex.png')],
  ['a file that is no image', () => cc.Sprite.create('sprites/fixtures/notimage.png'), null,
   /^image "sprites\/fixtures\/notimage\.png" \(\/.*\/sprites\/fixtures\/notimage\.png\) cannot be decoded/],
  ['a truncated PNG', () => cc.Sprite.create('sprites/fixtures/truncated.png'), null,
   /^image "sprites\/fixtures\/truncated\.png" \(.*\) cannot be decoded/],
  ['an absolute path', () => cc.Sprite.create('/nowhere/at/all.png'), null,
   /^image "\/nowhere\/at\/all\.png" not found \(no such file\)$/],
  ['cc.PhysicsSprite.create', () => cc.PhysicsSprite.create('res/body.png'), null, notFound('image', 'res/body.png')],
  ['ccui.ImageView', () => { ccui.ImageView.create('ui/bg.png'); return null; }, null, notFound('image', 'ui/bg.png')],
  ['ccui.Button', () => { ccui.Button.create('ui/up.png', 'ui/down.png'); return null; }, null,
   notFound('image', 'ui/up.png')],
  ['a TrueType font', () => { cc.Label.prototype.createWithTTF({ fontFilePath: 'fonts/Comic.ttf', fontSize: 12 }, 'x'); return null; },
   null, notFound('font (the default font is used)', 'fonts/Comic.ttf')],
  ['a bitmap font', () => cc.Label.createWithBMFont('fonts/score.fnt', '12'), null, notFound('bitmap font', 'fonts/score.fnt')],
  ['a sprite sheet', () => { cc.SpriteFrameCache.getInstance().addSpriteFrames('res/sheet.plist'); return null; }, null,
   notFound('sprite sheet', 'res/sheet.plist')],
  ['a sprite sheet that is no plist', () => { cc.SpriteFrameCache.getInstance().addSpriteFrames('sprites/fixtures/red4x3.png'); return null; },
   null, /^sprite sheet "sprites\/fixtures\/red4x3\.png" \(.*\) is not a property list$/],
  ['a particle file', () => cc.ParticleSystem.create('res/fire.plist'), null, notFound('particle file', 'res/fire.plist')],
  ['a particle file\'s texture', () => !!cc.ParticleSystem.create('particles/fixtures/flame.plist'), true,
   notFound('image', 'particles/fixtures/spark.png')],
  ['a tile map', () => cc.TMXTiledMap.create('res/missing.tmx'), null, notFound('tile map', 'res/missing.tmx')],
  ['a tile map\'s description', () => cc.TMXMapInfo.create('res/gone.tmx'), null, notFound('tile map', 'res/gone.tmx')],
  ['a map with an external tileset', () => cc.TMXTiledMap.create('tilemaps/fixtures/broken/external_tileset.tmx'), null,
   /^tile map "tilemaps\/fixtures\/broken\/external_tileset\.tmx" \(\/.*\/external_tileset\.tmx\) has an external tileset \(a tileset with a source, such as a \.tsx file\), which is not read/],
  ['a map in no format read', () => cc.TMXTiledMap.create('sprites/fixtures/sheet.plist'), null,
   /^tile map "sprites\/fixtures\/sheet\.plist" \(.*\) is not a TMX map that can be read$/],
  ['a tileset image, named as the map names it', () => !!cc.TMXTiledMap.create('tilemaps/fixtures/broken/missing_image.tmx'), true,
   notFound('image', 'tilemaps/fixtures/broken/nowhere.png')],
  ['an armature file', () => { ccs.ArmatureDataManager.getInstance().addArmatureFileInfo('res/hero.json'); return null; }, null,
   notFound('armature file', 'res/hero.json')],
  ['an armature file that is no JSON', () => { ccs.ArmatureDataManager.getInstance().addArmatureFileInfo('sprites/fixtures/sheet.plist'); return null; },
   null, /^armature file "sprites\/fixtures\/sheet\.plist" \(.*\) is not a JSON armature document$/],
];

__test.takeLog();
for (const [what, act, expected, line] of rows) {
  // Asked three times, as a game asking every frame would.
  for (let i = 0; i < 3; ++i) assertEq(act(), expected, what + ': the result is unchanged');
  const log = __test.takeLog();
  const named = log.filter((l) => line.test(l));
  assertEq(named.length, 1, what + ': named once, in ' + JSON.stringify(log));
}

// Files that are there are not named, and nor is a system font's name.
const fine = [
  () => cc.Sprite.create('sprites/fixtures/red4x3.png'),
  () => cc.Director.getInstance().getTextureCache().addImage('sprites/fixtures/rgb2x2.png'),
  () => cc.Label.createWithSystemFont('score', 'Arial', 12),
  () => { cc.SpriteFrameCache.getInstance().addSpriteFrames('sprites/fixtures/sheet.plist'); return true; },
];
for (const f of fine) assert(f(), 'made');
const quiet = __test.takeLog().filter((l) => / not found | cannot be decoded| is not a /.test(l));
assertEq(quiet, [], 'nothing named for files that exist');
