// Shared checks of the label, layer and menu tests (loaded with require).

// fn must throw exactly `message`; `logged` says whether the error pair
// ("jsb: ERROR: ..." then the message) went to the log first.
function expectError(fn, message, logged, what) {
  __test.takeLog();
  const err = assertThrows(fn, undefined, what || message);
  assertEq(err && err.message, message, (what || message) + ': message');
  const log = __test.takeLog().filter((l) => l.length > 0);
  if (logged) {
    assert(log.length >= 2 && /^jsb: ERROR: File .*: Line: \d+, Function: /.test(log[log.length - 2]),
           (what || message) + ': location line in ' + JSON.stringify(log));
    assertEq(log[log.length - 1], message, (what || message) + ': logged message');
  } else {
    assertEq(log.filter((l) => l.indexOf('jsb: ERROR') === 0).length, 0, (what || message) + ': nothing logged');
  }
}

// Rows of [what, fn, message, logged].
function runErrorTable(rows) {
  for (const [what, fn, message, logged] of rows) expectError(fn, message, logged, what);
}

function count(native, got, expected) {
  return native + ' : wrong number of arguments: ' + got + ', was expecting ' + expected;
}

function sizeOf(node) {
  const s = node.getContentSize();
  return [Math.round(s.width * 1000) / 1000, Math.round(s.height * 1000) / 1000];
}

const FNT = 'labels/fixtures/digits.fnt';
const MAP_IMAGE = 'labels/fixtures/digits.png';
const MAP_PLIST = 'labels/fixtures/digits_map.plist';
