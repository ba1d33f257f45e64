// A VM reset while remote images and an asset manager's transfers are in
// flight: nothing reaches the old scripts, no callback root survives, the
// manager's transfer is cancelled, and the new VM loads images.
require('network/net_util.js');

const ROOT = 'JSB_DownloadDelegator_jsCallback';

if (__test.phase === 0) {
  runTest(async function () {
    cc.Director.getInstance().runWithScene(cc.Scene.create());
    await runFrames(2);
    for (let i = 0; i < 3; i++)
      jsb.loadRemoteImg(NET.http + '/png?ms=400&w=' + (i + 1), () => __test.fail('an image of the old VM called back'));
    assertEq(rootsNamed(ROOT), 3);
    const writable = cc.FileUtils.getInstance().getWritablePath();
    const pkg = NET.http + '/store/reset' + Date.now() + '/';
    __test.writeFile(writable + 'reset.manifest', JSON.stringify({ version: '1', remoteManifestUrl: pkg + 'm?ms=400' }));
    const am = cc.AssetsManager.create(writable + 'reset.manifest', 'reset');
    const l = cc.EventListenerAssetsManager.create(am, () => __test.fail('an asset event of the old VM reached a script'));
    cc.Director.getInstance().getEventDispatcher().addEventListenerWithFixedPriority(l, 1);
    am.update();
    __restartVM();
  });
} else {
  runTest(async function () {
    await settle(1.0);
    __test.gc();
    assertEq(rootsNamed(ROOT), 0, 'no callback roots from the old VM');
    let got = null;
    jsb.loadRemoteImg(NET.http + '/png?w=5&h=5', (ok, tex) => { got = [ok, tex.getPixelsWide()]; });
    await waitFor(() => got, 10, 'an image in the new VM');
    assertEq(got, [true, 5]);
  });
}
