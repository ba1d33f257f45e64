// The asset manager's work spread over frames, with listeners that call
// back into it destructively: the script's last reference dropped, the
// manager asked to check, update and fetch again, collections and a VM
// reset while steps wait for the next frame. Nothing may touch a freed
// manager (run under AddressSanitizer too).
require('network/net_util.js');

const fu = cc.FileUtils.getInstance();
const director = cc.Director.getInstance();
const writable = fu.getWritablePath();
if (__test.phase === 0) __test.stash('prefix', 'fr' + Date.now() + '/');
const prefix = __test.stash('prefix');
const storeUrl = NET.http + '/store/' + prefix;

const put = (name, text) => storePut(prefix + name, text);
function manager(storage) {
  __test.writeFile(writable + storage + '.manifest', JSON.stringify({ version: '1', remoteManifestUrl: storeUrl + 'many' }));
  return cc.AssetsManager.create(writable + storage + '.manifest', storage);
}

runTest(async function () {
  director.runWithScene(cc.Scene.create());
  await runFrames(2);
  if (__test.phase === 0) {
    const assets = {};
    for (let i = 0; i < 1500; i++) assets['p/' + i] = { md5: '', compressed: true };
    await put('many', JSON.stringify({ version: '2', packageUrl: storeUrl, assets: assets }));
  }
  // [what the listener does on the n-th event]
  const rows = [
    ['drops the last reference', (am, n) => { if (n === 10) am.release(); }],
    ['asks again', (am, n) => { am.checkUpdate(); am.update(); am.downloadFailedAssets(); }],
    ['collects', (am, n) => { if (n % 100 === 0) __test.gc(); }],
    ['removes its own listener', (am, n, l) => { if (n === 20) director.getEventDispatcher().removeEventListener(l); }],
  ];
  const done = [];
  let k = 0;
  for (const [what, act] of rows) {
    const am = manager('fr' + (++k));
    am.retain();
    let n = 0;
    let ended = false;
    const l = cc.EventListenerAssetsManager.create(am, function (e) {
      n++;
      if (e.getEventCode() === 9 || e.getEventCode() === 8) ended = true;
      act(am, n, l);
    });
    director.getEventDispatcher().addEventListenerWithFixedPriority(l, 1);
    am.update();
    done.push([what, () => ended || n >= 20]);
  }
  if (__test.phase === 0) {
    await waitFor(() => done.every(([, d]) => d()), 30, 'every manager went some way');
    // A reset while managers still have steps waiting for the next frame.
    __restartVM();
    return;
  }
  await waitFor(() => done.every(([, d]) => d()), 30, 'every manager went some way after the reset');
  await settle(0.5);
  __test.gc();
  __test.takeReportedErrors();
});
