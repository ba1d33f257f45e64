// A restart is a first start for the log too: the game it starts hears of the
// names and files it lacks, though the old game asked for the same ones.
const searched = () => cc.FileUtils.getInstance().getSearchPaths().join(', ');

// [what the game does, the line it logs the first time]
const SLIPS = [
  ['a sprite frame the cache lacks', () => cc.Sprite.createWithSpriteFrameName('potion'),
   () => 'sprite frame "potion" is not in the sprite frame cache (it is empty)'],
  ['an armature never loaded', () => ccs.Armature.create('walkr'),
   () => 'armature "walkr" is not loaded (no armature is loaded: addArmatureFileInfo loads an armature file)'],
  ['an image file that is not there', () => cc.Sprite.create('res/no_such_potion.png'),
   () => 'image "res/no_such_potion.png" not found (searched ' + searched() + ')'],
];

__test.takeLog();
for (const [what, act, line] of SLIPS) {
  act();
  act();
  assertEq(__test.takeLog(), [line()], 'launch ' + __test.phase + ': ' + what);
}
if (__test.phase === 0) __restartVM();
