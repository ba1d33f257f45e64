// Each pass of a layout puts each child in its slot plus what its running
// actions have moved it by so far: a hop or a slide in progress goes on and
// lands in its new slot, and a place a script gave the child, and what a
// finished or stopped action left, give way to the slot. The HUD of a score
// text over a button: the text hops while its string grows, and lands in
// its slot above the button. Then: a child moved by a script (dragged,
// nudged, a shake stopped half-way, a move that ended or was stopped) is
// put back by each kind of container and each way of laying out again,
// against the same scene without the move; dragged with the pointer and
// dropped; running actions of every kind keep what they moved while a
// script's nudge gives way; an absolute move holds its child until it ends;
// the first layout, percent positions, relative siblings against a hopping
// one and one aligned to nothing, list items and pages.
const ABSOLUTE = 0, VERTICAL = 1, HORIZONTAL = 2;
const PARENT_TOP_LEFT = 1, LOCATION_BELOW_LEFTALIGN = 19, LOCATION_RIGHT_OF_TOPALIGN = 16;
const TOUCH_BEGAN = 0, TOUCH_MOVED = 1, TOUCH_ENDED = 2, TOUCH_CANCELED = 3;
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
    ['moved by the script after a layout: put back in its slot when the slot moves',
     (w, layout) => { w.setPosition(w.getPositionX() + 12, w.getPositionY() - 8); layout.setContentSize(size(200, 260)); }, P(0, 0)],
    ['moved by the script after a layout: put back in its slot when laid out again as it was',
     (w, layout) => { w.setPosition(w.getPositionX() + 12, w.getPositionY() - 8); layout.forceDoLayout(); }, P(0, 0)],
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

  // --- a running absolute move holds its child: a pass leaves it where the
  // move has it, and it ends at the move's place; the next pass puts it in
  // its slot. A snap back to the slot after a drop lands there whatever
  // the layout does meanwhile. Rows: what, the move (given the child's
  // slot), when the slot moves (frames after the start), where it ends.
  const ABSOLUTES = [
    ['a MoveTo while the slot moves', () => cc.MoveTo.create(0.3, P(100, 100)), 5, P(100, 100)],
    ['a JumpTo while the slot moves', () => cc.JumpTo.create(0.3, P(100, 100), 20, 1), 5, P(100, 100)],
    ['a sequence past its MoveTo, in its MoveBy', () => cc.Sequence.create(cc.MoveTo.create(0.05, P(100, 100)), cc.MoveBy.create(0.3, P(10, 0))),
     10, P(110, 100)],
    ['a snap back to the slot after a drop',
     (slot, w) => { w.setPosition(slot.x + 200, slot.y); return cc.MoveTo.create(0.3, slot); }, 5, 'slot'],
  ];
  for (const [what, move, frames, end] of ABSOLUTES) {
    const kids = [box(40, 20), box(40, 20)];
    const layout = vertical(200, 200, kids);
    scene.addChild(layout);
    await runFrames(1);
    const slot = at(kids[1]);
    kids[1].runAction(move(slot, kids[1]));
    await runFrames(frames);
    const before = at(kids[1]);
    layout.addChild(box(40, 20));      // below it: its slot stays
    layout.forceDoLayout();
    assertEq(at(kids[1]), before, what + ': left where the move has it');
    kids[0].setContentSize(size(40, 35));   // its slot moves 15 down
    layout.forceDoLayout();
    assertEq(at(kids[1]), before, what + ': left where the move has it when its slot moves');
    await waitUntil(idle(kids[1]), 60);
    await runFrames(1);
    const want = end === 'slot' ? slot : end;
    assert(near(at(kids[1]), want), what + ': ends at ' + show(at(kids[1])) + ', expected ' + show(want));
    layout.forceDoLayout();
    assert(near(at(kids[1]), P(slot.x, slot.y - 15)), what + ': then laid out in its new slot: ' + show(at(kids[1])));
    layout.removeFromParent();
  }

  // --- a child a script moved, put back by each container and each way of
  // laying out again. The scene is played twice, with the script's move and
  // without it: after the layout, every child stands where it stands in the
  // scene without the move. Rows: the container, the move, the way.
  const shake = () => cc.Sequence.create(cc.MoveBy.create(0.1, P(11, 0)), cc.MoveBy.create(0.2, P(-22, 0)),
                                         cc.MoveBy.create(0.1, P(11, 0)));
  const MOVERS = {
    // (a list view places its items at every frame: the last step of the
    // drag is the one it meets)
    'dragged': async (w) => {
      for (const k of [1, 2, 3]) {
        if (k > 1) await runFrames(1);
        w.setPosition(w.getPositionX() + 20, w.getPositionY() + 60);
      }
    },
    'a shake stopped half-way': async (w) => { w.runAction(shake()); await runFrames(7); w.stopAllActions(); },
    'nudged': async (w) => { w.setPosition(w.getPositionX() - 7, w.getPositionY() + 5); },
    'moved by a MoveBy that ended': async (w) => { w.runAction(cc.MoveBy.create(0.05, P(15, -7))); await waitUntil(idle(w), 30); },
    'moved by a MoveBy stopped mid-way': async (w) => {
      const a = w.runAction(cc.MoveBy.create(1, P(60, 0)));
      await runFrames(10);
      w.stopAction(a);
    },
  };
  const item = (nested) => {
    const w = nested ? ccui.Layout.create() : ccui.Widget.create();
    w.setContentSize(size(40, 20));
    if (nested) w.addChild(box(10, 10));
    return w;
  };
  const relativeParam = (name, to, align) => {
    const p = ccui.RelativeLayoutParameter.create();
    p.setRelativeName(name);
    if (to) p.setRelativeToWidgetName(to);
    p.setAlign(align);
    return p;
  };
  const CONTAINERS = {
    vertical: (nested) => vertical(200, 240, [item(nested), item(nested), item(nested)]),
    horizontal: (nested) => {
      const l = vertical(240, 200, [item(nested), item(nested), item(nested)]);
      l.setLayoutType(HORIZONTAL);
      return l;
    },
    relative: (nested) => {
      const l = ccui.RelativeBox.create(size(240, 200));
      const kids = [item(nested), item(nested), item(nested)];
      kids[0].setLayoutParameter(relativeParam('head', '', PARENT_TOP_LEFT));
      kids[1].setLayoutParameter(relativeParam('below', 'head', LOCATION_BELOW_LEFTALIGN));
      kids[2].setLayoutParameter(relativeParam('right', 'head', LOCATION_RIGHT_OF_TOPALIGN));
      for (const k of kids) l.addChild(k);
      return l;
    },
    list: (nested) => {
      const l = ccui.ListView.create();
      l.setContentSize(size(200, 240));
      for (let i = 0; i < 3; ++i) l.pushBackCustomItem(item(nested));
      return l;
    },
    pages: () => {
      const pv = ccui.PageView.create();
      pv.setContentSize(size(200, 100));
      for (let i = 0; i < 3; ++i) pv.addPage(ccui.Layout.create());
      return pv;
    },
  };
  const kidsOf = (c) => (c instanceof ccui.ListView ? c.getItems() : c instanceof ccui.PageView ? c.getPages() : c.getChildren());
  const WAYS = {
    'forceDoLayout': async (c) => c.forceDoLayout(),
    'requestDoLayout': async (c) => { c.requestDoLayout(); await runFrames(1); },
    'a resize': async (c) => { c.setContentSize(size(220, 260)); await runFrames(1); },
    'a child added': async (c) => { c.addChild(item(false)); await runFrames(1); },
    'a child removed': async (c) => { kidsOf(c)[2].removeFromParent(); await runFrames(1); },
    'pushBackCustomItem': async (c) => { c.pushBackCustomItem(item(false)); await runFrames(1); },
    'a turn to the page': async (c) => { c.scrollToPage(1); await runFrames(40); },
  };
  const PUT_BACK = [
    ['vertical', 'dragged', 'forceDoLayout'],
    ['vertical', 'a shake stopped half-way', 'requestDoLayout'],
    ['vertical', 'nudged', 'a resize', 'nested'],
    ['vertical', 'moved by a MoveBy that ended', 'a child added'],
    ['horizontal', 'dragged', 'a child added'],
    ['horizontal', 'moved by a MoveBy stopped mid-way', 'a child removed'],
    ['relative', 'dragged', 'a child removed'],
    ['relative', 'a shake stopped half-way', 'forceDoLayout'],
    ['relative', 'nudged', 'requestDoLayout', 'nested'],
    ['list', 'dragged', 'pushBackCustomItem'],
    ['list', 'a shake stopped half-way', 'requestDoLayout'],
    ['list', 'nudged', 'a resize', 'nested'],
    ['list', 'moved by a MoveBy stopped mid-way', 'forceDoLayout'],
    ['pages', 'dragged', 'a turn to the page'],
    ['pages', 'a shake stopped half-way', 'forceDoLayout'],
  ];
  async function play(kind, mover, way, nested) {
    const c = CONTAINERS[kind](nested);
    scene.addChild(c);
    await runFrames(1);
    const w = kidsOf(c)[1];
    const home = at(w);
    if (mover) await MOVERS[mover](w);
    else await runFrames(1);
    const moved = at(w);
    await WAYS[way](c);
    const places = kidsOf(c).map(at);
    c.removeFromParent();
    return { home, moved, places };
  }
  for (const [kind, mover, way, nested] of PUT_BACK) {
    const what = kind + ', ' + (nested ? 'a nested layout ' : '') + mover + ', then ' + way;
    const played = await play(kind, mover, way, nested);
    const control = await play(kind, null, way, nested);
    assert(!near(played.moved, played.home), what + ': the script moved it off its slot: ' + show(played.moved));
    assert(played.places.every((p, i) => near(p, control.places[i])),
           what + ': ' + played.places.map(show).join(' ') + ', without the move ' + control.places.map(show).join(' '));
  }

  // --- dragged with the pointer and dropped on no target: the inventory
  // asks for a layout, and the item is back in its slot.
  {
    const H = cc.Director.getInstance().getWinSize().height;
    const touch = (code, x, y) => __core4.touch(code, [[7, x, H - y]]);
    const bag = vertical(200, 240, [item(false), item(false), item(false)]);
    bag.setPosition(40, 40);
    scene.addChild(bag);
    await runFrames(1);
    const gem = bag.getChildren()[1];
    const slot = at(gem);
    gem.setTouchEnabled(true);
    gem.addTouchEventListener((sender, type) => {
      if (type === TOUCH_MOVED) sender.setPosition(bag.convertToNodeSpace(sender.getTouchMovePosition()));
      // Dropped on no target (the pointer left the item's place as it
      // moved: the release comes as a cancel).
      if (type === TOUCH_ENDED || type === TOUCH_CANCELED) bag.requestDoLayout();
    });
    const from = bag.convertToWorldSpace(slot);
    touch(TOUCH_BEGAN, from.x, from.y);
    for (const dx of [50, 100, 150, 200]) {
      touch(TOUCH_MOVED, from.x + dx, from.y);
      await runFrames(1);
    }
    assert(near(at(gem), P(slot.x + 200, slot.y)), 'the item follows the pointer: ' + show(at(gem)));
    touch(TOUCH_ENDED, from.x + 200, from.y);
    await runFrames(1);
    assertEq(at(gem), slot, 'dropped on no target, the item is back in its slot');
    bag.removeFromParent();
  }

  // --- running actions of every kind keep what they have moved, and a
  // script's nudge made alongside gives way: mid-way the slot moves 15
  // down, and the child moves by exactly that; it lands in its new slot
  // plus the action's whole move. Rows: the action, its whole move.
  const hop = (d = 0.4) => cc.JumpBy.create(d, P(0, 0), 30, 1);
  const RUNNING = [
    ['a JumpBy', () => hop(), P(0, 0)],
    ['a MoveBy', () => cc.MoveBy.create(0.4, P(30, 12)), P(30, 12)],
    ['a BezierBy back where it started', () => cc.BezierBy.create(0.4, [P(0, 40), P(30, 40), P(0, 0)]), P(0, 0)],
    ['a CatmullRomBy round a loop', () => cc.CatmullRomBy.create(0.4, [P(0, 0), P(20, 20), P(40, 0), P(0, 0)]), P(0, 0)],
    ['a sequence up and down', () => cc.Sequence.create(cc.MoveBy.create(0.2, P(0, 25)), cc.MoveBy.create(0.2, P(0, -25))), P(0, 0)],
    ['a spawn of a hop and a slide', () => cc.Spawn.create(hop(), cc.MoveBy.create(0.3, P(6, 0))), P(6, 0)],
    ['an eased hop', () => cc.EaseSineOut.create(hop()), P(0, 0)],
    ['a hop repeated with a step', () => cc.Repeat.create(cc.JumpBy.create(0.2, P(4, 0), 20, 1), 2), P(8, 0)],
    ['a hop at half speed', () => cc.Speed.create(hop(0.2), 0.5), P(0, 0)],
    ['a slide in reverse', () => cc.ReverseTime.create(cc.MoveBy.create(0.4, P(20, 0))), P(0, 0)],
    ['a hop aimed at itself', (w) => cc.TargetedAction.create(w, hop()), P(0, 0)],
  ];
  for (const [what, make, whole] of RUNNING) {
    const kids = [box(40, 20), box(40, 20)];
    const layout = vertical(200, 200, kids);
    scene.addChild(layout);
    await runFrames(1);
    const home = at(kids[1]);
    kids[1].runAction(make(kids[1]));
    await runFrames(9);
    const mid = at(kids[1]);
    assert(!near(mid, home), what + ': under way at ' + show(mid));
    kids[1].setPosition(mid.x + 5, mid.y - 3);
    kids[0].setContentSize(size(40, 35));
    layout.forceDoLayout();
    assert(near(at(kids[1]), P(mid.x, mid.y - 15)), what + ': moved with its slot, the nudge gone: ' + show(mid) + ' -> ' + show(at(kids[1])));
    await waitUntil(idle(kids[1]), 120);
    await runFrames(1);
    assert(near(at(kids[1]), P(home.x + whole.x, home.y - 15 + whole.y)), what + ': lands in its new slot plus its move: ' + show(at(kids[1])));
    layout.removeFromParent();
  }

  // A shake that runs for ever keeps its share at each pass; stopped, what
  // it left gives way at the next.
  {
    const kids = [box(40, 20), box(40, 20)];
    const layout = vertical(200, 200, kids);
    scene.addChild(layout);
    await runFrames(1);
    const home = at(kids[1]);
    kids[1].runAction(cc.RepeatForever.create(shake()));
    await runFrames(30);   // into its second run
    const mid = at(kids[1]);
    layout.forceDoLayout();
    assert(near(at(kids[1]), mid), 'laid out mid-shake: it stays at ' + show(mid) + ', not ' + show(at(kids[1])));
    await runFrames(3);
    kids[1].stopAllActions();
    assert(!near(at(kids[1]), home), 'stopped off its slot: ' + show(at(kids[1])));
    layout.forceDoLayout();
    assertEq(at(kids[1]), home, 'laid out again: in its slot');
    layout.removeFromParent();
  }

  // --- a relative child aligned to nothing is where its script put it:
  // the layout leaves it there, and a sibling placed against it follows.
  {
    const layout = ccui.RelativeBox.create(size(300, 200));
    const free = box(50, 20), after = box(50, 20);
    free.setLayoutParameter(relativeParam('free', '', 0));
    after.setLayoutParameter(relativeParam('after', 'free', LOCATION_RIGHT_OF_TOPALIGN));
    free.setPosition(100, 100);
    layout.addChild(free);
    layout.addChild(after);
    scene.addChild(layout);
    await runFrames(1);
    assertEq([at(free), at(after)], [P(100, 100), P(150, 100)], 'the free child stays, its sibling beside it');
    free.setPosition(60, 40);
    free.runAction(hop());
    await runFrames(6);
    const mid = at(free);
    layout.forceDoLayout();
    assert(near(at(free), mid) && near(at(after), P(110, 40)), 'moved by its script and hopping: it stays, its sibling follows its place: ' +
           show(at(free)) + ' ' + show(at(after)));
    layout.removeFromParent();
  }
})();
