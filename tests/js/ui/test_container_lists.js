// The lists a page view and a list view keep beside their children stay in
// step with the tree, whichever way pages and items come and go: after every
// operation (adds, inserts, removals by index from either end and from the
// middle, a page leaving the tree, removing every page while other children
// stay, re-adding what was removed) the pages are the page view's children
// that are pages, each placed by its index from the current page, and the
// items are the list view's widgets, in order. Exit handlers that run inside
// a removal of everything and add pages or items again find them kept as
// pages and items, not children the list forgot.
const pt = (x, y) => ({ x, y }), size = (width, height) => ({ width, height });
const W = 100;

function page(tag) {
  const p = new ccui.Layout();
  p.setAnchorPoint(pt(0, 0));
  p.setTag(tag);
  return p;
}

(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  // --- page view
  const pv = ccui.PageView.create();
  pv.setContentSize(size(W, 80));
  scene.addChild(pv);
  const other = new ccui.Widget();  // a child that is not a page
  other.setTag(-1);
  pv.addChild(other);
  const tags = () => pv.getPages().map((p) => p.getTag());
  const childTags = () => pv.getChildren().map((c) => c.getTag());
  // Every page in place for the current page, and the children the pages
  // plus the other child.
  function checkPages(what) {
    const cur = pv.getCurPageIndex();
    const xs = pv.getPages().map((p) => p.getPositionX());
    assertEq(xs, pv.getPages().map((p, i) => (i - cur) * W), what + ': pages placed from page ' + cur);
    const kids = pv.getChildren();
    assert(pv.getPages().every((p) => p.getParent() === pv && kids.indexOf(p) >= 0), what + ': every page a child');
    assertEq(kids.filter((c) => c !== other).length, pv.getPages().length, what + ': every other child a page');
  }
  let kept = null;
  const pageRows = [
    // [operation, expected page tags]
    [() => { for (let i = 0; i < 6; i++) pv.addPage(page(i)); }, [0, 1, 2, 3, 4, 5]],
    [() => pv.addPage(pv.getPage(2)), [0, 1, 2, 3, 4, 5]],                   // a page is added once
    [() => { pv.scrollToPage(3); return runFrames(20); }, [0, 1, 2, 3, 4, 5]],  // turned to page 3
    [() => pv.insertPage(page(6), 0), [6, 0, 1, 2, 3, 4, 5]],
    [() => pv.insertPage(page(7), 4), [6, 0, 1, 2, 7, 3, 4, 5]],
    [() => pv.removePageAtIndex(7), [6, 0, 1, 2, 7, 3, 4]],                  // the last
    [() => pv.removePageAtIndex(0), [0, 1, 2, 7, 3, 4]],                     // the first
    [() => pv.removePageAtIndex(2), [0, 1, 7, 3, 4]],                        // the middle
    [() => { kept = pv.getPage(4); kept.retain(); pv.removePage(kept); }, [0, 1, 7, 3]],  // the current page, the last
    [() => { pv.addPage(kept); kept.release(); }, [0, 1, 7, 3, 4]],           // back again
    [() => pv.getPage(1).removeFromParent(), [0, 7, 3, 4]],
    [() => pv.removePage(page(9)), [0, 7, 3, 4]],
    [() => pv.removeAllPages(), []],
    [() => { for (let i = 0; i < 3; i++) pv.addPage(page(10 + i)); }, [10, 11, 12]],
  ];
  for (const [op, expected] of pageRows) {
    await op();
    assertEq(tags(), expected, String(op));
    checkPages(String(op));
  }
  assert(other.getParent() === pv && childTags().indexOf(-1) === 0, 'the other child stays, first');

  // Exit handlers inside a removal of everything add pages again: kept as
  // pages. [removal, expected pages after]
  const refills = [
    [() => pv.removeAllPages(), [20, 21]],
    [() => pv.removeAllChildren(), [20, 21]],
  ];
  for (const [removal, expected] of refills) {
    pv.removeAllPages();
    if (other.getParent() !== pv) pv.addChild(other);
    for (let i = 0; i < 2; i++) {
      const p = page(i);
      p.onExit = function () {
        cc.Node.prototype.onExit.call(this);
        pv.addPage(page(20 + i));
      };
      pv.addPage(p);
    }
    removal();
    assertEq(tags(), expected, 'pages added while ' + String(removal));
    checkPages('pages added while ' + String(removal));
  }
  // An exit handler that removes the page view's other pages, or every page,
  // again while every page leaves.
  pv.removeAllPages();
  const leaving = [page(30), page(31), page(32)];
  leaving[0].onExit = function () {
    cc.Node.prototype.onExit.call(this);
    pv.removePage(leaving[2]);
    pv.removeAllPages();
    pv.insertPage(page(33), 0);
  };
  for (const p of leaving) pv.addPage(p);
  pv.removeAllPages();
  assertEq(tags(), [33], 'what the exit handler left');
  checkPages('after an exit handler that removed pages again');
  assert(leaving.every((p) => p.getParent() === null), 'every page that left has no parent');

  // --- list view
  const lv = ccui.ListView.create();
  lv.setContentSize(size(100, 100));
  scene.addChild(lv);
  const inner = lv.getInnerContainer();
  const itemTags = () => lv.getItems().map((i) => i.getTag());
  function checkItems(what) {
    const kids = inner.getChildren();
    const items = lv.getItems();
    assertEq(kids.length, items.length, what + ': every child an item');
    assert(items.every((it, i) => it.getParent() === inner && lv.getIndex(it) === i), what + ': items in the container, by index');
  }
  const item = (tag) => { const it = new ccui.Layout(); it.setContentSize(size(10, 10)); it.setTag(tag); return it; };
  let held = null;
  const itemRows = [
    [() => { for (let i = 0; i < 5; i++) lv.pushBackCustomItem(item(i)); }, [0, 1, 2, 3, 4]],
    [() => lv.insertCustomItem(item(5), 0), [5, 0, 1, 2, 3, 4]],
    [() => lv.insertCustomItem(lv.getItem(1), 3), [5, 0, 1, 2, 3, 4]],        // an item is added once
    [() => lv.removeLastItem(), [5, 0, 1, 2, 3]],
    [() => lv.removeItem(0), [0, 1, 2, 3]],
    [() => { held = lv.getItem(1); held.retain(); lv.removeChild(held); }, [0, 2, 3]],
    [() => lv.getIndex(held), [0, 2, 3]],
    [() => { lv.pushBackCustomItem(held); held.release(); }, [0, 2, 3, 1]],
    [() => lv.addChild(item(6)), [0, 2, 3, 1, 6]],
    [() => lv.removeChild(lv.getItem(2)), [0, 2, 1, 6]],
    // Items that leave by other ways than the list's own calls.
    [() => lv.getItem(1).removeFromParent(), [0, 1, 6]],
    [() => inner.removeChild(lv.getItem(0)), [1, 6]],
    [() => lv.getItem(1).removeFromParent(false), [1]],
    [() => { lv.pushBackCustomItem(item(7)); inner.removeChildByTag(1); }, [7]],
    [() => { lv.pushBackCustomItem(item(8)); inner.removeAllChildren(); }, []],
    [() => { lv.pushBackCustomItem(item(9)); lv.pushBackCustomItem(item(10)); }, [9, 10]],
    [() => lv.removeAllItems(), []],
  ];
  for (const [op, expected] of itemRows) {
    op();
    assertEq(itemTags(), expected, String(op));
    checkItems(String(op));
  }
  assertEq(lv.getIndex(held), -1, 'a removed item has no index');
  // Exit handlers that push items again while every item leaves.
  for (let i = 0; i < 2; i++) {
    const it = item(i);
    it.onExit = function () {
      cc.Node.prototype.onExit.call(this);
      lv.pushBackCustomItem(item(40 + i));
    };
    lv.pushBackCustomItem(it);
  }
  lv.removeAllItems();
  assertEq(itemTags(), [40, 41], 'items pushed while every item left');
  checkItems('items pushed while every item left');
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
