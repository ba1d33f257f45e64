// Shared checks of the conversion tests (loaded with require).
// Every probe returns { ok, value, error, log, pendingOnSuccess }.

function convShow(v) {
  try {
    return JSON.stringify(v, function (k, x) {
      if (typeof x === 'number' && !isFinite(x)) return String(x);
      if (x === undefined) return '<undefined>';
      if (typeof x === 'symbol') return String(x);
      return x;
    });
  } catch (e) {
    return '<value>';
  }
}

// The probe result must be a success with the value expected.
function expectOk(r, expected, what) {
  if (r.pendingOnSuccess) assert(false, what + ': succeeded with an exception pending');
  assertEq(r.ok, true, what + ' should convert (error ' + convShow(r.error) + ')');
  if (arguments.length >= 2 && expected !== undefined) {
    assertEq(r.value, expected, what + ' value ' + convShow(r.value) + ' vs ' + convShow(expected));
  }
  return r.value;
}

// The probe result must be a failure reporting `error` (null: nothing reported).
function expectFail(r, error, what) {
  assertEq(r.ok, false, what + ' should fail (value ' + convShow(r.value) + ')');
  assertEq(r.error, error, what + ' error');
  return r;
}

// The two log lines of a conversion that reports: location, then message.
function expectReportLog(r, fn, message, what) {
  assertEq(r.log.length, 2, what + ' log ' + convShow(r.log));
  assert(new RegExp('^jsb: ERROR: File manual\\\\js_manual_conversions: Line: \\d+, Function: ' + fn + '$')
             .test(r.log[0]), what + ' location line ' + convShow(r.log[0]));
  assertEq(r.log[1], message, what + ' message line');
}

function runTable(rows, probe) {
  rows.forEach(function (row, i) {
    var what = (row.what || ('row ' + i)) + ' ' + convShow(row.input);
    var r = probe(row.input);
    if ('fail' in row) expectFail(r, row.fail, what);
    else expectOk(r, row.out, what);
    if (!('fail' in row) || row.fail === null) assertEq(r.log, [], what + ' logs nothing');
  });
}
