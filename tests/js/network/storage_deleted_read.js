// Second run (see storage_deleted_write.js): every write made after the
// store was deleted is there.
const ls = sys.localStorage;
for (let i = 0; i < 100; i++) assertEq(ls.getItem('after' + i), 'kept ' + i + ' \uD800', 'after' + i);
assertEq(ls.getItem('before'), '');
