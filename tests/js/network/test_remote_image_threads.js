// Work that needs a thread of its own while no thread can be made (the
// process's threads, or the address space their stacks need, spent): it
// fails with one line naming the work and the cause, nothing escapes into
// the frame loop or the script, and the next use tries the thread again, so
// it works as soon as threads can be made. A remote image calls back with
// false, a texture load with null.
require('network/net_util.js');

const ROOT = 'JSB_DownloadDelegator_jsCallback';
const CAUSE = 'Resource temporarily unavailable';
const LOADING = "the texture cache's loading thread cannot start: " + CAUSE;
const cache = () => cc.Director.getInstance().getTextureCache();

function loadImage(url) {
  const rec = { calls: [] };
  jsb.loadRemoteImg(url, function () { rec.calls.push(Array.prototype.slice.call(arguments)); });
  return rec;
}

function loadFile(path) {
  const rec = { calls: [] };
  cache().addImageAsync(path, function (tex) { rec.calls.push(tex); });
  return rec;
}

// The lines logged since the last call that name `what`, and none that says
// an engine error reached the frame loop.
function linesNaming(what) {
  const log = __test.takeLog();
  assertEq(log.filter((l) => l.indexOf('failed') >= 0 && l.indexOf('frame') >= 0), [], 'nothing reached the frame loop');
  return log.filter((l) => l.indexOf(what) >= 0);
}

runTest(async function () {
  // The HTTP thread runs before threads are spent: only the decode needs one.
  const xhr = new XMLHttpRequest();
  xhr.open('GET', NET.http + '/text');
  xhr.send();
  await waitFor(() => xhr.readyState === 4, 10, 'the HTTP service');
  assert(__test.pendingTextureLoads() === 0 && !cache().getTextureForKey('sprites/fixtures/red4x3.png'),
    'no texture loaded yet: the loading thread has not started');
  __test.takeLog();
  __test.takeReportedErrors();

  assert(__test.spendThreads(), 'threads spent');
  try {
    // Each image tries the thread again, and fails again while none can be
    // made: one line each, naming the image and the cause.
    for (const w of [3, 5]) {
      const url = NET.http + '/png?w=' + w + '&h=2';
      const img = loadImage(url);
      await waitFor(() => img.calls.length > 0, 10, 'the callback of image ' + w);
      await settle(0.05);
      assertEq(img.calls, [[false]], 'image ' + w + ' calls back once with false');
      assertEq(linesNaming('remote image'), ['remote image "' + url + '" cannot be decoded (' + LOADING + ')']);
      assertEq(rootsNamed(ROOT), 0, 'the request ended');
      assert(!cache().getTextureForKey(url), 'nothing cached');
    }
    // A file's load fails the same way.
    const file = loadFile('sprites/fixtures/red4x3.png');
    await waitFor(() => file.calls.length > 0, 10, 'the file load');
    assertEq(file.calls, [null], 'the file load gives null');
    const fileLines = linesNaming('red4x3.png');
    assertEq(fileLines.length, 1, JSON.stringify(fileLines));
    assert(/^image "sprites\/fixtures\/red4x3\.png" \(.*red4x3\.png\) cannot be loaded \(/.test(fileLines[0]) &&
      fileLines[0].endsWith('(' + LOADING + ')'), fileLines[0]);
    assertEq(__test.takeReportedErrors(), [], 'no script error');
  } finally {
    __test.returnThreads();
  }

  // Threads are back: the next image and the next file load work.
  const url = NET.http + '/png?w=4&h=2';
  const img = loadImage(url);
  const file = loadFile('sprites/fixtures/red4x3.png');
  await waitFor(() => img.calls.length > 0 && file.calls.length > 0, 10, 'the loads after threads came back');
  assertEq(img.calls.length, 1);
  assertEq(img.calls[0][0], true, 'the image after threads came back');
  assert(img.calls[0][1] instanceof cc.Texture2D && img.calls[0][1].getPixelsWide() === 4, 'its texture');
  assert(file.calls[0] instanceof cc.Texture2D && file.calls[0].getPixelsWide() === 4, 'the file load after');
  assertEq(linesNaming('cannot'), [], 'no failure after');
});
