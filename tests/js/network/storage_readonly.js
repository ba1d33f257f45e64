// The second run of storage_readonly.sh: the store's directory cannot be
// written. The store opens read-only (and says so), what was saved reads
// back, and every write is a catchable error naming the reason.
const ls = sys.localStorage;
assertEq(ls.getItem('shared'), 'seed \u2713', 'the saved value reads back');
assertEq(ls.getItem('never set'), '', 'an absent key reads as usual');
assert(__test.takeLog().some((l) => /^localStorage: .*jsb\.sqlite cannot be written; opened read-only$/.test(l)),
       'the read-only open is logged');
for (const [what, call] of [['setItem', () => ls.setItem('k', 'v')], ['removeItem', () => ls.removeItem('shared')],
                            ['setItem over a saved key', () => ls.setItem('shared', 'changed')]]) {
  let message = null;
  try { call(); } catch (e) { message = String(e.message); }
  assert(message !== null && /^localStorage: \w+ failed: .*read/i.test(message), what + ': ' + message);
}
assertEq(ls.getItem('shared'), 'seed \u2713', 'nothing changed');
__test.takeLog();
