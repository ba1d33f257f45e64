// What the API reference says a script passes holds at run time: every
// script name its table of enumerations gives exists, read-only, with the
// value listed beside it (the values themselves are checked against the
// engine's headers by the unit test DocsEnumerations); the names replace the
// numbers in the calls that take them; ccui.ScrollView.create gives what the
// reference says; and ccui.Button.create's forms, the one-image form
// included, all make buttons of the size their images give.
const DIR = __test.env('LV_TEST_SOURCE_DIR') + '/../docs/api/';
cc.FileUtils.getInstance().addSearchPath(__test.env('LV_TEST_SOURCE_DIR') + '/js/docs/fixtures');
const readme = __test.readFile(DIR + 'README.md');
const ccuiPage = __test.readFile(DIR + 'ccui.md');
assert(readme && ccuiPage, 'the reference is read');

function resolve(name) {
  let v = globalThis;
  for (const part of name.split('.')) v = v === undefined || v === null ? undefined : v[part];
  return v;
}

// The rows of the reference's "Enumerations" table: [engine name, [value, names, script names]...].
const table = readme.split(/^## Enumerations$/m)[1];
assert(table, 'the reference has a table of enumerations');
const rows = [...table.split(/^## /m)[0].matchAll(/^\| `([\w:]+)` \| (.*) \|$/gm)].map((m) => [m[1],
  m[2].split(/, (?=-?\d)/).map((entry) => {
    const e = /^(-?\d+) ([\w ]+?)(?: \((.*)\))?$/.exec(entry);
    assert(e, m[1] + ': an entry "' + entry + '"');
    return [Number(e[1]), e[2].split(' or '), e[3] ? [...e[3].matchAll(/`([\w.]+)`/g)].map((x) => x[1]) : []];
  })]);
assert(rows.length >= 10, 'the table lists the enumerations the forms name: ' + rows.length);

// Every script name it gives, with its value.
const named = [];
for (const [enumeration, entries] of rows)
  for (const [value, , scripts] of entries) for (const s of scripts) named.push([s, value, enumeration]);

// The names a game developer reaches for first are among them.
const WANTED = [
  ['ccui.Layout.BG_COLOR_NONE', 'ui::Layout::BackGroundColorType'],
  ['ccui.Layout.BG_COLOR_SOLID', 'ui::Layout::BackGroundColorType'],
  ['ccui.Layout.BG_COLOR_GRADIENT', 'ui::Layout::BackGroundColorType'],
  ['ccui.ScrollView.DIR_NONE', 'ui::ScrollView::Direction'],
  ['ccui.ScrollView.DIR_VERTICAL', 'ui::ScrollView::Direction'],
  ['ccui.ScrollView.DIR_HORIZONTAL', 'ui::ScrollView::Direction'],
  ['ccui.ScrollView.DIR_BOTH', 'ui::ScrollView::Direction'],
  ['ccui.Widget.TOUCH_BEGAN', 'ui::TouchEventType'],
  ['ccui.Widget.TOUCH_MOVED', 'ui::TouchEventType'],
  ['ccui.Widget.TOUCH_ENDED', 'ui::TouchEventType'],
  ['ccui.Widget.TOUCH_CANCELED', 'ui::TouchEventType'],
  ['cc.SCROLLVIEW_DIRECTION_NONE', 'extension::ScrollView::Direction'],
  ['cc.SCROLLVIEW_DIRECTION_HORIZONTAL', 'extension::ScrollView::Direction'],
  ['cc.SCROLLVIEW_DIRECTION_VERTICAL', 'extension::ScrollView::Direction'],
  ['cc.SCROLLVIEW_DIRECTION_BOTH', 'extension::ScrollView::Direction'],
  ['cc.TABLEVIEW_FILL_TOPDOWN', 'extension::TableView::VerticalFillOrder'],
  ['cc.TABLEVIEW_FILL_BOTTOMUP', 'extension::TableView::VerticalFillOrder'],
];
for (const [name, enumeration] of WANTED)
  assert(named.some(([s, , e]) => s === name && e === enumeration), 'the reference lists ' + name + ' under ' + enumeration);

for (const [name, value] of named) {
  const at = name.lastIndexOf('.');
  const owner = resolve(name.slice(0, at)), key = name.slice(at + 1);
  assertEq(owner[key], value, name);
  const d = Object.getOwnPropertyDescriptor(owner, key);
  assertEq([d.writable, d.configurable], [false, false], name + ' is read-only');
  assertThrows(() => { 'use strict'; owner[key] = value + 1; }, /read-only/, name + ' cannot be set');
  assertEq(owner[key], value, name + ' kept');
}

// The names stand for the numbers in the calls that take them.
{
  const layout = ccui.Layout.create();
  layout.setBackGroundColorType(ccui.Layout.BG_COLOR_GRADIENT);
  assertEq(layout.getBackGroundColorType(), ccui.Layout.BG_COLOR_GRADIENT);
  layout.setBackGroundColorType(ccui.Layout.BG_COLOR_SOLID);
  assertEq(layout.getBackGroundColorType(), ccui.Layout.BG_COLOR_SOLID);
  const list = ccui.ListView.create();
  list.setDirection(ccui.ScrollView.DIR_HORIZONTAL);
  assertEq(list.getDirection(), ccui.ScrollView.DIR_HORIZONTAL);
  // The extension's scroll view numbers its directions apart.
  const view = cc.ScrollView.create();
  view.setDirection(cc.SCROLLVIEW_DIRECTION_HORIZONTAL);
  assertEq(view.getDirection(), cc.SCROLLVIEW_DIRECTION_HORIZONTAL);
  assert(cc.SCROLLVIEW_DIRECTION_HORIZONTAL !== ccui.ScrollView.DIR_HORIZONTAL, 'the two directions number apart');
  // A widget's touch types as its listener gets them.
  const DELIVERED = [['TOUCH_BEGAN', 0], ['TOUCH_MOVED', 1], ['TOUCH_ENDED', 2], ['TOUCH_CANCELED', 3]];
  for (const [k, v] of DELIVERED) assertEq(ccui.Widget[k], v, 'ccui.Widget.' + k);
}

// ccui.ScrollView.create gives a ccui.ScrollView, as its form says.
{
  const line = ccuiPage.split('\n').find((l) => l.startsWith('  - `create`') &&
    ccuiPage.lastIndexOf('### ', ccuiPage.indexOf(l)) === ccuiPage.indexOf('### ccui.ScrollView\n'));
  assert(line, 'ccui.ScrollView has a create');
  assert(/→ ccui\.ScrollView`/.test(line) && !/cc\.ScrollView`/.test(line.replace(/ccui\.ScrollView/g, '')),
         'the form names ccui.ScrollView: ' + line);
  assert(ccui.ScrollView.create() instanceof ccui.ScrollView);
}

// ccui.Button.create: the reference lists the one-image form, and each form
// makes a button as large as its normal image (none: 0 x 0).
{
  const section = ccuiPage.split(/^### /m).find((s) => s.startsWith('ccui.Button\n'));
  const line = section.split('\n').find((l) => l.startsWith('  - `create`'));
  assert(line.includes('`(normalImage: string[, selectedImage: string[, disableImage: string[, texType: integer ('),
         'the one-image form is listed: ' + line);
  const ball = cc.Sprite.create('res/ball.png').getContentSize();
  assert(ball.width > 0, 'the image is there');
  const FORMS = [
    ['no image', () => ccui.Button.create(), { width: 0, height: 0 }],
    ['one image', () => ccui.Button.create('res/ball.png'), ball],
    ['two images', () => ccui.Button.create('res/ball.png', 'res/ball.png'), ball],
    ['three images and the kind', () => ccui.Button.create('res/ball.png', '', '', 0), ball],
  ];
  for (const [what, make, size] of FORMS) assertEq(make().getContentSize(), size, what);
}
