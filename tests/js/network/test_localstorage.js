// sys.localStorage over the engine's SQLite store: conversions, messages,
// byte-exact values and persistence across a VM reset.
const ls = sys.localStorage;

if (__test.phase === 0) {
  // The objects and their functions.
  assertEq(typeof sys, 'object');
  assertEq(Object.getPrototypeOf(sys), Object.prototype);
  for (const [name, len] of [['getItem', 1], ['removeItem', 1], ['setItem', 2]]) {
    const d = Object.getOwnPropertyDescriptor(ls, name);
    assert(d && typeof d.value === 'function', name + ' is a function');
    assert(d.enumerable && !d.writable && !d.configurable, name + ' is enumerable, read-only, permanent');
    assertEq(d.value.length, len, name + '.length');
  }

  // Set, get, replace, remove; results.
  assertEq(ls.setItem('score', 'one'), undefined);
  assertEq(ls.getItem('score'), 'one');
  ls.setItem('score', 'two');
  assertEq(ls.getItem('score'), 'two');
  assertEq(ls.removeItem('score'), undefined);
  assertEq(ls.getItem('score'), '', 'a missing key reads as the empty string');
  assertEq(ls.getItem('never-set'), '');
  assertEq(ls.removeItem('never-set'), undefined);

  // Every value goes through its string form.
  ls.setItem('n', 5);
  assertEq(ls.getItem('n'), '5');
  assertEq(typeof ls.getItem('n'), 'string');
  ls.setItem(null, 'by null');
  assertEq(ls.getItem('null'), 'by null', 'null looks up the key "null"');
  ls.setItem(7, undefined);
  assertEq(ls.getItem(7), 'undefined');
  ls.setItem('obj', { toString() { return 'custom'; } });
  assertEq(ls.getItem('obj'), 'custom');
  ls.setItem('arr', [1, 2, 3]);
  assertEq(ls.getItem('arr'), '1,2,3');
  ls.setItem('bool', false);
  assertEq(ls.getItem('bool'), 'false');

  // Texts that must come back exactly.
  const texts = [
    'it\'s "quoted"',
    '\'); DROP TABLE data; --',
    'x\' OR \'1\'=\'1',
    'Robert\'); DELETE FROM data WHERE (\'1\'=\'1',
    'h\u00e9llo \u2713 \u4e2d\u6587 \ud83d\ude00',
    'nul\u0000inside',
    'line\nbreak\r\n\ttab',
    '%s %d %n',
    'x'.repeat(200000),
    '',
  ];
  for (const t of texts) {
    ls.setItem(t, t);
    assertEq(ls.getItem(t), t, 'round trip of ' + JSON.stringify(t.slice(0, 40)));
  }
  assertEq(ls.getItem('it\'s "quoted"'), 'it\'s "quoted"', 'the SQL-looking texts changed nothing else');

  // Wrong counts and conversions that throw.
  __test.takeLog();
  for (const [fn, args] of [[ls.getItem, []], [ls.getItem, ['a', 'b']], [ls.removeItem, []],
                            [ls.removeItem, ['a', 'b']], [ls.setItem, ['a']], [ls.setItem, ['a', 'b', 'c']]]) {
    assertThrows(() => fn.apply(ls, args), 'Invalid number of arguments');
  }
  const log = __test.takeLog();
  assert(log.some((l) => l.indexOf('jsb: ERROR: File ') === 0 && l.indexOf('Function: JSB_localStorage') > 0),
         'failures write the location line: ' + log.join(' | '));
  assert(log.indexOf('Invalid number of arguments') >= 0, 'and the message line');

  const bad = { toString() { throw new Error('no string form'); } };
  assertThrows(() => ls.getItem(bad), 'no string form', 'the conversion error stays the pending one');
  assertThrows(() => ls.setItem(bad, 'v'), 'no string form');
  assertThrows(() => ls.removeItem(bad), 'no string form');
  assertThrows(() => ls.getItem(Symbol('s')), /symbol/i);
  // setItem converts both before acting on either failure.
  let converted = false;
  assertThrows(() => ls.setItem(bad, { toString() { converted = true; return 'v'; } }), 'no string form');
  assert(converted, 'the value was converted although the key failed');
  assertEq(ls.getItem('v'), '', 'nothing stored');

  // Kept across a VM reset.
  ls.setItem('kept', 'across \u2713 reset');
  ls.setItem('gone', 'x');
  ls.removeItem('gone');
  __restartVM();
} else {
  assertEq(ls.getItem('kept'), 'across \u2713 reset', 'the store reopened on the same file');
  assertEq(ls.getItem('gone'), '');
  assertEq(ls.getItem('n'), '5');
  ls.removeItem('kept');
}
