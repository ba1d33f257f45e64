// ccui.PageView: pages side by side, one shown; turned by call and by drags
// through the event dispatcher (past the threshold to the neighbour page,
// short of it back), each turn advancing frame by frame and ending with one
// turning event; pages added, inserted (clamped), removed (indices that name
// no page remove nothing) and widgets added to pages; the Part's messages.
const BEGAN = 0, MOVED = 1, ENDED = 2;
const TURNING = 0;
const pt = (x, y) => ({ x, y }), size = (width, height) => ({ width, height });
__test.openView(480, 320);
const H = cc.Director.getInstance().getWinSize().height;
function touch(code, x, y) { __core4.touch(code, [[4, x, H - y]]); }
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

  const pv = ccui.PageView.create();
  assert(pv instanceof ccui.PageView && pv instanceof ccui.Layout);
  pv.setAnchorPoint(pt(0, 0));
  pv.setContentSize(size(100, 80));
  scene.addChild(pv);
  const p0 = page(0), p1 = page(1), p2 = page(2);
  pv.addPage(p0);
  pv.addPage(p1);
  pv.addPage(p2);
  pv.addPage(p1);   // a page is added once
  const xs = () => pv.getPages().map((p) => p.getPositionX());
  const tags = () => pv.getPages().map((p) => p.getTag());
  assertEq(tags(), [0, 1, 2]);
  assertEq(p1.getContentSize(), size(100, 80), 'a page takes the view\'s size');
  assertEq(xs(), [0, 100, 200], 'pages side by side from the current one');
  assert(pv.getPage(1) === p1 && pv.getPage(3) === null && pv.getPage(-1) === null);
  const pages = pv.getPages();
  pages.pop();
  assertEq(pv.getPages().length, 3, 'a new array each call');

  const events = [];
  pv.addEventListener(function (sender, type) { events.push([sender === pv && this === pv, type, pv.getCurPageIndex()]); });

  // --- turning by call: frame by frame, then one event
  pv.scrollToPage(2);
  assertEq(pv.getCurPageIndex(), 2);
  assertEq(xs(), [0, 100, 200], 'the pages have not moved yet');
  await runFrames(6);
  const mid = xs()[2];
  assert(mid > 0 && mid < 200, 'half way: ' + mid);
  assertEq(events, [], 'no event before the turn ends');
  await runFrames(10);
  assertEq(xs(), [-200, -100, 0]);
  assertEq(events, [[true, TURNING, 2]]);
  pv.scrollToPage(7);
  pv.scrollToPage(-1);
  await runFrames(15);
  assertEq(pv.getCurPageIndex(), 2, 'an index that names no page turns nothing');

  // --- turning by drag
  events.length = 0;
  const drags = [
    // [from x, to x, page after]
    [20, 80, 1],     // right past half the width: back a page
    [80, 60, 1],     // short of the threshold: settles back
    [90, 10, 2],     // left past the threshold: on a page
    [10, 90, 1],
    [10, 95, 0],
    [30, 90, 0],     // no page before the first
  ];
  for (const [from, to, expected] of drags) {
    touch(BEGAN, from, 40);
    touch(MOVED, (from + to) / 2, 40);
    touch(MOVED, to, 40);
    touch(ENDED, to, 40);
    await runFrames(20);
    assertEq(pv.getCurPageIndex(), expected, 'drag ' + from + ' -> ' + to);
    assertEq(xs(), [0, 100, 200].map((x) => x - 100 * expected), 'pages in place after ' + from + ' -> ' + to);
  }
  assertEq(events.map((e) => e[2]), [1, 1, 2, 1, 0, 0], 'every drag ends with a turning event');
  // A custom threshold.
  pv.setCustomScrollThreshold(15);
  pv.setUsingCustomScrollThreshold(true);
  assert(pv.isUsingCustomScrollThreshold() && pv.getCustomScrollThreshold() === 15);
  touch(BEGAN, 80, 40);
  touch(MOVED, 60, 40);
  touch(ENDED, 60, 40);
  await runFrames(20);
  assertEq(pv.getCurPageIndex(), 1, 'a 20 point drag turns past a 15 point threshold');
  pv.setUsingCustomScrollThreshold(false);

  // --- pages in and out
  const table = [
    [() => pv.insertPage(page(3), 1.7), [0, 3, 1, 2]],
    [() => pv.insertPage(page(4), -3), [4, 0, 3, 1, 2]],
    [() => pv.insertPage(page(5), 99), [4, 0, 3, 1, 2, 5]],
    [() => pv.removePageAtIndex(99), [4, 0, 3, 1, 2, 5]],
    [() => pv.removePageAtIndex(-1), [4, 0, 3, 1, 2, 5]],
    [() => pv.removePageAtIndex(0), [0, 3, 1, 2, 5]],
    [() => pv.removePage(pv.getPage(4)), [0, 3, 1, 2]],
    [() => pv.removePage(page(8)), [0, 3, 1, 2]],
    [() => pv.getPage(1).removeFromParent(), [0, 1, 2]],                 // a page leaving the tree leaves the pages
    [() => pv.insertPage(page(3), 1), [0, 3, 1, 2]],
  ];
  for (const [op, expected] of table) {
    op();
    assertEq(tags(), expected, String(op));
  }
  const w = new ccui.Widget();
  pv.addWidgetToPage(w, 1, false);
  assert(w.getParent() === pv.getPage(1), 'a widget added to an existing page');
  const w2 = new ccui.Widget();
  pv.addWidgetToPage(w2, 9, false);
  assert(w2.getParent() === null && pv.getPages().length === 4, 'no page made without forceCreate');
  pv.addWidgetToPage(w2, 9, true);
  assertEq(pv.getPages().length, 5, 'forceCreate makes a page at the end');
  assert(w2.getParent() === pv.getPage(4) && pv.getPage(4) instanceof ccui.Layout);
  pv.scrollToPage(4);
  await runFrames(20);
  pv.removeAllPages();
  assertEq([pv.getPages().length, pv.getCurPageIndex()], [0, 0]);
  pv.scrollToPage(0);
  touch(BEGAN, 50, 40);
  touch(MOVED, 10, 40);
  touch(ENDED, 10, 40);
  await runFrames(20);

  // A listener that replaces itself inside its call.
  {
    pv.addPage(page(0));
    pv.addPage(page(1));
    const order = [];
    pv.addEventListener(function () { order.push('a'); pv.addEventListener(function () { order.push('b'); }); });
    pv.scrollToPage(1);
    await runFrames(20);
    pv.scrollToPage(0);
    await runFrames(20);
    assertEq(order, ['a', 'b']);
  }

  // --- the Part's messages
  const errors = [
    [() => pv.removePageAtIndex('x'), 'js_cocos2dx_ui_PageView_removePageAtIndex : Error processing arguments'],
    [() => pv.addPage(null), 'js_cocos2dx_ui_PageView_addPage : Error processing arguments'],
    [() => pv.addPage({}), 'Invalid Native Object'],
    [() => pv.addPage(new ccui.Widget()), 'js_cocos2dx_ui_PageView_addPage : Error processing arguments'],
    [() => pv.insertPage(page(1)), 'js_cocos2dx_ui_PageView_insertPage : wrong number of arguments: 1, was expecting 2'],
    [() => ccui.PageView.create(1), 'js_cocos2dx_ui_PageView_create : wrong number of arguments'],
    [() => pv.getPages.call({}), 'js_cocos2dx_ui_PageView_getPages : Invalid Native Object'],
  ];
  for (const [fn, message] of errors) assertThrows(fn, message);
  __test.takeLog();
  assert(ccui.PageView.createInstance() instanceof ccui.PageView);
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
