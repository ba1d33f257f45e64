// Runs every code block of docs/guide.md in the real host, so that a line of
// the guide cannot go stale (the test docs/guide).
//
// - The blocks run in a game made the README's way: its minimal boot script
//   (read from the README) runs first, and nothing a richer boot script
//   would add (the sample game's cc.log) is there for them.
// - A ```js block runs as written, in a function scope of its own, with the
//   files of js/docs/fixtures as the game folder, then its check: the HTML
//   comment `<!-- check ... -->` right after it, which the reader of the
//   guide does not see (assertions, frames to wait). The block's local names
//   are the check's; `again(from, to)` in a check runs the block once more
//   with the text `from` replaced (to reach a callback's other branch).
// - http://localhost:8000 and ws://localhost:8001 in a block stand for the
//   test's HTTP and WebSocket peers, and so does http://localhost:8000 in
//   the fixtures a game reads (SERVED: read with the peer in its place). The
//   HTTP peer serves js/docs/fixtures/remote/ under /guide/ (the guide's
//   update server).
// - `director.runWithScene` of a later block replaces the scene an earlier
//   block left running, as if each block were a game's first scene.
// - A ```json block must parse. One that names a file (```json res/knight.json)
//   shows a file of js/docs/fixtures, which the blocks load: it must hold what
//   that file holds. A ```js merge-pending block (one whose
//   behaviour lands with another branch) is skipped until it loses the word.
// - Indented blocks are command lines, not run.
// Any script error a block leaves (in its callbacks too) fails the test.
const SRC = __test.env('LV_TEST_SOURCE_DIR');
require(SRC + '/js/network/net_util.js');
const guide = __test.readFile(SRC + '/../docs/guide.md');
assert(guide, 'docs/guide.md is read');
cc.FileUtils.getInstance().addSearchPath(SRC + '/js/docs/fixtures');
// The fixtures that name the guide's server, as the game reads them: copies
// with the test's peer in its place, found before the fixtures themselves.
const SERVED = ['res/project.manifest'];
const served = cc.FileUtils.getInstance().getWritablePath() + 'served/';
for (const f of SERVED) {
  const text = __test.readFile(SRC + '/js/docs/fixtures/' + f);
  assert(text && text.includes('http://localhost:8000'), f + ' names the guide\'s server');
  cc.FileUtils.getInstance().createDirectory(served + f.replace(/[^/]*$/, ''));
  __test.writeFile(served + f, text.split('http://localhost:8000').join(NET.http));
}
cc.FileUtils.getInstance().setSearchPaths([served].concat(cc.FileUtils.getInstance().getSearchPaths()));

// The README's minimal game: its boot script, as the README writes it.
const readme = __test.readFile(SRC + '/../README.md');
const boot = /^\s*echo '([^']*)' > mygame\/script\/jsb_boot\.js$/m.exec(readme || '');
assert(boot, 'the README\'s minimal boot script is found');
__test.writeFile('readme_boot.js', boot[1] + '\n');
require('readme_boot.js');
assertEq(typeof cc.log, 'undefined', 'the README\'s game has no cc.log, nor do the blocks');
__test.openView(960, 640);

const blocks = [];
const fence = /^```([^\n]*)\n([\s\S]*?)^```\s*$(?:\n<!-- check\n([\s\S]*?)^-->)?/gm;
let m;
while ((m = fence.exec(guide))) {
  const line = guide.slice(0, m.index).split('\n').length;
  blocks.push({ info: m[1].trim(), code: m[2], check: m[3] || '', line });
}
assert(blocks.filter((b) => b.info === 'js').length >= 10, 'the guide\'s js blocks were found');

const director = cc.Director.getInstance();
const runWithScene = cc.Director.prototype.runWithScene;
cc.Director.prototype.runWithScene = function (scene) {
  if (this.getRunningScene()) return this.replaceScene(scene);
  return runWithScene.call(this, scene);
};

(async function () {
let ran = 0;
for (const b of blocks) {
  const where = 'docs/guide.md:' + b.line;
  if (/^json(\s|$)/.test(b.info)) {
    const shown = JSON.parse(b.code);
    const file = b.info.slice(4).trim();
    if (file) {
      const text = __test.readFile(SRC + '/js/docs/fixtures/' + file);
      assert(text, where + ': the file ' + file + ' is among the fixtures');
      assertEq(JSON.parse(text), shown, where + ': the block shows ' + file + ' as it is');
    }
    continue;
  }
  if (b.info !== 'js') {
    assert(/^js merge-pending$/.test(b.info), where + ': a block of unknown kind "' + b.info + '"');
    console.log(where + ': skipped until the merge (' + b.info + ')');
    continue;
  }
  const code = b.code.replace(/http:\/\/localhost:8000/g, NET.http).replace(/ws:\/\/localhost:8001/g, NET.ws);
  const file = 'guide_block_' + b.line + '.js';
  // The blank lines keep the block's own line numbers in error reports.
  const pad = '\n'.repeat(Math.max(0, b.line - 1));
  globalThis.__guideAgain = function (from, to) {
    assert(code.includes(from), where + ': again() replaces text of the block');
    const variant = 'guide_block_' + b.line + '_again.js';
    __test.writeFile(variant, pad + 'globalThis.__guideVariant = (async function () {' + code.split(from).join(to) + '\n})();\n');
    require(variant);
    return globalThis.__guideVariant;
  };
  __test.writeFile(file, pad + 'globalThis.__guideBlock = (async function () {const again = globalThis.__guideAgain;' +
                   code + '\n' + b.check + '\n})();\n');
  require(file);
  await globalThis.__guideBlock;
  await runFrames(2);
  assertEq(__test.takeReportedErrors(), [], where + ': the block left no script error');
  ran++;
}
console.log('guide: ' + ran + ' blocks ran');
cc.Director.prototype.runWithScene = runWithScene;
})();
