// First run: the store is deleted under the game; the writes after it must
// be in the file the next start reads (storage_deleted_read.js).
const ls = sys.localStorage;
const fu = cc.FileUtils.getInstance();
ls.setItem('before', 'lost with the deleted file');
fu.removeFile(fu.getWritablePath() + 'jsb.sqlite');
for (let i = 0; i < 100; i++) ls.setItem('after' + i, 'kept ' + i + ' \uD800');
assertEq(ls.getItem('after99'), 'kept 99 \uD800');
