// Resets of the VM: the queue runs again from the host's own natives, nothing
// from before the reset survives, and 100 resets leave no growth.
const RESETS = 100;
const phase = __test.phase;

function snapshot() {
  return { roots: __test.rootCount(), pairs: __test.pairCount(), classes: __test.typeRecordCount(),
           queue: __test.registrationCount() };
}

if (phase === 0) {
  this.leftover = { here: true };
  require(__test.env('LV_TEST_SOURCE_DIR') + '/js/host/fixtures/noop.js');
  assert(__test.compiledScriptCount() >= 1);
  __restartVM();
  assertEq(typeof leftover, 'object', 'the script goes on after asking for a restart');
  __test.stash('start', JSON.stringify(snapshot()));
} else {
  assertEq(typeof this.leftover, 'undefined', 'a new global object');
  assertEq(typeof cc, 'object', 'the host natives ran first again');
  assertEq(__test.compiledScriptCount(), 1, 'only this file is compiled in the new VM');
  if (phase === 1) __test.stash('first', JSON.stringify(snapshot()));
  if (phase === 10) __test.stash('rss10', String(__test.rssKB()));
  if (phase < RESETS) {
    __restartVM();
  } else {
    const first = JSON.parse(__test.stash('first'));
    const now = snapshot();
    assertEq(now, first, 'no growth after ' + RESETS + ' resets');
    // A leaked VM costs megabytes; ninety resets must not add up to that.
    const grownKB = __test.rssKB() - Number(__test.stash('rss10'));
    assert(grownKB < 16 * 1024, 'memory settles: grew ' + grownKB + ' KB over 90 resets');
  }
}
