// A restart while remote images are under way, one in each phase (its size
// asked, its body coming, its bytes being decoded), with 200 requests in
// flight (half of them 256 KiB downloads): what each image was doing ends
// with the old game. No callback of the old game runs after the restart (in
// the new VM or the freed one), even when the server answers after it; the
// size requests and downloads are cancelled (their connections close at
// once); a decode under way finishes unseen: nothing of the old images
// reaches the new game's texture cache or its log, and no root is left.
// The new game then ends with images in every phase again (the program's
// end drops them the same way).
require('network/net_util.js');

const ROOT = 'JSB_DownloadDelegator_jsCallback';
// How long the server holds an image in its phase: well past the restart.
const HOLD_MS = 8000;

// The images held in their phase, for a run tagged `run`: [what, url, the
// phase's request as the peer logs it (null: the holding peer's stall)].
function heldImages(run) {
  const png = (q, t) => NET.http + '/png?' + q + '&tag=' + run + '-' + t;
  return [
    ['size asked, refused after the restart', png('head=405&head_ms=' + HOLD_MS, 'refused'), 'HEAD /png'],
    ['size asked, answered after the restart', png('w=64&h=64&head_ms=' + HOLD_MS, 'sized'), 'HEAD /png'],
    ['size asked, never answered', NET.hold + '/stall/' + run, null],
    ['body coming, cut after the restart', png('w=256&h=256&cut=1&trickle_ms=' + HOLD_MS, 'cut'), 'GET /png'],
    ['body coming, whole after the restart', png('w=256&h=256&trickle_ms=' + HOLD_MS, 'whole'), 'GET /png'],
  ];
}

// Two large images (their decode takes a while) and bytes that are no image.
function decodedImages(run) {
  return [NET.http + '/png?w=4096&h=4096&run=' + run, NET.http + '/png?w=4096&h=4095&run=' + run,
          NET.http + '/text?run=' + run];
}

// Starts every image of a run and returns their URLs once each is in its
// phase.
async function startInEveryPhase(run, onCall) {
  const held = heldImages(run);
  for (const [what, url] of held) jsb.loadRemoteImg(url, () => onCall(what));
  for (const [what, url, request] of held) {
    if (!request) {
      await waitForHold(run, (s) => s.stall === 1, 10, what);
      continue;
    }
    const tag = /tag=([^&]+)/.exec(url)[1];
    const end = Date.now() + 10000;
    while (!(await peerSeen('png/' + tag)).includes(request)) {
      assert(Date.now() < end, 'timed out waiting for ' + what);
      await netFrame();
    }
  }
  await settle(0.2);  // half of each body is there
  // The decodes: each image's bytes handed to the decoder (the large ones
  // are decoded one after the other).
  const before = __test.pendingTextureLoads();
  const decoded = decodedImages(run);
  let ended = 0;
  for (const url of decoded) jsb.loadRemoteImg(url, () => { ended++; onCall('decoded ' + url); });
  await waitFor(() => __test.pendingTextureLoads() - before + ended === decoded.length, 20,
                'the bytes handed to the decoder');
  return held.map((row) => row[1]).concat(decoded);
}

function startRequests(count) {
  for (let i = 0; i < count; i++) {
    const x = new XMLHttpRequest();
    x.open('GET', NET.http + (i % 2 ? '/sized?n=262144' : '/text'));
    x.send();
  }
}

runTest(async function () {
  if (__test.phase === 0) {
    const run = uniqueTag('rimgrestart');
    __test.stash('run', run);
    __test.stash('started', String(Date.now()));
    const early = [];
    const urls = await startInEveryPhase(run, (what) => early.push(what));
    // Only the decodes may end before the restart (in the old game).
    assertEq(early.filter((what) => !what.startsWith('decoded ')), [], 'every held image is still in its phase');
    __test.stash('urls', JSON.stringify(urls));
    assertEq(__test.takeReportedErrors(), []);
    assert(__test.pendingTextureLoads() > 0, 'an image is being decoded');
    startRequests(200);
    __restartVM();
    return;
  }

  if (__test.phase === 1) {
    const run = __test.stash('run');
    const urls = JSON.parse(__test.stash('urls'));
    const held = heldImages(run).map((row) => row[1]);
    const mentions = (lines, list) => lines.filter((l) => list.some((u) => l.includes('"' + u + '"')));
    assertEq(mentions(__test.takeLog(), held), [], 'a dropped image logs nothing');
    assertEq(rootsNamed(ROOT), 0, 'no callback of the old game is rooted');
    // The old game's size requests and downloads ended with it.
    await waitFor(() => __test.httpTransfers() === 0, 6, 'the old game\'s transfers to end');
    await waitForHold(run, (s) => s.stall === 0 && s.stallClosed === 1, 6, 'the stalled size request to close');
    // Past the time the server answers what it held, and the decodes end.
    const started = Number(__test.stash('started'));
    await settle(Math.max(0, (started + HOLD_MS + 1000 - Date.now()) / 1000));
    await waitFor(() => __test.pendingTextureLoads() === 0, 30, 'the old game\'s decodes to end');
    await runFrames(2);
    const cache = cc.Director.getInstance().getTextureCache();
    assertEq(urls.filter((u) => cache.getTextureForKey(u)), [], 'no image of the old game is cached');
    assertEq(mentions(__test.takeLog(), urls), [], 'nor logged');
    assertEq(__test.takeReportedErrors(), []);
    __test.gc();
    assertEq(rootsNamed(ROOT), 0);

    // The new game's images load.
    let got = null;
    jsb.loadRemoteImg(NET.http + '/png?w=5&h=3', (ok, tex) => { got = [ok, tex.getPixelsWide(), tex.getPixelsHigh()]; });
    await waitFor(() => got, 10, 'an image of the new game');
    assertEq(got, [true, 5, 3]);

    // The program ends with images in every phase.
    await startInEveryPhase(uniqueTag('rimgend'), () => {});
  }
});
