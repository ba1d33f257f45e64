// What rich text draws, read back from a render texture under a virtual X
// server: a text cut into pieces (at its spaces, before them or after them)
// draws pixel for pixel what the one text draws; wrapped at a space, the
// next line's word starts at the left edge, as that word drawn alone does,
// and the line before holds nothing past the width. A title centred with
// the spaces that end it, however its pieces split them, draws where the
// title alone does.
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
cc.Director.getInstance().setProjection(0);  // orthographic over the window size
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/pixels.js');
const W = 320, H = 80;
const drawn = pixelReader(W, H);
const WHITE = { r: 255, g: 255, b: 255 };
const FONT = 'Arial', PX = 24;

function richText(pieces, width) {
  const rt = ccui.RichText.create();
  pieces.forEach((p, i) => rt.pushBackElement(ccui.RichElementText.create(i, WHITE, 255, p, FONT, PX)));
  if (width !== undefined) {
    rt.ignoreContentAdaptWithSize(false);
    rt.setContentSize({ width, height: 60 });
  }
  rt.setAnchorPoint({ x: 0, y: 0 });
  rt.setPosition(4, 8);
  rt.formatText();
  return rt;
}
// Lit columns of the rows y0..y1 (ends excluded): the first and the last.
function litColumns(img, y0, y1) {
  let first = -1, last = -1;
  for (let x = 0; x < img.width; ++x) {
    for (let y = y0; y < y1; ++y) {
      if (!lit(px(img, x, y))) continue;
      if (first < 0) first = x;
      last = x;
      break;
    }
  }
  return [first, last];
}
function differing(a, b) {
  let n = 0;
  for (let i = 0; i < a.data.length; ++i) n += a.data[i] !== b.data[i];
  return n;
}

(async () => {
  const scene = new cc.Scene();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  const cases = [
    // [pieces, the one text]
    [['A ', 'Sky Gem'], 'A Sky Gem'],
    [['in the ', 'Echo Cave'], 'in the Echo Cave'],
    [['A  ', 'B'], 'A  B'],
    [['A', ' Sky Gem'], 'A Sky Gem'],
    [['in', ' ', 'the ', ' Echo', '  ', 'Cave'], 'in the  Echo  Cave'],
  ];
  for (const [pieces, whole] of cases) {
    const one = drawn(richText([whole]));
    const cut = drawn(richText(pieces));
    const [first, last] = litColumns(one, 0, H);
    assert(first >= 0 && last > first, JSON.stringify(whole) + ' drawn');
    assertEq(litColumns(cut, 0, H), [first, last], JSON.stringify(pieces) + ': as wide as ' + JSON.stringify(whole));
    assertEq(differing(cut, one), 0, JSON.stringify(pieces) + ' draws as ' + JSON.stringify(whole));
  }

  // Wrapped at a space: "A Sky " over "Gem", the word at the left edge.
  const alone = drawn(richText(['Gem']));
  const skyWidth = richText(['A Sky']).getContentSize().width;
  for (const pieces of [['A Sky Gem'], ['A Sky', ' Gem'], ['A ', 'Sky ', 'Gem']]) {
    const rt = richText(pieces, skyWidth + 2);
    const img = drawn(rt);
    const lineHeight = richText(['A']).getContentSize().height;
    // Rows from the bottom: the widget's 60 points hold the first line at
    // the top, the second below it.
    const top = 8 + 60, secondTop = top - lineHeight;
    const what = JSON.stringify(pieces) + ' wrapped';
    assertEq(litColumns(img, secondTop - lineHeight, secondTop)[0], litColumns(alone, 0, H)[0],
             what + ': the second line\'s word starts at the left edge');
    const firstLine = litColumns(img, secondTop, top);
    assert(firstLine[0] >= 0 && firstLine[1] < 4 + skyWidth + 2, what + ': the first line within the width ' +
           JSON.stringify(firstLine));
  }

  const centred = (pieces) => {
    const rt = richText(pieces);
    rt.setAnchorPoint({ x: 0.5, y: 0 });
    rt.setPosition(W / 2, 8);
    return drawn(rt);
  };
  const title = centred(['Title']);
  for (const pieces of [['Title   '], ['Title ', ' '], ['Title  ', '  '], ['Title ', '', ' ']]) {
    assertEq(differing(centred(pieces), title), 0, JSON.stringify(pieces) + ' centred draws where "Title" does');
  }
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
