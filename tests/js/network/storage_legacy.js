// Reads a store an earlier version wrote (made by storage_legacy.sh).
const ls = sys.localStorage;
// [key, value]
const rows = [['plain', 'score 12'], ['\u00e9\u2713', '\uD83D\uDE00 \uFFFD'], ['k\uFFFD', 'a\uFFFDb\uFFFDc'],
              ['nul', 'a\u0000b'], ['empty', '']];
for (const [key, value] of rows) assertEq(ls.getItem(key), value, 'the stored ' + JSON.stringify(key));
// A key with a lone surrogate is another key than its old U+FFFD form.
ls.setItem('k\uDBFF', 'new');
assertEq([ls.getItem('k\uDBFF'), ls.getItem('k\uFFFD')], ['new', 'a\uFFFDb\uFFFDc']);
