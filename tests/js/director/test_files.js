// File utilities on the real file system, all inside this test's scratch
// directory: text, bytes and property-list round trips, directories, renames,
// sizes, search-path and resolution-order lookup with its cache, the lookup
// dictionary, and the refusals (embedded NULs, getValueMapFromData sizes).
const fu = cc.FileUtils.getInstance();
assert(fu === cc.FileUtils.getInstance(), 'one file-utilities script object');
assertThrows(() => cc.FileUtils.getInstance(1), 'js_cocos2dx_FileUtils_getInstance : wrong number of arguments');

const w = fu.getWritablePath();
assert(w.endsWith('/writable/') && fu.isAbsolutePath(w), 'the scratch writable directory: ' + w);
assert(fu.isDirectoryExist(w));
const root = w.slice(0, -'writable/'.length);  // the scratch directory the runner entered

// --- directories
const base = w + 'files/';
assertEq(fu.isDirectoryExist(base), false);
assertEq(fu.createDirectory(base + 'a/b/c'), true, 'missing parents are made');
assertEq([fu.isDirectoryExist(base + 'a'), fu.isDirectoryExist(base + 'a/b/c')], [true, true]);
assertEq(fu.createDirectory(base + 'a/b/c'), true, 'an existing directory is fine');
assertEq(fu.isFileExist(base + 'a'), false, 'a directory is not a file');

// --- plists: value maps and vectors
const map = { a: 1, b: ['x', true, 2.5], nested: { deep: 'yes', list: [] }, esc: '<&>' };
assertEq(fu.writeToFile(map, base + 'm.plist'), true);
assertEq(fu.getValueMapFromFile(base + 'm.plist'), map, 'a map comes back as written');
assertEq(fu.writeToFile(null, base + 'empty.plist'), true);
assertEq(fu.getValueMapFromFile(base + 'empty.plist'), {});
assertEq(fu.writeToFile({ k: 1 }, base + 'no/such/dir/x.plist'), false, 'no directory, no file');
__test.writeFile(base + 'v.plist', '<?xml version="1.0"?><plist version="1.0"><array><string>one</string>' +
                 '<integer>2</integer><dict><key>k</key><false/></dict></array></plist>');
assertEq(fu.getValueVectorFromFile(base + 'v.plist'), ['one', 2, { k: false }]);
assertEq(fu.getValueVectorFromFile(base + 'm.plist'), [], 'a map is not a vector');
assertEq(fu.getValueMapFromFile(base + 'v.plist'), {}, 'a vector is not a map');
assertEq(fu.getValueMapFromFile(base + 'missing.plist'), {});

// From text in memory: the size is the count of UTF-8 bytes read, never more
// than the text has.
const text = fu.getStringFromFile(base + 'm.plist');
assert(text.indexOf('<key>nested</key>') > 0);
assertEq(fu.getValueMapFromData(text, text.length), map);
assertEq(fu.getValueMapFromData(text, 0), {});
assertEq(fu.getValueMapFromData(text, 20), {}, 'a cut text is no plist');
const utf = '<plist><dict><key>é</key><string>ü</string></dict></plist>';
assertEq(fu.getValueMapFromData(utf, utf.length + 2), { 'é': 'ü' }, 'two characters of two bytes each');
[[text, text.length + 1], [utf, utf.length + 3], [text, -1], [text, 'abc'], [text, NaN], ['', 1]].forEach(([t, n]) => {
  assertThrows(() => fu.getValueMapFromData(t, n), 'js_cocos2dx_FileUtils_getValueMapFromData : Error processing arguments',
               'size ' + n);
});
assertThrows(() => fu.getValueMapFromData(text),
             'js_cocos2dx_FileUtils_getValueMapFromData : wrong number of arguments: 1, was expecting 2');

// --- strings, bytes, sizes
__test.writeFile(base + 'a/t.txt', 'hello\nworld');
assertEq(fu.getStringFromFile(base + 'a/t.txt'), 'hello\nworld');
assertEq(fu.getFileSize(base + 'a/t.txt'), 11);
assertEq(Array.from(fu.getDataFromFile(base + 'a/t.txt').slice(0, 5)), [104, 101, 108, 108, 111]);
__test.writeFile(base + 'a/zero.bin', '');
assertEq(fu.getFileSize(base + 'a/zero.bin'), 0);
assertEq(fu.getFileSize(base + 'a/none'), -1);
assertEq(fu.getStringFromFile(base + 'a/none'), '');
assertEq(fu.isFileExist(base + 'a/t.txt'), true);

// --- rename and remove
assertEq(fu.renameFile(base + 'a', 't.txt', 'u.txt'), true);
assertEq([fu.isFileExist(base + 'a/t.txt'), fu.getStringFromFile(base + 'a/u.txt')], [false, 'hello\nworld']);
assertEq(fu.renameFile(base + 'a/', 't.txt', 'v.txt'), false, 'nothing to rename');
assertEq(fu.removeFile(base + 'a/u.txt'), true);
assertEq(fu.removeFile(base + 'a/u.txt'), false);
__test.writeFile(base + 'a/b/c/deep.txt', 'x');
assertEq(fu.removeDirectory(base + 'a/'), true, 'a directory goes with what it holds');
assertEq([fu.isDirectoryExist(base + 'a'), fu.isFileExist(base + 'a/b/c/deep.txt')], [false, false]);
assertEq(fu.removeDirectory(base + 'a/'), false);

// A path with an embedded NUL would name another file (the text conversion
// ends at it): the natives that write, create, rename or remove refuse it.
__test.writeFile(base + 'keep', 'kept');
[
  ['removeFile', () => fu.removeFile(base + 'keep\u0000.bak')],
  ['removeFile', () => fu.removeFile({ toString() { return base + 'keep\u0000'; } })],
  ['writeToFile', () => fu.writeToFile({ a: 1 }, base + 'keep\u0000.plist')],
  ['renameFile', () => fu.renameFile(base, 'keep\u0000x', 'other')],
  ['renameFile', () => fu.renameFile(base, 'keep', 'other\u0000')],
  ['renameFile', () => fu.renameFile(base + '\u0000', 'keep', 'other')],
  ['createDirectory', () => fu.createDirectory(base + 'dir\u0000x')],
  ['removeDirectory', () => fu.removeDirectory(base + '\u0000')],
].forEach(([name, fn]) => assertThrows(fn, 'js_cocos2dx_FileUtils_' + name + ' : Error processing arguments'));
assertEq(fu.getStringFromFile(base + 'keep'), 'kept', 'the file a cut path names is untouched');
assertEq(fu.isDirectoryExist(base + 'dir'), false);
assertEq(fu.isDirectoryExist(base), true);
// Reading natives take the text up to the NUL, as every text conversion does.
assertEq(fu.isFileExist(base + 'keep\u0000x'), true);

// A number is a file name: 12 is the file "12" (relative to the working directory).
__test.writeFile(root + '12', 'twelve');
assertEq(fu.isFileExist(12), true);
assertEq(fu.getStringFromFile(12), 'twelve');

// --- search paths: order, resolution directories, the full-path cache
const saved = fu.getSearchPaths();
const savedOrder = fu.getSearchResolutionsOrder();
const res = base + 'res/';
for (const [file, body] of [['p1/x.txt', 'p1'], ['p2/x.txt', 'p2'], ['p2/y.txt', 'p2 y'], ['p2/hd/y.txt', 'p2 hd y'],
                            ['p1/sd/z.txt', 'p1 sd z'], ['p2/hd/z.txt', 'p2 hd z']])
  __test.writeFile(res + file, body);
fu.setSearchPaths([res + 'p1', res + 'p2/']);
fu.setSearchResolutionsOrder([]);
assertEq(fu.getStringFromFile('x.txt'), 'p1', 'the first search path wins');
assertEq(fu.fullPathForFilename('y.txt'), res + 'p2/y.txt');
fu.addSearchPath(res + 'p2', true);
assertEq(fu.getSearchPaths()[0], res + 'p2/', 'added in front');
assertEq(fu.getStringFromFile('x.txt'), 'p2', 'the front path now wins');
fu.addSearchPath(res + 'p1', 1);
assertEq(fu.getStringFromFile('x.txt'), 'p1', 'a truthy flag puts it in front');
fu.addSearchPath(res + 'p2');
assertEq(fu.getStringFromFile('x.txt'), 'p1', 'a path already there stays where it is');

// Resolution directories, tried in order within each search path.
fu.setSearchResolutionsOrder(['hd']);
assertEq(fu.getStringFromFile('y.txt'), 'p2 hd y', 'the resolution directory before the plain one');
assertEq(fu.getStringFromFile('z.txt'), 'p2 hd z');
fu.addSearchResolutionsOrder('sd', true);
assertEq(fu.getSearchResolutionsOrder()[0], 'sd/');
assertEq(fu.getStringFromFile('z.txt'), 'p1 sd z', 'search paths first, then resolutions');
fu.addSearchResolutionsOrder('hd');
fu.setSearchResolutionsOrder([]);

// The cache keeps a found path until it is purged.
assertEq(fu.fullPathForFilename('x.txt'), res + 'p1/x.txt');
fu.removeFile(res + 'p1/x.txt');
assertEq(fu.fullPathForFilename('x.txt'), res + 'p1/x.txt', 'cached');
fu.purgeCachedEntries();
assertEq(fu.fullPathForFilename('x.txt'), res + 'p2/x.txt', 'looked up again');
assertEq(fu.fullPathForFilename('nowhere.txt'), '');
assertEq(fu.isFileExist('y.txt'), true);
assertEq(fu.isDirectoryExist('hd'), true, 'directories are looked up in the search paths');

// The lookup dictionary maps names to the names looked up.
fu.writeToFile({ metadata: { version: 1 }, filenames: { 'alias.txt': 'y.txt' } }, base + 'lookup.plist');
fu.loadFilenameLookup(base + 'lookup.plist');
assertEq(fu.getStringFromFile('alias.txt'), 'p2 y');
fu.writeToFile({ filenames: {} }, base + 'lookup.plist');
fu.loadFilenameLookup(base + 'lookup.plist');
assertEq(fu.fullPathForFilename('alias.txt'), '');

// Relative files and absolute paths.
assertEq(fu.fullPathFromRelativeFile('b.png', '/img/a.png'), '/img/b.png');
assertEq(fu.fullPathFromRelativeFile('/abs/b.png', '/img/a.png'), '/abs/b.png');
assertEq([fu.isAbsolutePath('/x'), fu.isAbsolutePath('x/y'), fu.isAbsolutePath('')], [true, false, false]);

// The resource root is searched after the search paths.
__test.writeFile(res + 'root/r.txt', 'root');
fu.setDefaultResourceRootPath(res + 'root');
fu.purgeCachedEntries();
assertEq(fu.getStringFromFile('r.txt'), 'root');
fu.setDefaultResourceRootPath(root);
fu.setSearchPaths(saved);
fu.setSearchResolutionsOrder(savedOrder);

// Writable path and the popup flag.
fu.setWritablePath(base + 'other');
assertEq(fu.getWritablePath(), base + 'other/', 'made on demand, with a slash');
assert(fu.isDirectoryExist(base + 'other'));
fu.setWritablePath(w);
assertEq(fu.isPopupNotify(), true);
fu.setPopupNotify(0);
assertEq(fu.isPopupNotify(), false);
fu.setPopupNotify(true);

// --- errors
[
  [() => fu.addSearchPath(), 'js_cocos2dx_FileUtils_addSearchPath : wrong number of arguments: 0, was expecting 1'],
  [() => fu.addSearchPath('a', true, 3), 'js_cocos2dx_FileUtils_addSearchPath : wrong number of arguments: 3, was expecting 1'],
  [() => fu.addSearchResolutionsOrder(), 'js_cocos2dx_FileUtils_addSearchResolutionsOrder : wrong number of arguments: 0, was expecting 1'],
  [() => fu.renameFile(base, 'a'), 'js_cocos2dx_FileUtils_renameFile : wrong number of arguments: 2, was expecting 3'],
  [() => fu.writeToFile(5, base + 'x'), 'js_cocos2dx_FileUtils_writeToFile : Error processing arguments'],
  [() => fu.isFileExist({ toString() { throw new Error('no name'); } }), 'no name'],
  [() => cc.FileUtils.setDelegate(5), 'js_cocos2dx_FileUtils_setDelegate : Error processing arguments'],
  [() => cc.FileUtils.setDelegate({}), 'Invalid Native Object'],
  [() => cc.FileUtils.setDelegate(), 'js_cocos2dx_FileUtils_setDelegate : wrong number of arguments'],
  [() => cc.FileUtils.prototype.isFileExist.call({}, 'x'), 'js_cocos2dx_FileUtils_isFileExist : Invalid Native Object'],
  [() => cc.FileUtils.prototype.removeFile.call(new cc.Node(), w), 'js_cocos2dx_FileUtils_removeFile : Invalid Native Object'],
].forEach(([fn, message]) => assertThrows(fn, message));
assert(fu.isDirectoryExist(w), 'no failed call removed anything');
cc.FileUtils.setDelegate(fu);
assert(cc.FileUtils.getInstance() === fu, 'the same object as delegate changes nothing');
assertEq(Object.keys(cc.FileUtils.prototype).indexOf('getSearchPaths'), -1, 'the hand-written search-path natives');
