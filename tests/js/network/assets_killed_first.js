// The first run of assets_killed.sh: an update whose second asset the peer
// holds back; once its part file is on disk the run says so (the file
// "kill-me" in the writable folder) and waits to be killed (SIGKILL).
require('network/net_util.js');
require('network/assets_parts_util.js');

const { fu, put, manager, filesUnder } = PARTS;
const writable = fu.getWritablePath();

runTest(async function () {
  cc.Director.getInstance().runWithScene(cc.Scene.create());
  await runFrames(2);
  const prefix = 'killed' + Date.now() + '/';
  const pkg = NET.http + '/store/' + prefix;
  const assets = {
    'a.txt': { md5: await put(prefix, 'a.txt', 'asset a') },
    'art/res/cards/art_2.png': { md5: await put(prefix, 'art/res/cards/art_2.png', 'card art 2', 60000) },
  };
  const remote = { version: '2', packageUrl: pkg, remoteManifestUrl: pkg + 'project.manifest', assets: assets };
  await put(prefix, 'project.manifest', JSON.stringify(remote));
  __test.writeFile(writable + 'killed.manifest', JSON.stringify(Object.assign({}, remote, { version: '1', assets: {} })));
  __test.writeFile(writable + 'prefix.txt', prefix);
  __test.writeFile(writable + 'update/save.dat', 'the game\'s own file');
  // Another package checked first (its manifest is not on the peer): the
  // part files of this run are not numbered as the next run's will be.
  __test.writeFile(writable + 'news.manifest', JSON.stringify({ version: '1', remoteManifestUrl: pkg + 'news/missing' }));
  const news = manager(writable + 'news.manifest', 'news');
  news.am.checkUpdate();
  await waitFor(() => news.codes.length > 0, 10, 'the other package\'s check');
  const m = manager(writable + 'killed.manifest', 'update');
  m.am.update();
  const parts = () => filesUnder(writable + 'update/').filter((f) => /^art\/res\/cards\/art_2\.png\.download\.\d+\.tmp$/.test(f));
  await waitFor(() => parts().length === 1, 20, 'the held-back asset\'s transfer under way');
  __test.writeFile(writable + 'kill-me', parts()[0]);
  await settle(60);
  assert(false, 'not killed');
});
