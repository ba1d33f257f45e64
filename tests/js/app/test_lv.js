// The `lv` object: directory chains and dictionary files, their argument
// errors and their log lines; `lv` is defined again after every VM reset.

function lastErrorLines() {
  return __test.takeLog().filter(l => l.indexOf('jsb: ERROR') === 0 || l.indexOf('Invalid') === 0 ||
                                      l.indexOf('js_lv_') === 0);
}

if (__test.phase === 0) {
  // --- the object and its functions
  assertEq(typeof lv, 'object');
  const d = Object.getOwnPropertyDescriptor(lv, '_createDirectory');
  assertEq([d.enumerable, d.writable, d.configurable], [true, false, false], '_createDirectory attributes');
  const w = Object.getOwnPropertyDescriptor(lv, '_writeToFile');
  assertEq([w.enumerable, w.writable, w.configurable], [true, false, false], '_writeToFile attributes');
  assertEq([lv._createDirectory.length, lv._writeToFile.length], [1, 2]);

  // A directory is there afterwards when a file can be written into it.
  const canWriteInto = dir => lv._writeToFile({probe: 1}, dir + '/probe.plist');

  // --- _createDirectory
  assertEq(canWriteInto('chain/a/b/c'), false, 'nothing there yet');
  assertEq(lv._createDirectory('chain/a/b/c'), true);
  assertEq(canWriteInto('chain/a/b/c'), true, 'every level was made');
  assertEq(lv._createDirectory('chain/a/b/c'), true, 'an existing directory');
  assertEq(lv._createDirectory('chain/a/b/c/'), true, 'a trailing separator');
  assertEq(lv._createDirectory('single'), true, 'one level');
  assertEq(canWriteInto('single'), true);
  assertEq(lv._createDirectory(5), true, 'a number names a directory');
  assertEq(canWriteInto('5'), true);
  assertEq(lv._createDirectory('back\\slash\\dirs'), true, 'backslashes separate levels');
  assertEq(canWriteInto('back/slash/dirs'), true);
  assertEq(lv._createDirectory('mixed/dir\\sub'), true);
  assertEq(canWriteInto('mixed/dir/sub'), true);
  __test.writeFile('plainfile', 'x');
  assertEq(lv._createDirectory('plainfile'), false, 'a file at the path is no directory');
  assertEq(lv._createDirectory('plainfile/x'), false, 'a level under a file cannot be made');
  assertEq(lv._createDirectory(''), false, 'an empty path names nothing');
  assertEq(__test.takeReportedErrors(), []);

  // Argument errors: the location line, the message, then the script error.
  __test.takeLog();
  assertThrows(() => lv._createDirectory(), 'Invalid number of arguments');
  let lines = lastErrorLines();
  assertEq(lines.length, 2, 'two log lines: ' + lines.join(' | '));
  assert(/^jsb: ERROR: File Classes\\jsb_lv_functions: Line: \d+, Function: JSB_lvCreateDirectory$/.test(lines[0]),
         lines[0]);
  assertEq(lines[1], 'Invalid number of arguments');
  assertThrows(() => lv._createDirectory('a', 'b'), 'Invalid number of arguments');
  assertThrows(() => lv._createDirectory({ toString() { throw new Error('no text'); } }), 'no text',
               'the conversion error is what the script sees');
  lines = lastErrorLines();
  assertEq(lines[lines.length - 1], 'js_lv_createDirectory : Error processing arguments');

  // --- _writeToFile
  assertThrows(() => lv._writeToFile({}), 'Invalid number of arguments');
  lines = lastErrorLines();
  assert(/Function: JSB_lvWriteToFile$/.test(lines[0]), lines[0]);
  assertThrows(() => lv._writeToFile({}, 'x', 'y'), 'Invalid number of arguments');
  assertThrows(() => lv._writeToFile(5, 'five.plist'), 'js_lv_writeToFile : Error processing arguments');
  assertThrows(() => lv._writeToFile({}, { toString() { throw new Error('bad path'); } }), 'bad path');
  __test.takeLog();

  assertEq(lv._writeToFile(null, 'empty.plist'), true);
  const empty = __test.readFile('empty.plist');
  assert(empty !== null && /<dict\s*\/>|<dict>\s*<\/dict>/.test(empty), 'an empty dictionary: ' + empty);
  assertEq(lv._writeToFile(undefined, 'empty2.plist'), true);

  assertEq(lv._writeToFile({name: 'Вурив', level: 3, list: [1, 'two'], nested: {ok: true}}, 'save.plist'), true);
  const text = __test.readFile('save.plist');
  assert(text.indexOf('<key>name</key>') >= 0 && text.indexOf('Вурив') >= 0, text);
  assert(text.indexOf('<key>nested</key>') >= 0 && text.indexOf('<key>ok</key>') >= 0, text);

  // The file system names files in UTF-8: a Cyrillic name is written as it is.
  assertEq(lv._createDirectory('сохранения'), true);
  assertEq(lv._writeToFile({a: 1}, 'сохранения/игрок.plist'), true);
  assert(__test.readFile('сохранения/игрок.plist') !== null, 'the file is found under its UTF-8 name');

  assertEq(lv._writeToFile({a: 1}, 'missing/dir/file.plist'), false, 'a refused write is false, no error');
  assertEq(__test.takeReportedErrors(), []);

  __restartVM();
} else {
  assertEq(typeof lv, 'object', 'lv is defined in the new VM');
  assertEq(lv._createDirectory('after/reset'), true);
  assertEq(lv._writeToFile({}, 'after/reset/x.plist'), true);
}
