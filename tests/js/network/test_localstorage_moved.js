// A store deleted or moved while the game runs: the next call opens a new
// store at the path (logged once), and writes land there; a store whose
// folder is gone cannot be opened again, and a write then throws instead of
// vanishing.
const ls = sys.localStorage;
const fu = cc.FileUtils.getInstance();
const writable = fu.getWritablePath();
const store = writable + 'jsb.sqlite';
const reopened = (log) => log.filter((l) => /^localStorage: .*jsb\.sqlite was deleted or moved while the game ran; a new store is opened there$/.test(l)).length;

// [what, how the store goes away]
const rows = [
  ['deleted', () => fu.removeFile(store)],
  ['moved', () => fu.renameFile(writable, 'jsb.sqlite', 'jsb.moved')],
  ['replaced by another file', () => { fu.removeFile(store); __test.writeFile(store, ''); }],
];
for (const [what, goAway] of rows) {
  ls.setItem('old', 'saved before');
  assertEq(ls.getItem('old'), 'saved before');
  __test.takeLog();
  goAway();
  ls.setItem('new', what);
  assertEq(reopened(__test.takeLog()), 1, what + ': one line');
  assertEq([ls.getItem('old'), ls.getItem('new')], ['', what], what + ': the new store holds the new write');
  assert(fu.isFileExist(store), what + ': the new store is a file at the path');
  ls.setItem('more', 'x');
  assertEq(reopened(__test.takeLog()), 0, what + ': the new store is used from then on');
}

// The folder itself goes: writes throw with the reason; once the folder is
// back, the store is opened again.
fu.removeDirectory(writable);
assert(!fu.isDirectoryExist(writable), 'the writable folder is gone');
assertThrows(() => ls.setItem('lost', 'x'), /localStorage: .*deleted or moved/);
assertThrows(() => ls.setItem('lost', 'x'), /localStorage: /);
assertThrows(() => ls.getItem('lost'), /localStorage: /);
fu.createDirectory(writable);
ls.setItem('back', 'yes');
assertEq(ls.getItem('back'), 'yes', 'the store works again once its folder is back');
__test.takeLog();
