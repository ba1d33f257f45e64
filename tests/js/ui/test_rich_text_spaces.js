// Rich text keeps the spaces at the ends of its pieces: a text cut into
// pieces anywhere (at its spaces included) measures as the one text does,
// and a piece's trailing spaces part it from the next; spaces at the end of
// the whole line add nothing, as at the end of one label, however the
// pieces split them (ending a piece, in pieces of their own, around empty
// pieces): a table of cuts, then random texts cut at random around their
// spaces. Labels and texts themselves are as wide as their ink, as before. (Where each piece and line
// goes: tests/unit/engine_rich_text_wrap_test.cpp; what is drawn:
// js/pixels/gl/rich_text.js.)
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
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
    // the spaces that end the line, split between pieces
    [['Title ', ' '], 'Title'],
    [['Title  ', '  '], 'Title'],
    [['Title ', '', ' '], 'Title'],
    [['Title', '   '], 'Title'],
    [['Title ', ' ', ''], 'Title'],
    [['Title', ' ', ' ', ' '], 'Title'],
    [['A ', 'B ', ' '], 'A B'],
    [['  ', ' '], '   '],
  ];
  for (const [pieces, whole] of oneLine) {
    assertEq(richText(pieces).getContentSize(), richText([whole]).getContentSize(),
             JSON.stringify(pieces) + ' measures as ' + JSON.stringify(whole));
  }
  assert(richText(['A ', 'B']).getContentSize().width > richText(['AB']).getContentSize().width,
         'a piece\'s trailing space parts it from the next');

  // --- random texts of words and runs of spaces (at either end too), cut
  // into pieces at random around their spaces (so no cut parts two
  // letters), empty pieces among them: as wide and tall as the one text
  const random = fuzzRandom(0x5EAC0DE5);
  const WORDS = ['Title', 'Sky', 'Gem', 'A', 'of', 'W'];
  const spaces = () => ' '.repeat(Math.floor(random() * 4));
  for (let n = 0; n < 60; ++n) {
    let text = spaces();
    for (let w = 1 + Math.floor(random() * 3); w > 0; --w) text += random.pick(WORDS) + (w > 1 ? ' ' : '') + spaces();
    const cuts = [];
    for (let i = 0; i <= text.length; ++i)
      if ((text[i - 1] === ' ' || text[i] === ' ' || i === 0 || i === text.length) && random() < 0.4) cuts.push(i);
    if (random() < 0.3 && cuts.length) cuts.push(random.pick(cuts));   // an empty piece
    cuts.sort((a, b) => a - b);
    const pieces = [];
    let from = 0;
    for (const c of cuts) { pieces.push(text.slice(from, c)); from = c; }
    pieces.push(text.slice(from));
    assertEq(richText(pieces).getContentSize(), richText([text]).getContentSize(),
             JSON.stringify(pieces) + ' measures as ' + JSON.stringify(text));
  }

  // --- labels and texts are as wide as their ink, as they were
  for (const text of ['A ', 'A  ', 'tail ']) {
    const ink = cc.Label.createWithSystemFont(text.trimEnd(), FONT, PX).getContentSize().width;
    assertEq(cc.Label.createWithSystemFont(text, FONT, PX).getContentSize().width, ink, 'label ' + JSON.stringify(text));
    assertEq(ccui.Text.create(text, FONT, PX).getContentSize().width, ink, 'ccui.Text ' + JSON.stringify(text));
  }
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
