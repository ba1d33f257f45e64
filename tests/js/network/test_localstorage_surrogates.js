// sys.localStorage keeps every string as it was written: lone surrogates
// round-trip, keys that differ only in them stay apart, and text that is
// plain UTF-8 is stored as the same bytes as before.
const ls = sys.localStorage;

// [what, key, value]
const rows = [
  ['a lone lead surrogate inside', 'lone-lead', 'a\uD800b'],
  ['a lone trail surrogate inside', 'lone-trail', 'a\uDC00b'],
  ['both alone and reversed', 'reversed', '\uDC00\uD800'],
  ['alone at the ends', 'ends', '\uDBFFmiddle\uDC01'],
  ['the finding\'s value', 'finding', 'a\uD800b\uDC00c'],
  ['a pair (a character outside the first plane)', 'pair', 'x\uD83D\uDE00y'],
  ['a pair next to a lone one', 'pair+lone', '\uD83D\uDE00\uD83D'],
  ['a NUL and latin-1', 'nul', 'a\u0000b\u00e9\u00ff'],
  ['U+FFFD itself', 'fffd', '\uFFFD'],
  ['the highest code points', 'high', '\uFFFF\uDBFF\uDFFF'],
  ['a lone surrogate in the key', 'key\uDFFF', 'value of a key with a lone trail'],
];
for (const [what, key, value] of rows) ls.setItem(key, value);
for (const [what, key, value] of rows) assertEq(ls.getItem(key), value, what);

// Keys that differ only in a lone surrogate are two keys.
const keys = ['k\uDBFF', 'k\uDBFE', 'k\uDC00', 'k\uFFFD', 'k'];
keys.forEach((k, i) => ls.setItem(k, 'v' + i));
keys.forEach((k, i) => assertEq(ls.getItem(k), 'v' + i, 'key ' + escape(k)));
ls.removeItem('k\uDBFE');
assertEq([ls.getItem('k\uDBFF'), ls.getItem('k\uDBFE'), ls.getItem('k\uFFFD')], ['v0', '', 'v3'],
         'removing one leaves the others');

// Long strings of every kind survive whole.
let long = '';
for (let i = 0; i < 70000; i++) long += String.fromCharCode((i * 7919) % 65536);
ls.setItem('all code units', long);
assert(ls.getItem('all code units') === long, 'every code unit comes back');

// Hostile conversions that touch the store while the key is converted.
ls.setItem('hostile', 'before');
const key = { toString() { ls.setItem('hostile', '\uD800 from toString'); ls.removeItem('k'); return 'hostile'; } };
ls.setItem(key, { toString() { return 'after \uDC00'; } });
assertEq(ls.getItem('hostile'), 'after \uDC00', 'the set made inside the conversion is replaced');
