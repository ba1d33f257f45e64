// ccui.Text given a text area: the widget is as large as its label measures
// the area, a side left 0 following the text (a line wrapped in three is
// three lines high), whatever the order of the calls, the font or the
// widget's content-adapt switch; containers place it at that height (a list
// view, a vertical layout, a relative layout), and a text that grows inside
// one pushes what is below it at the next frame. Then the list view's jumps
// and scrolls right after items are added, removed or resized go where they
// name in the content as it is then, not as the last frame left it: picked
// cases, and random compositions against an oracle that stacks the items
// from their sizes.
const VERTICAL = 1, HORIZONTAL = 2;
const LEFT = 0, TOP = 3;
const PARENT_TOP_LEFT = 1, LOCATION_BELOW_LEFTALIGN = 19;   // relative aligns
const size = (width, height) => ({ width, height });
const TTF = 'docs/fixtures/res/font.ttf';
const WORDS = 'the quick brown fox jumps over the lazy dog and keeps on running';
__test.openView(480, 320);

// What a label of the font measures for the text in an area `width` wide
// and of free height: the oracle of the widget's size.
function measured(text, font, px, width) {
  const label = cc.Label.createWithSystemFont(text, font, px);
  label.setDimensions(width, 0);
  return label.getContentSize();
}
function lineHeight(font, px) { return measured('x', font, px, 0).height; }
function wrapped(text, font, px, width, areaFirst) {
  const t = areaFirst ? ccui.Text.create('', font, px) : ccui.Text.create(text, font, px);
  t.setTextAreaSize(size(width, 0));
  if (areaFirst) t.setString(text);
  return t;
}

(async function () {
  const scene = new cc.Scene();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  // --- the widget's size: rows of font, pixel size, width, text and the
  // fewest lines it must wrap into
  const rows = [
    ['Arial', 16, 300, 'one short line', 1],
    ['Arial', 16, 300, WORDS + ' ' + WORDS, 2],
    ['Arial', 16, 120, WORDS, 4],
    ['Arial', 24, 300, WORDS + '\n' + 'and a second paragraph', 3],
    ['Arial', 10, 60, WORDS, 6],
    [TTF, 20, 200, WORDS, 3],
    ['Arial', 16, 300, 'line\n\nafter an empty one', 3],
  ];
  for (const [font, px, width, text, fewest] of rows) {
    const line = lineHeight(font, px);
    const want = measured(text, font, px, width);
    const lines = Math.round(want.height / line);
    const what = font + ' ' + px + ' in ' + width + ': ' + JSON.stringify(text.slice(0, 20));
    assert(line > 0 && lines >= fewest, what + ': the oracle wraps into ' + lines + ' lines of ' + line);
    assertEq(want.width, width, what + ': the label is as wide as the area');
    for (const areaFirst of [false, true]) {
      const t = wrapped(text, font, px, width, areaFirst);
      const how = what + (areaFirst ? ' (area first)' : ' (text first)');
      assertEq(t.getContentSize(), want, how + ': the widget is as large as its text');
      assertEq(t.getVirtualRendererSize(), want, how + ': and so is its label');
      assertEq(t.getAutoRenderSize(), want, how);
      assertEq(t.getTextAreaSize(), size(width, 0), how + ': the area stays as given');
      for (const ignore of [true, false]) {
        t.ignoreContentAdaptWithSize(ignore);
        assertEq(t.getContentSize(), want, how + ': ignoreContentAdaptWithSize(' + ignore + ')');
      }
      // The label is drawn over the widget, centred on it.
      const label = t.getVirtualRenderer();
      assertEq([label.getPositionX(), label.getPositionY()], [want.width / 2, want.height / 2], how);
    }
  }

  // Areas with a height, or none at all: rows of the area and the size.
  const free = measured(WORDS, 'Arial', 16, 0);
  const areas = [
    [size(300, 40), size(300, 40)],                                 // as given
    [size(0, 0), free],                                             // one line, as wide as its text
    [size(0, 50), size(free.width, 50)],
    [size(-5, 0), free],                                            // no width: no wrapping
    [size(150, 0), measured(WORDS, 'Arial', 16, 150)],
  ];
  for (const [area, want] of areas) {
    const t = ccui.Text.create(WORDS, 'Arial', 16);
    t.setTextAreaSize(area);
    assertEq(t.getContentSize(), want, 'an area of ' + JSON.stringify(area));
  }

  // Changes after the area: the text, the font size and the font follow.
  const t = wrapped('short', 'Arial', 16, 200, false);
  const changes = [
    [() => t.setString(WORDS), () => measured(WORDS, 'Arial', 16, 200)],
    [() => t.setFontSize(24), () => measured(WORDS, 'Arial', 24, 200)],
    [() => t.setFontName(TTF), () => measured(WORDS, TTF, 24, 200)],
    [() => t.setString(''), () => measured('', TTF, 24, 200)],
  ];
  for (const [change, want] of changes) {
    change();
    assertEq(t.getContentSize(), want(), String(change));
  }

  // A clone is as large as its model.
  const model = wrapped(WORDS, 'Arial', 16, 150, true);
  assertEq(model.clone().getContentSize(), model.getContentSize(), 'a clone');

  // --- containers place wrapped texts at their heights
  const texts = [WORDS, 'one', WORDS + ' ' + WORDS, 'two words'];
  function column() {
    return texts.map((text) => {
      const item = wrapped(text, 'Arial', 16, 300, false);
      item.setAnchorPoint({ x: 0, y: 0 });
      return item;
    });
  }
  // Bottom and top of each item in its parent, from the top down.
  const spans = (items) => items.map((w) => [w.getPositionY(), w.getPositionY() + w.getContentSize().height]);
  // Items stacked from `top` down, `gap` apart, none overlapping.
  function assertStacked(items, top, gap, what) {
    let expected = top;
    for (const [i, [bottom, upper]] of spans(items).entries()) {
      assertEq(upper, expected, what + ': item ' + i + ' starts where the one above it ends');
      assert(upper - bottom === items[i].getContentSize().height && upper > bottom, what + ': item ' + i + ' has its height');
      expected = bottom - gap;
    }
  }
  const heights = (items) => items.map((w) => w.getContentSize().height);
  const sum = (a) => a.reduce((x, y) => x + y, 0);

  const list = ccui.ListView.create();
  list.setContentSize(size(300, 100));
  list.setItemsMargin(4);
  scene.addChild(list);
  const listed = column();
  for (const item of listed) list.pushBackCustomItem(item);
  await runFrames(1);
  const inner = sum(heights(listed)) + 4 * (listed.length - 1);
  assert(inner > 100, 'the texts are taller than the view');
  assertEq(list.getInnerContainerSize(), size(300, inner), 'the list is as tall as its texts and margins');
  assertStacked(listed, inner, 4, 'a list view');

  const vbox = ccui.Layout.create();
  vbox.setLayoutType(VERTICAL);
  vbox.setContentSize(size(300, 400));
  scene.addChild(vbox);
  const boxed = column();
  for (const item of boxed) vbox.addChild(item);
  await runFrames(1);
  assertStacked(boxed, 400, 0, 'a vertical layout');

  // A relative layout: each text below the one before it.
  const rel = ccui.RelativeBox.create(size(300, 400));
  scene.addChild(rel);
  const related = column();
  related.forEach((item, i) => {
    const p = ccui.RelativeLayoutParameter.create();
    p.setRelativeName('t' + i);
    if (i === 0) {
      p.setAlign(PARENT_TOP_LEFT);
    } else {
      p.setRelativeToWidgetName('t' + (i - 1));
      p.setAlign(LOCATION_BELOW_LEFTALIGN);
    }
    item.setLayoutParameter(p);
    rel.addChild(item);
  });
  await runFrames(1);
  assertStacked(related, 400, 0, 'a relative layout');

  // A text that grows (more text, a larger font) pushes those below it down
  // at the next frame; one that shrinks lets them up.
  const grow = [
    [(items) => items[1].setString(WORDS + ' ' + WORDS + ' ' + WORDS), 'more text'],
    [(items) => items[0].setFontSize(30), 'a larger font'],
    [(items) => items[2].setString('short'), 'less text'],
  ];
  for (const [change, what] of grow) {
    for (const [items, top, gap, where] of [[listed, null, 4, 'a list view'], [boxed, 400, 0, 'a vertical layout'],
                                              [related, 400, 0, 'a relative layout']]) {
      change(items);
      await runFrames(1);
      assertStacked(items, top === null ? list.getInnerContainerSize().height : top, gap, where + ' after ' + what);
    }
  }
  for (const node of [list, vbox, rel]) node.removeFromParent(true);

  // --- jumps and scrolls right after a change, before any frame: the edge
  // they name shows the content as it is now.
  function makeList(direction) {
    const lv = ccui.ListView.create();
    lv.setDirection(direction);
    lv.setContentSize(size(200, 100));
    lv.setItemsMargin(2);
    lv.setGravity(direction === VERTICAL ? LEFT : TOP);
    scene.addChild(lv);
    return lv;
  }
  // Where an item's edges are in the view (its bottom/top, or left/right).
  function viewSpan(lv, item) {
    const c = lv.getInnerContainer();
    const s = item.getContentSize(), a = item.getAnchorPoint();
    const vertical = lv.getDirection() !== HORIZONTAL;
    const start = vertical ? c.getPositionY() + item.getPositionY() - a.y * s.height * item.getScaleY()
                           : c.getPositionX() + item.getPositionX() - a.x * s.width * item.getScaleX();
    return [start, start + (vertical ? s.height * item.getScaleY() : s.width * item.getScaleX())];
  }
  const near = (a, b) => Math.abs(a - b) < 1e-3;
  function line(text) { return wrapped(text, 'Arial', 16, 180, false); }

  const cases = [
    // [what, direction, prepare (before a frame), change (no frame after), move, check]
    ['push, jumpToBottom: the new last item at the bottom', VERTICAL,
      (lv) => { for (let i = 0; i < 3; ++i) lv.pushBackCustomItem(line(WORDS)); },
      (lv) => { for (let i = 0; i < 3; ++i) lv.pushBackCustomItem(line(WORDS + ' ' + i)); },
      (lv) => lv.jumpToBottom(),
      (lv) => near(viewSpan(lv, lv.getItem(5))[0], 0)],
    ['push at the start, jumpToTop: the new first item at the top', VERTICAL,
      (lv) => { for (let i = 0; i < 4; ++i) lv.pushBackCustomItem(line(WORDS)); lv.jumpToBottom(); },
      (lv) => lv.insertCustomItem(line(WORDS + ' ' + WORDS), 0),
      (lv) => lv.jumpToTop(),
      (lv) => near(viewSpan(lv, lv.getItem(0))[1], 100)],
    ['remove, jumpToBottom: the remaining last item at the bottom', VERTICAL,
      (lv) => { for (let i = 0; i < 6; ++i) lv.pushBackCustomItem(line(WORDS)); },
      (lv) => { lv.removeLastItem(); lv.removeLastItem(); },
      (lv) => lv.jumpToBottom(),
      (lv) => near(viewSpan(lv, lv.getItem(3))[0], 0)],
    ['the last item grows, jumpToBottom: its bottom shows', VERTICAL,
      (lv) => { for (let i = 0; i < 4; ++i) lv.pushBackCustomItem(line(WORDS)); lv.jumpToBottom(); },
      (lv) => lv.getItem(3).setString(WORDS + ' ' + WORDS + ' ' + WORDS),
      (lv) => lv.jumpToBottom(),
      (lv) => near(viewSpan(lv, lv.getItem(3))[0], 0)],
    ['an item scaled, jumpToBottom', VERTICAL,
      (lv) => { for (let i = 0; i < 4; ++i) lv.pushBackCustomItem(line(WORDS)); },
      (lv) => lv.getItem(3).setScale(2),
      (lv) => lv.jumpToBottom(),
      (lv) => near(viewSpan(lv, lv.getItem(3))[0], 0)],
    ['push, jumpToPercentVertical(100) is the bottom', VERTICAL,
      (lv) => lv.pushBackCustomItem(line(WORDS)),
      (lv) => { for (let i = 0; i < 5; ++i) lv.pushBackCustomItem(line(WORDS)); },
      (lv) => lv.jumpToPercentVertical(100),
      (lv) => near(viewSpan(lv, lv.getItem(5))[0], 0)],
    ['push, jumpToPercentVertical(50): half way down the new content', VERTICAL,
      (lv) => lv.pushBackCustomItem(line(WORDS)),
      (lv) => { for (let i = 0; i < 5; ++i) lv.pushBackCustomItem(line(WORDS)); },
      (lv) => lv.jumpToPercentVertical(50),
      (lv) => near(lv.getInnerContainer().getPositionY(), (100 - lv.getInnerContainerSize().height) / 2)],
    ['push, scrollToBottom: the new last item at the bottom once the scroll ends', VERTICAL,
      (lv) => lv.pushBackCustomItem(line(WORDS)),
      (lv) => { for (let i = 0; i < 5; ++i) lv.pushBackCustomItem(line(WORDS)); },
      (lv) => lv.scrollToBottom(0.2, true),
      (lv) => near(viewSpan(lv, lv.getItem(5))[0], 0), 30],
    ['push to a row, jumpToRight: the new last item at the right', HORIZONTAL,
      (lv) => { for (let i = 0; i < 3; ++i) lv.pushBackCustomItem(line(WORDS)); },
      (lv) => { for (let i = 0; i < 3; ++i) lv.pushBackCustomItem(line('w' + i)); },
      (lv) => lv.jumpToRight(),
      (lv) => near(viewSpan(lv, lv.getItem(5))[1], 200)],
    ['push to a row, jumpToPercentHorizontal(100)', HORIZONTAL,
      (lv) => lv.pushBackCustomItem(line(WORDS)),
      (lv) => { for (let i = 0; i < 3; ++i) lv.pushBackCustomItem(line(WORDS)); },
      (lv) => lv.jumpToPercentHorizontal(100),
      (lv) => near(viewSpan(lv, lv.getItem(3))[1], 200)],
  ];
  for (const [what, direction, prepare, change, move, check, frames] of cases) {
    const lv = makeList(direction);
    prepare(lv);
    await runFrames(1);
    change(lv);
    move(lv);
    if (frames) await runFrames(frames);
    assert(check(lv), what + ': ' + JSON.stringify(lv.getItems().map((i) => viewSpan(lv, i))));
    lv.removeFromParent(true);
  }

  // --- random compositions: items added, inserted, removed, rewrapped and
  // scaled, then a jump, with or without frames in between. The oracle
  // stacks the items from their sizes: the container is as long as they
  // are with their margins, each item starts where the one before it ends,
  // and the edge the jump names shows its item.
  let seed = 20240611;
  const rand = (n) => { seed = (seed * 1103515245 + 12345) & 0x7fffffff; return seed % n; };
  // Content shorter than the view stays at its top whatever the jump.
  const atBottom = (lv, items, total) => total <= 100 ? near(viewSpan(lv, items[0])[1], 100)
                                                       : near(viewSpan(lv, items[items.length - 1])[0], 0);
  const atTop = (lv, items) => near(viewSpan(lv, items[0])[1], 100);
  const jumps = [
    ['jumpToBottom', atBottom], ['jumpToTop', atTop],
    ['jumpToPercentVertical', atBottom, 100], ['jumpToPercentVertical', atTop, 0],
    ['jumpToBottomLeft', atBottom], ['jumpToTopRight', atTop],
  ];
  const lv = makeList(VERTICAL);
  for (let round = 0; round < 150; ++round) {
    const steps = 1 + rand(4);
    for (let s = 0; s < steps; ++s) {
      const items = lv.getItems();
      const text = WORDS.slice(0, 1 + rand(WORDS.length));
      switch (items.length === 0 ? 0 : rand(6)) {
        case 0: lv.pushBackCustomItem(line(text)); break;
        case 1: lv.insertCustomItem(line(text), rand(items.length + 1)); break;
        case 2: if (items.length > 1) lv.removeItem(rand(items.length)); break;
        case 3: items[rand(items.length)].setString(text); break;
        case 4: items[rand(items.length)].setScale([0.5, 1, 1.5][rand(3)]); break;
        case 5: await runFrames(1); break;
      }
    }
    const items = lv.getItems();
    if (items.length === 0) continue;
    const [name, shows, arg] = jumps[rand(jumps.length)];
    if (arg === undefined) lv[name](); else lv[name](arg);
    const where = 'round ' + round + ', ' + name + '(' + (arg === undefined ? '' : arg) + ') of ' + items.length;
    const lengths = items.map((w) => w.getContentSize().height * w.getScaleY());
    const total = sum(lengths) + 2 * (items.length - 1);
    assertEq(lv.getInnerContainerSize().height, Math.max(100, total), where + ': the container fits the items');
    let top = viewSpan(lv, items[0])[1];
    items.forEach((item, i) => {
      const [bottom, upper] = viewSpan(lv, item);
      assert(near(upper, top) && near(upper - bottom, lengths[i]), where + ': item ' + i + ' stacked');
      top = bottom - 2;
    });
    assert(shows(lv, items, total), where + ': shows what it names');
  }
  lv.removeFromParent(true);
})();
