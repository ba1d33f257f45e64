// README's examples of what the log says about a missing or unusable
// resource are what the program prints: each example line of README's list
// of log lines is turned into a pattern (DIR, ... stands for the search
// path, FULL PATH for the file found, a trailing ... for the reason's rest)
// and matched against the line the same call logs here.
const SRC = __test.env('LV_TEST_SOURCE_DIR');
const readme = __test.readFile(SRC + '/../README.md');
assert(readme, 'README.md is read');
const item = readme.split('\n- ').find((t) => t.startsWith('a resource that cannot be found or decoded'));
assert(item, 'README lists what the log says about resources');
const examples = (item.replace(/\s*\n\s*/g, ' ').match(/`[^`]+`/g) || []).map((e) => e.slice(1, -1))
  .filter((e) => /^[a-z][a-z ]* "/.test(e));

const esc = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const searched = cc.FileUtils.getInstance().getSearchPaths().join(', ');
function pattern(example) {
  return new RegExp('^' + esc(example).replace(esc('DIR, ...'), esc(searched)).replace(esc('FULL PATH'), '/.+')
    .replace(/ \\\.\\\.\\\.$/, ' .+') + '$');
}

// [README's example, what the game does to get that line]: the paths of
// README's unusable files stand for test files of the same kind.
const calls = [
  ['image "res/playr.png" not found (searched DIR, ...)', () => cc.Sprite.create('res/playr.png')],
  ['tile map "res/level.tmx" not found (searched DIR, ...)', () => cc.TMXTiledMap.create('res/level.tmx')],
  // A folder on the search path named where a sound was asked for (a new
  // sound id comes back all the same).
  ['sound "res/click.wav" (FULL PATH) is not a regular file (a directory)',
   () => (cc.AudioEngine.getInstance().playEffect('messages'), null), ['res/click.wav', 'messages']],
  ['image "res/bad.png" (FULL PATH) cannot be decoded ...', () => cc.Sprite.create('sprites/fixtures/notimage.png'),
   ['res/bad.png', 'sprites/fixtures/notimage.png']],
  ['tile map "res/level.tmx" (FULL PATH) has an external tileset ...',
   () => cc.TMXTiledMap.create('tilemaps/fixtures/broken/external_tileset.tmx'),
   ['res/level.tmx', 'tilemaps/fixtures/broken/external_tileset.tmx']],
];
assertEq(examples, calls.map((c) => c[0]), 'README\'s examples are the ones checked here');

__test.takeLog();
for (const [example, act, rename] of calls) {
  assertEq(act(), null, example + ': nothing made');
  const expected = rename ? example.replace(rename[0], rename[1]) : example;
  const log = __test.takeLog();
  assertEq(log.filter((l) => pattern(expected).test(l)).length, 1, example + ': the program says it, in ' + JSON.stringify(log));
}
