// Screenshots through cc.RenderTexture.saveToFile (under a virtual X
// server): the file holds the pixels the texture had when the save was asked
// for, the right way up (loaded back and drawn); the callbacks come once the
// files are on disk, in the order asked; a file that cannot be written calls
// back with "" and a line that says why; a writer thread that cannot start
// refuses the save with a line naming the cause; a name as long as a file
// name can be is written; and a restart while saves are being written calls
// nothing of the old game, while its files are written before the next game
// starts (none lands over a file the next game writes).
require('render/gl/pixel_helpers.js');
if (__test.phase === 0) {
  assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
  assert(__test.openView(64, 64), 'a view for the director');
}
const director = cc.Director.getInstance();
director.setProjection(0);
const fu = cc.FileUtils.getInstance();
const writable = fu.getWritablePath();
const Q = 'render/fixtures/quadrants.png';  // 16x16: red TL, green TR, blue BL, white BR
const QUADRANTS = [['top left', 10, 54, RED], ['top right', 54, 54, GREEN], ['bottom left', 10, 10, BLUE],
                   ['bottom right', 54, 10, WHITE]];
// Frames take no time in the runner: the writer thread gets 10 ms each.
async function whenWritten(pred, what) {
  for (let i = 0; i < 1000 && !pred(); i++) {
    __test.sleep(10);
    await runFrames(1);
  }
  assert(pred(), 'timed out waiting for ' + what);
}
const linesWith = (text) => __test.takeLog().filter((l) => l.indexOf(text) >= 0);

// A 64x64 render texture showing the quadrants over its whole size.
function quadrants() {
  const s = cc.Sprite.create(Q);
  s.setScale(4);
  s.setPosition(32, 32);
  return drawn([s]);
}
// What a saved file shows, drawn into a fresh render texture.
function loadedBack(path) {
  const s = cc.Sprite.create(path);
  assert(s, 'the saved file loads: ' + path);
  s.setPosition(32, 32);
  return drawn([s]);
}

if (__test.phase === 0) {
  (async function () {
    director.runWithScene(cc.Scene.create());
    await runFrames(2);

    // --- the pixels of the moment the save is asked for, in the order asked
    const rt = quadrants();
    rt.retain();  // used across frames
    const order = [];
    assertEq(rt.saveToFile('shot.png', 1, true, (r, p) => order.push(['shot', r === rt, p])), true);
    // Drawn over at once: the first file does not show it, the second does.
    rt.beginWithClear(0, 0, 0, 1);
    rt.end();
    assertEq(rt.saveToFile('black.png', 1, true, (r, p) => order.push(['black', r === rt, p])), true);
    assertEq(order, [], 'no callback before the files are written');
    await whenWritten(() => order.length === 2, 'both callbacks');
    assertEq(order, [['shot', true, writable + 'shot.png'], ['black', true, writable + 'black.png']],
             'called back with the render texture and the path, in the order asked');
    checkPixels(loadedBack(order[0][2]), QUADRANTS, 'the screenshot loaded back');
    checkPixels(loadedBack(order[1][2]), [['middle', 32, 32, BLACK], ['corner', 1, 62, BLACK]], 'the second file');

    // --- a file that cannot be written: the callback gets "" and a line says why
    __test.takeLog();
    let failed = null;
    assertEq(rt.saveToFile('no/such/folder/shot.png', 1, true, (r, p) => { failed = [r === rt, p]; }), true);
    await whenWritten(() => failed !== null, 'the failed save\'s callback');
    assertEq(failed, [true, ''], 'the callback is told the file is not written');
    const lines = linesWith('RenderTexture::saveToFile: cannot write');
    assertEq(lines, ['RenderTexture::saveToFile: cannot write ' + writable + 'no/such/folder/shot.png (No such file or directory)']);

    // --- no thread can start: the save is refused at once, with the cause
    await runFrames(3);
    __test.sleep(50);  // the writer thread has ended with its queue
    assert(__test.spendThreads(), 'threads spent');
    let calledSpent = false;
    const refused = rt.saveToFile('spent.png', 1, true, () => { calledSpent = true; });
    __test.returnThreads();
    assertEq(refused, false, 'refused');
    const spent = linesWith('spent.png');
    assertEq(spent.length, 1);
    assert(/is not written \(its writing thread cannot start: .+\)$/.test(spent[0]), spent[0]);
    await runFrames(5);
    assert(!calledSpent && !fu.isFileExist(writable + 'spent.png'), 'nothing written, nothing called');
    // The next save starts the thread again.
    let again = null;
    assertEq(quadrants().saveToFile('again.png', 1, true, (r, p) => { again = p; }), true);
    await whenWritten(() => again !== null, 'the save after');
    checkPixels(loadedBack(again), QUADRANTS, 'the save after the refusal');
    // A name of 240 bytes, near the longest a folder takes.
    const long = 'l'.repeat(236) + '.png';
    let longPath = null;
    assertEq(quadrants().saveToFile(long, 1, true, (r, p) => { longPath = p; }), true);
    await whenWritten(() => longPath !== null, 'the long name\'s callback');
    assertEq(longPath, writable + long, 'a long name is written');
    rt.release();

    // --- a restart while saves are being written
    const big = cc.RenderTexture.create(1024, 1024);
    big.beginWithClear(0, 1, 0, 1);
    big.end();
    for (let i = 0; i < 4; i++)
      assertEq(big.saveToFile('restart' + i + '.png', 1, true, () => { __test.stash('old-game-called', 'yes'); }), true);
    __restartVM();
  })();
} else {
  (async function () {
    for (let i = 0; i < 4; i++)
      assert(fu.isFileExist(writable + 'restart' + i + '.png'), 'the old game\'s file ' + i + ' is there at the start');
    // A file the new game writes under one of those names stays its own.
    assert(fu.writeToFile({ game: 'new' }, writable + 'restart0.png'), 'the new game writes its file');
    director.runWithScene(cc.Scene.create());
    for (let i = 0; i < 10; i++) {
      __test.sleep(10);
      await runFrames(1);
    }
    assert(fu.getStringFromFile(writable + 'restart0.png').indexOf('new') >= 0, 'the new game\'s file stays');
    assertEq(__test.stash('old-game-called'), undefined, 'no callback of the old game');
    // The last one is whole: it loads and shows its colour.
    const s = cc.Sprite.create(writable + 'restart3.png');
    assertEq(s.getContentSize(), { width: 1024, height: 1024 });
  })();
}
