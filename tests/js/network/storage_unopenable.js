// The store file cannot be opened (a directory stands in its place, see
// tests/network.cmake): every call is a catchable error naming the reason,
// and each is logged.
const ls = sys.localStorage;
__test.takeLog();
for (const [what, call] of [['setItem', () => ls.setItem('k', 'v')], ['getItem', () => ls.getItem('k')],
                            ['removeItem', () => ls.removeItem('k')]]) {
  let message = null;
  try { call(); } catch (e) { message = String(e.message); }
  assert(message !== null, what + ' throws');
  assert(/^localStorage: the store is not open \(open failed: cannot open .*jsb\.sqlite/.test(message),
         what + ': ' + message);
}
const lines = __test.takeLog();
assertEq(lines.filter((l) => l.indexOf('localStorage: the store is not open') === 0).length, 3, lines.join(' | '));
assert(lines.some((l) => l.indexOf('jsb: ERROR: File ') === 0 && l.indexOf('JSB_localStorageSetItem') > 0),
       'the location line: ' + lines.join(' | '));
// Argument checks come first, as before.
assertThrows(() => ls.getItem(), 'Invalid number of arguments');
