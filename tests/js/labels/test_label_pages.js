// Labels of a font and size already in use share its glyph pages: making
// another one opens no page, whatever kind of label it is (a label made
// with its text before its font, a field with a place holder, a line of
// rich text), and draws what the first one draws.
require('labels/labels_helpers.js');

const TEXT = 'stroke 12: 340 points, red';
const RED = { r: 255, g: 0, b: 0, a: 255 };

// Rows of [kind, make(text, size)]: each makes one label of the kind in
// Arial (DejaVu Sans here) at the size.
const kinds = [
  ['cc.LabelTTF.create', (t, s) => cc.LabelTTF.create(t, 'Arial', s)],
  ['cc.LabelTTF.create with a box', (t, s) => cc.LabelTTF.create(t, 'Arial', s, { width: 300, height: 40 }, 0)],
  ['cc.LabelTTF.createWithFontDefinition',
   (t, s) => cc.LabelTTF.createWithFontDefinition(t, { fontName: 'Arial', fontSize: s, fillStyle: RED })],
  ['cc.LabelTTF made then set', (t, s) => {
    const l = cc.LabelTTF.create();
    l.setFontName('Arial');
    l.setFontSize(s);
    l.setString(t);
    return l;
  }],
  ['cc.Label.createWithSystemFont', (t, s) => cc.Label.createWithSystemFont(t, 'Arial', s)],
  ['ccui.Text.create', (t, s) => ccui.Text.create(t, 'Arial', s)],
  ['ccui.TextField.create', (t, s) => ccui.TextField.create(t, 'Arial', s)],
  ['cc.MenuItemFont.create', (t, s) => {
    cc.MenuItemFont.setFontSize(s);
    cc.MenuItemFont.setFontName('Arial');
    return cc.MenuItemFont.create(t);
  }],
  ['a rich text line', (t, s) => {
    const r = new ccui.RichText();
    r.pushBackElement(ccui.RichElementText.create(1, RED, 255, t, 'Arial', s));
    r.formatText();
    return r;
  }],
];

// Each kind at a size of its own, so that nothing of another row is shared:
// the first label may open a page, the next 200 none.
let size = 13;
for (const [kind, make] of kinds) {
  const first = make(TEXT, size);
  assert(first, kind + ': made');
  const before = __labels.pagesMade();
  const kept = [];
  for (let i = 0; i < 200; ++i) kept.push(make(TEXT, size));
  assertEq(__labels.pagesMade() - before, 0, kind + ' at ' + size + ' px: pages opened by 200 more labels');
  assertEq(kept[199].getContentSize(), first.getContentSize(), kind + ': measured as the first');
  size += 2;
}

// Bitmap fonts: every label of one .fnt file shares its description, and
// none opens a glyph page.
{
  const first = cc.LabelBMFont.create('0101', FNT);
  const before = __labels.pagesMade();
  const kept = [];
  for (let i = 0; i < 200; ++i) kept.push(cc.LabelBMFont.create('0101', FNT));
  assertEq(__labels.pagesMade() - before, 0, 'cc.LabelBMFont: pages opened');
  assertEq(kept[199].getContentSize(), first.getContentSize(), 'cc.LabelBMFont: measured as the first');
}

// A label only measured in a font and size (made, then given another before
// it is drawn) costs no page that stays: the pages alive are those of the
// labels that draw.
{
  __test.gc();
  const alive = __labels.atlasBytes();
  const l = cc.Label.createWithSystemFont(TEXT, 'Arial', 77);
  l.setSystemFontSize(79);
  l.setString(TEXT + '!');
  assert(__labels.atlasBytes() - alive < 512 * 1024, 'measuring at 77 then 79 px holds no full page: ' +
         (__labels.atlasBytes() - alive));
}
