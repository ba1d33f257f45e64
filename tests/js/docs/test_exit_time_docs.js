// The guide and the README give the exit handlers the same time, counted
// from the same moment: each says how many seconds the script that runs
// after a quit gets in all, and that they count from its start, not from
// the signal or the closed window (tests/js/app/hung/run_hung_teardown_test.sh
// holds the program to it).
const SRC = __test.env('LV_TEST_SOURCE_DIR');
const flat = (file) => (__test.readFile(SRC + '/../' + file) || '').replace(/\s+/g, ' ');
const readme = flat('README.md'), guide = flat('docs/guide.md');
assert(readme && guide, 'the README and the guide are read');

// [document, its text, the pattern of its sentence on the exit handlers' time]
const said = [
  ['README.md', readme, /\(the exit handlers of the teardown\) gets ([0-9.]+ s) in all, counted from when the first of it starts, not from the signal/],
  ['docs/guide.md', guide, /The exit handlers that run as the game ends \(`onExit`\) get ([0-9.]+ s) in all, counted from when the first of them starts, not from the signal or the closed window/],
];
const times = said.map(([file, text, pattern]) => {
  const m = pattern.exec(text);
  assert(m, file + ' says how long the exit handlers get, and from when');
  return m[1];
});
assertEq(times[1], times[0], 'the guide gives the exit handlers the README\'s time');
// Neither says otherwise anywhere else.
for (const [file, text] of said) {
  assert(!/half a second after the signal/.test(text), file + ' still gives the old half second');
}
