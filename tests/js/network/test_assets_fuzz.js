// Every asset-manager native (the manager, its event, listener and manifest,
// retain/release, the constructors, jsb.loadRemoteImg) called with random
// argument counts and values on paired, unpaired and wrong-class receivers,
// among them hostile values whose conversions release the managers and
// manifests, collect garbage or start and stop updates while the call runs.
// Every call succeeds or throws a catchable error. Fixed seed, bounded calls;
// the only peer reached is a refused loopback port.
require('network/net_util.js');
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/core/fixtures/hostile.js');

let seed = 0xA55E7500;
function random() {
  seed ^= seed << 13; seed >>>= 0;
  seed ^= seed >>> 17;
  seed ^= seed << 5; seed >>>= 0;
  return seed / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];
let eventSeed = 0x5EED0001;
function eventRandom() {
  eventSeed = (Math.imul(eventSeed, 1103515245) + 12345) >>> 0;
  return eventSeed / 4294967296;
}

runTest(async function () {
  cc.Director.getInstance().runWithScene(cc.Scene.create());
  await runFrames(2);
  const writable = cc.FileUtils.getInstance().getWritablePath();
  const refused = 'http://127.0.0.1:' + NET.refused + '/';
  __test.writeFile(writable + 'fz.manifest', JSON.stringify({
    version: '1', packageUrl: refused, remoteManifestUrl: refused + 'p.manifest', remoteVersionUrl: refused + 'v.manifest',
    assets: { 'a.txt': { md5: '' } }, searchPaths: ['s'] }));

  let victims = [];
  function fresh() {
    const m = cc.AssetsManager.create(writable + 'fz.manifest', 'fz' + Math.floor(random() * 3));
    m.retain();
    victims.push(m, m.getLocalManifest());
    return m;
  }
  const managers = [fresh(), fresh(), new cc.AssetsManager(writable + 'none.manifest', 'fz')];
  const listener = cc.EventListenerAssetsManager.create(managers[0], function (e) {
    // Events arrive while the fuzz runs: they too call back into the API.
    // Its own draws: events arrive when the transfers end, and must not shift
    // the fuzz's sequence with the timing.
    if (eventRandom() < 0.3) e.getAssetsManagerEx().checkUpdate();
    if (eventRandom() < 0.1) __test.gc();
  });
  cc.Director.getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
  const hostile = makeHostile(random, () => victims);
  const extraActs = [
    () => pick(managers).update(), () => pick(managers).checkUpdate(), () => pick(managers).downloadFailedAssets(),
    () => pick(victims).release(), () => pick(victims).retain(),
  ];
  const sneaky = () => ({ valueOf() { try { pick(extraActs)(); } catch (e) { /* dead */ } return 1; },
                          toString() { try { pick(extraActs)(); } catch (e) { /* dead */ } return 'x'; } });
  // A manager released by hostile code in this round has no manifest to give.
  const manifestOf = (m) => { try { return m.getLocalManifest(); } catch (e) { return m; } };
  const instances = () => [pick(managers), manifestOf(pick(managers)), listener,
                           new cc.EventAssetsManager('n', managers[0], 5), cc.Node.create()];
  const values = [0, 1, -1, 7, NaN, 1e10, '', 'fz', 'text', null, undefined, true, {}, [], function () {},
                  function () { throw new Error('cb'); }, { valueOf() { throw new Error('valueOf'); } },
                  Object.create(cc.AssetsManager.prototype)];
  const value = () => {
    const r = random();
    return r < 0.3 ? pick(instances()) : r < 0.45 ? hostile() : r < 0.6 ? sneaky() : pick(values);
  };

  const calls = [];
  for (const name of ['AssetsManager', 'Manifest', 'EventAssetsManager', 'EventListenerAssetsManager']) {
    const C = cc[name];
    for (const m of Object.getOwnPropertyNames(C.prototype)) {
      if (m === 'constructor' || m === '__nativeObj') continue;
      calls.push({ fn: C.prototype[m], where: name + '.' + m });
    }
    for (const m of Object.getOwnPropertyNames(C))
      if (typeof C[m] === 'function') calls.push({ fn: C[m], where: name + '::' + m });
    calls.push({ ctor: C, where: 'new ' + name });
  }
  calls.push({ fn: jsb.loadRemoteImg, where: 'jsb.loadRemoteImg' });
  assert(calls.length >= 30, 'the natives are there: ' + calls.length);

  let made = 0, failed = 0;
  for (let round = 0; round < 12; ++round) {
    for (const c of calls) {
      for (const self of [pick(instances()), {}, undefined, 3, cc.AssetsManager.prototype]) {
        const args = [];
        for (let i = Math.floor(random() * 4); i > 0; --i) args.push(value());
        try {
          if (c.ctor) new c.ctor(...args); else c.fn.apply(self, args);
          ++made;
        } catch (e) {
          ++failed;
          assert(e instanceof Error || typeof e === 'string' || typeof e === 'object', c.where + ' threw ' + typeof e);
        }
      }
    }
    await runFrames(2);
    // Some managers die (released by hostile code); fresh ones take their place.
    for (let i = 0; i < managers.length; ++i) {
      try { managers[i].getState(); } catch (e) { managers[i] = fresh(); }
    }
    victims = victims.filter((v) => { try { v.getState ? v.getState() : v.getVersion(); return true; } catch (e) { return false; } });
  }
  // Failing callbacks given to loadRemoteImg report their errors when their
  // downloads end, which a slow build reaches late: wait until a second
  // passes without a new report.
  for (let quiet = 0, waited = 0; quiet < 5 && waited < 100; ++waited) {
    await settle(0.2);
    quiet = __test.takeReportedErrors().length ? 0 : quiet + 1;
  }
  assert(made > 0 && failed > 0, 'some calls succeeded and some failed: ' + made + '/' + failed);
});
