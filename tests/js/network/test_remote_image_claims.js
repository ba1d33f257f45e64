// jsb.loadRemoteImg against servers that claim a size they never send: the
// memory an image takes follows the bytes that came, not the size its
// server claims. Twenty images whose size request claims 60 MiB each and
// whose download sends 1 KiB, holds the connection, then closes it, leave
// the resident memory where it was (the claims together pass the network's
// 1 GiB bound: none of them is refused for it), and each calls back with
// false once, its line saying how much of the claim never came.
require('network/net_util.js');

const CLAIM = 60 * 1024 * 1024;
const COUNT = 20;

runTest(async function () {
  __test.takeLog();
  const startKB = __test.rssKB();
  const calls = [];
  const urls = [];
  for (let i = 0; i < COUNT; i++) {
    const url = NET.http + '/claim?n=' + CLAIM + '&send=1024&after_ms=500&hold_ms=1500&i=' + i;
    urls.push(url);
    calls.push([]);
    jsb.loadRemoteImg(url, function () { calls[i].push(Array.prototype.slice.call(arguments)); });
  }
  let mostKB = 0;
  await waitFor(() => {
    mostKB = Math.max(mostKB, __test.rssKB() - startKB);
    return calls.every((c) => c.length > 0);
  }, 30, 'every image to fail');
  await settle(0.1);
  assert(mostKB < 100 * 1024, 'the claims took ' + Math.round(mostKB / 1024) + ' MiB of resident memory');
  const lines = __test.takeLog().filter((l) => l.indexOf('remote image') >= 0);
  assertEq(lines.length, COUNT, 'one line each: ' + JSON.stringify(lines));
  for (let i = 0; i < COUNT; i++) {
    assertEq(calls[i], [[false]], 'image ' + i + ' calls back once with false');
    const line = 'remote image "' + urls[i] + '" cannot be downloaded (its download failed: transfer closed with ' +
      (CLAIM - 1024) + ' bytes remaining to read)';
    assert(lines.indexOf(line) >= 0, 'image ' + i + ': ' + JSON.stringify(lines));
  }
});
