// A layout that lays a child out again moves it by as much as its slot
// moved, and leaves it where it is when its slot did not move: a hop or a
// slide running on it goes on from there and ends in its new slot. The HUD
// of a score text over a button: the text hops while its string grows, and
// lands in its slot above the button. Then picked cases: the first layout,
// a script's setPosition, a layout switched to absolute and back, a child
// taken off and added again, percent positions, relative siblings against a
// hopping one, list items, pages, and where an absolute move ends.
const ABSOLUTE = 0, VERTICAL = 1;
const PARENT_TOP_LEFT = 1, LOCATION_BELOW_LEFTALIGN = 19, LOCATION_RIGHT_OF_TOPALIGN = 16;
const P = (x, y) => ({ x, y });
const size = (width, height) => ({ width, height });
const near = (a, b, eps = 1e-3) => Math.abs(a.x - b.x) < eps && Math.abs(a.y - b.y) < eps;
const show = (p) => '(' + p.x.toFixed(3) + ', ' + p.y.toFixed(3) + ')';
const at = (w) => w.getPosition();
const idle = (...nodes) => () => nodes.every((n) => n.getNumberOfRunningActions() === 0);
__test.openView(480, 320);

function box(w, h) {
  const b = ccui.Widget.create();
  b.setContentSize(size(w, h));
  return b;
}
function vertical(w, h, children) {
  const layout = ccui.Layout.create();
  layout.setLayoutType(VERTICAL);
  layout.setContentSize(size(w, h));
  for (const c of children) layout.addChild(c);
  return layout;
}
// Where a fresh layout of the same kind puts a fresh copy of a child: the
// slot, laid out once.
function slotIn(make, index) {
  const fresh = make();
  fresh.forceDoLayout();
  return P(fresh.getChildren()[index].getPositionX(), fresh.getChildren()[index].getPositionY());
}

(async function () {
  const scene = new cc.Scene();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  // --- the HUD: the score hops, its string grows mid-hop, and it lands in
  // its slot (the new string's), above the button, in the frame loop.
  {
    const score = ccui.Text.create('Score 11', 'Arial', 24);
    const button = ccui.Button.create();
    button.setScale9Enabled(true);
    button.setContentSize(size(160, 48));
    const hud = vertical(300, 200, [score, button]);
    scene.addChild(hud);
    await runFrames(1);
    const before = at(score);
    score.runAction(cc.JumpBy.create(0.5, P(0, 0), 30, 1));
    await runFrames(12);
    assert(at(score).y > before.y + 20, 'the score is in the air: ' + show(at(score)) + ' from ' + show(before));
    score.setString('Score 1000');
    await waitUntil(idle(score), 120);
    await runFrames(1);
    const slot = slotIn(() => vertical(300, 200, [ccui.Text.create('Score 1000', 'Arial', 24), box(160, 48)]), 0);
    assert(slot.x > before.x && slot.y === before.y, 'the wider string moves the slot sideways only: ' + show(slot));
    assert(near(at(score), slot), 'the score lands in its slot: ' + show(at(score)) + ', slot ' + show(slot));
    assert(score.getBottomBoundary() >= button.getTopBoundary() - 1e-3,
           'the score is above the button: ' + score.getBottomBoundary() + ' over ' + button.getTopBoundary());
    hud.removeFromParent();
  }

  // --- mid-hop, laid out again at once: moved by the slot's change, or
  // left alone. Rows: what, the change, which child hops, its slot's move.
  const MOVES = [
    ['the child above grows: the hopping child moves down by as much', (kids) => kids[0].setContentSize(size(40, 30)),
     1, P(0, -10)],
    ['the child below grows: the hopping child stays', (kids) => kids[1].setContentSize(size(40, 90)), 0, P(0, 0)],
    ['the hopping child grows: its own slot moves', (kids) => kids[0].setContentSize(size(80, 40)), 0, P(20, -10)],
    ['the layout grows: everything moves up', (kids, layout) => layout.setContentSize(size(200, 250)), 1, P(0, 50)],
    ['a gravity and a margin: moved across', (kids) => {
      const p = ccui.LinearLayoutParameter.create();
      p.setGravity(3);   // right
      p.setMargin({ left: 0, top: 5, right: 0, bottom: 0 });
      kids[1].setLayoutParameter(p);
    }, 1, P(160, -5)],
    ['laid out again with nothing changed: left alone', () => {}, 1, P(0, 0)],
  ];
  for (const [what, change, hopper, moved] of MOVES) {
    const kids = [box(40, 20), box(40, 20)];
    const layout = vertical(200, 200, kids);
    scene.addChild(layout);
    await runFrames(1);
    const home = at(kids[hopper]);
    kids[hopper].runAction(cc.JumpBy.create(0.5, P(10, 0), 40, 2));
    await runFrames(7);
    const mid = at(kids[hopper]);
    change(kids, layout);
    layout.forceDoLayout();
    assert(near(at(kids[hopper]), P(mid.x + moved.x, mid.y + moved.y)),
           what + ': ' + show(mid) + ' -> ' + show(at(kids[hopper])) + ', expected a move of ' + show(moved));
    await waitUntil(idle(...kids), 120);
    await runFrames(1);
    assert(near(at(kids[hopper]), P(home.x + moved.x + 10, home.y + moved.y)),
           what + ': it lands in its new slot plus its jump: ' + show(at(kids[hopper])));
    layout.removeFromParent();
  }

  // --- a child's first slot, and slots forgotten
  const FIRST = [
    ['a place set before it was added: put right in its slot', (w, layout) => { layout.removeAllChildren(); w.setPosition(-50, 70); layout.addChild(w); }, P(0, 0)],
    ['a place set after it was added, before the first layout: put right in its slot',
     (w, layout) => { layout.removeAllChildren(); layout.addChild(w); w.setPosition(-50, 70); }, P(0, 0)],
    ['added and set hopping before the first layout: its slot plus its jump',
     (w, layout) => { layout.removeAllChildren(); w.setPosition(-50, 70); layout.addChild(w); w.runAction(cc.JumpBy.create(0.3, P(7, 3), 25, 1)); },
     P(7, 3)],
    ['added to a hidden layout and set sliding, shown mid-slide: its slot plus the slide',
     async (w, layout) => {
       layout.setVisible(false);
       layout.removeAllChildren();
       layout.addChild(w);
       w.runAction(cc.MoveBy.create(0.3, P(30, -6)));
       await runFrames(9);
       layout.setVisible(true);
     }, P(30, -6)],
    ['added and moved by an action shorter than a frame: its slot plus the move',
     (w, layout) => { layout.removeAllChildren(); layout.addChild(w); w.runAction(cc.MoveBy.create(0.001, P(5, -4))); }, P(5, -4)],
    ['moved by the script after a layout: kept off its slot by as much, also when the slot moves',
     (w, layout) => { w.setPosition(w.getPositionX() + 12, w.getPositionY() - 8); layout.setContentSize(size(200, 260)); }, P(12, -8)],
    ['switched to absolute and back: put right in its slot',
     (w, layout) => { w.setPosition(3, 4); layout.setLayoutType(ABSOLUTE); layout.forceDoLayout(); layout.setLayoutType(VERTICAL); }, P(0, 0)],
    ['taken off and added again: put right in its slot',
     (w, layout) => { w.setPosition(3, 4); w.removeFromParent(); layout.addChild(w); }, P(0, 0)],
  ];
  for (const [what, act, off] of FIRST) {
    const w = box(40, 20);
    w.retain();   // taken off its layout by some cases
    const layout = vertical(200, 200, [box(30, 30), w]);
    scene.addChild(layout);
    await runFrames(1);
    await act(w, layout);
    await waitUntil(idle(w), 60);
    await runFrames(1);
    const kids = layout.getChildren();
    const slot = slotIn(() => vertical(layout.getContentSize().width, layout.getContentSize().height,
                                       kids.map((k) => box(k.getContentSize().width, k.getContentSize().height))),
                        kids.indexOf(w));
    assert(near(at(w), P(slot.x + off.x, slot.y + off.y)), what + ': at ' + show(at(w)) + ', slot ' + show(slot));
    layout.removeFromParent();
    w.release();
  }

  // A slot that was no number (a scale of NaN gives the child no box): the
  // child goes right to its slot once it has one again, not lost with it.
  {
    const w = box(40, 20);
    const layout = vertical(200, 200, [w]);
    scene.addChild(layout);
    await runFrames(1);
    w.setScale(NaN);
    layout.forceDoLayout();
    w.setScale(1);
    layout.forceDoLayout();
    assertEq(at(w), P(20, 190), 'back in its slot');
    layout.removeFromParent();
  }

  // A child placed by percent: its layout's placing wins over the percent
  // once it has a slot, and a hop on it survives the layout's resize.
  {
    const w = box(40, 20);
    w.setPositionType(1);
    w.setPositionPercent(P(0.9, 0.9));
    const layout = vertical(200, 200, [box(30, 30), w]);
    scene.addChild(layout);
    await runFrames(1);
    assertEq(at(w), P(20, 160), 'the vertical layout places it, not its percent');
    w.runAction(cc.JumpBy.create(0.3, P(0, 0), 20, 1));
    await runFrames(5);
    layout.setContentSize(size(300, 100));
    await waitUntil(idle(w), 60);
    await runFrames(1);
    assert(near(at(w), P(20, 60)), 'after a hop and a resize, in its slot: ' + show(at(w)));
    layout.removeFromParent();
  }

  // --- relative: a child placed against a hopping sibling stands against
  // the sibling's slot, not against where its hop has it.
  {
    const layout = ccui.RelativeBox.create(size(300, 200));
    const named = (name, to, align) => {
      const w = box(50, 20);
      const p = ccui.RelativeLayoutParameter.create();
      p.setRelativeName(name);
      if (to) p.setRelativeToWidgetName(to);
      p.setAlign(align);
      w.setLayoutParameter(p);
      return w;
    };
    const head = named('head', '', PARENT_TOP_LEFT);
    const below = named('below', 'head', LOCATION_BELOW_LEFTALIGN);
    const right = named('right', 'head', LOCATION_RIGHT_OF_TOPALIGN);
    for (const w of [below, right, head]) layout.addChild(w);
    scene.addChild(layout);
    await runFrames(1);
    const homes = [head, below, right].map(at);
    assertEq(homes, [P(25, 190), P(25, 170), P(75, 190)], 'placed against each other');
    head.runAction(cc.JumpBy.create(0.4, P(30, 0), 50, 1));
    await runFrames(8);
    layout.forceDoLayout();
    assertEq([below, right].map(at), homes.slice(1), 'its dependants stay while it hops');
    head.setContentSize(size(60, 30));   // its own slot moves: theirs too
    await waitUntil(idle(head), 60);
    await runFrames(1);
    assert(near(at(head), P(60, 185)) && near(at(below), P(25, 160)) && near(at(right), P(85, 190)),
           'each in its new slot, the hopper plus its jump: ' + [head, below, right].map((w) => show(at(w))).join(' '));
    layout.removeFromParent();
  }

  // --- a list view: an item hopping while the item above it grows lands
  // in its slot, and the list still stacks and jumps to its bottom.
  {
    const list = ccui.ListView.create();
    list.setContentSize(size(200, 100));
    list.setItemsMargin(4);
    const lines = ['first line', 'second', 'third', 'fourth one', 'fifth'].map((s) => {
      const t = ccui.Text.create(s, 'Arial', 16);
      t.setTextAreaSize(size(180, 0));
      return t;
    });
    for (const t of lines) list.pushBackCustomItem(t);
    scene.addChild(list);
    await runFrames(1);
    const hopper = lines[2];
    const rest = at(hopper);
    hopper.runAction(cc.JumpBy.create(0.4, P(0, 0), 30, 1));
    await runFrames(9);
    assert(at(hopper).y > rest.y + 10, 'the item is in the air: ' + show(at(hopper)) + ' from ' + show(rest));
    lines[0].setString('the first line now wraps into two lines or more of the list');
    await waitUntil(idle(hopper), 60);
    list.jumpToBottom();
    await runFrames(1);
    const bottomOf = (t) => t.getPositionY() - t.getAnchorPoint().y * t.getContentSize().height;
    let top = list.getInnerContainerSize().height;
    for (const [i, t] of lines.entries()) {
      const h = t.getContentSize().height;
      assert(Math.abs(bottomOf(t) + h - top) < 1e-3, 'item ' + i + ' starts where the one above it ends: ' +
             (bottomOf(t) + h) + ' against ' + top);
      top -= h + 4;
    }
    assertEq(list.getInnerContainer().getPositionY() + bottomOf(lines[lines.length - 1]), 0,
             'the last item shows at the bottom');
    list.removeFromParent();
  }

  // --- a page view: a page hopping while the view turns lands where the
  // turn puts it.
  {
    const pv = ccui.PageView.create();
    pv.setContentSize(size(200, 100));
    const pages = [0, 1, 2].map(() => ccui.Layout.create());
    for (const p of pages) pv.addPage(p);
    scene.addChild(pv);
    await runFrames(1);
    pages[1].runAction(cc.JumpBy.create(0.5, P(0, 0), 30, 1));
    await runFrames(6);
    assert(pages[1].getPositionY() > 10, 'the page is in the air: ' + show(at(pages[1])));
    pv.scrollToPage(1);
    await waitUntil(idle(pages[1]), 60);
    await runFrames(30);
    assertEq(pages.map(at), [P(-200, 0), P(0, 0), P(200, 0)], 'the pages where the turn puts them');
    pv.removeFromParent();
  }

  // --- absolute moves name a place in the layout's terms: a child a MoveTo
  // took there is carried by its slot like any child moved off it, whether
  // the slot moves while the move runs or after it ended; a MoveTo started
  // after the slot moved ends right at its place.
  for (const [what, frames, before, expected] of [['the slot moves while it runs', 5, false, P(100, 85)],
                                                   ['the slot moves after it ended', 40, false, P(100, 85)],
                                                   ['the slot moved before it started', 0, true, P(100, 100)]]) {
    const kids = [box(40, 20), box(40, 20)];
    const layout = vertical(200, 200, kids);
    scene.addChild(layout);
    await runFrames(1);
    if (before) {
      kids[0].setContentSize(size(40, 35));
      await runFrames(1);
    }
    kids[1].runAction(cc.MoveTo.create(0.3, P(100, 100)));
    await runFrames(frames);
    if (!before) kids[0].setContentSize(size(40, 35));
    await waitUntil(idle(kids[1]), 60);
    await runFrames(1);
    assert(near(at(kids[1]), expected), what + ': ' + show(at(kids[1])) + ', expected ' + show(expected));
    layout.removeFromParent();
  }
})();
