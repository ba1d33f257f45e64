// A restart ends the old game's XMLHttpRequest exchanges at once: their
// connections close (the peer sees every close) and nothing of them reaches
// either game.
require('network/net_util.js');

runTest(async function () {
  if (__test.phase === 1) {
    // The restart of the first launch ended its exchanges: their
    // connections closed, and nothing of them reached this game.
    const tag = __test.stash('restartTag');
    const s = await waitForHold(tag, (s) => s.stall === 0 && s.stream === 0, 5, 'the old game\'s exchanges to end');
    assertEq([s.stallClosed, s.streamClosed], [3, 1], 'every connection of the old game closed');
    assertEq(__test.takeReportedErrors(), []);
    return;
  }

  // --- a restart: three stalled exchanges and a stream end with the old game
  const tag = uniqueTag('restart');
  __test.stash('restartTag', tag);
  const kept = [];
  for (const kind of ['stall', 'stall', 'stall', 'stream']) {
    const x = new XMLHttpRequest();
    x.onreadystatechange = () => { __test.fail('an exchange of the old game called back'); };
    x.open('GET', NET.hold + '/' + kind + '/' + tag);
    x.send();
    kept.push(x);
  }
  await waitForHold(tag, (s) => s.stall === 3 && s.stream === 1, 10, 'the exchanges under way');
  assertEq(__test.takeReportedErrors(), []);
  __restartVM();
});
