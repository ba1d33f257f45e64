// Rich text keeps the spaces at the ends of its pieces: a text cut into
// pieces anywhere (at its spaces included) measures as the one text does,
// and a piece's trailing spaces part it from the next; spaces at the end of
// the whole line add nothing, as at the end of one label. Labels and texts
// themselves are as wide as their ink, as before. (Where each piece and line
// goes: tests/unit/engine_rich_text_wrap_test.cpp; what is drawn:
// js/pixels/gl/rich_text.js.)
const WHITE = { r: 255, g: 255, b: 255 };
const FONT = 'Arial', PX = 24;

function richText(pieces) {
  const rt = ccui.RichText.create();
  pieces.forEach((p, i) => rt.pushBackElement(ccui.RichElementText.create(i, WHITE, 255, p, FONT, PX)));
  rt.formatText();
  return rt;
}

(async function () {
  // --- one line: pieces measure as the whole text, wherever the cuts fall
  const oneLine = [
    // [pieces, the whole text]
    [['A ', 'Sky Gem'], 'A Sky Gem'],
    [['in the ', 'Echo Cave'], 'in the Echo Cave'],
    [['A  ', 'B'], 'A  B'],
    [['A', ' Sky Gem'], 'A Sky Gem'],
    [['A', ' ', 'Sky', '  ', 'Gem'], 'A Sky  Gem'],
    [['  ', 'indented'], '  indented'],
    [['A ', ' ', ' B'], 'A   B'],
    [['tail', ' '], 'tail'],
    [['tail  '], 'tail'],
  ];
  for (const [pieces, whole] of oneLine) {
    assertEq(richText(pieces).getContentSize(), richText([whole]).getContentSize(),
             JSON.stringify(pieces) + ' measures as ' + JSON.stringify(whole));
  }
  assert(richText(['A ', 'B']).getContentSize().width > richText(['AB']).getContentSize().width,
         'a piece\'s trailing space parts it from the next');

  // --- labels and texts are as wide as their ink, as they were
  for (const text of ['A ', 'A  ', 'tail ']) {
    const ink = cc.Label.createWithSystemFont(text.trimEnd(), FONT, PX).getContentSize().width;
    assertEq(cc.Label.createWithSystemFont(text, FONT, PX).getContentSize().width, ink, 'label ' + JSON.stringify(text));
    assertEq(ccui.Text.create(text, FONT, PX).getContentSize().width, ink, 'ccui.Text ' + JSON.stringify(text));
  }
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
