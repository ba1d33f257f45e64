// cc.ScrollView and cc.TableView with script delegates and data sources:
// only the visible cells are asked for, cells scrolled out are recycled
// through dequeueCell, animated offsets advance over frames with a delegate
// call per step, a touch reaches tableCellTouched; the natives' messages.
__test.openView(960, 640);
const H = cc.Director.getInstance().getWinSize().height;
const size = (width, height) => ({ width, height });

(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  // --- scroll view rows
  assertThrows(() => cc.ScrollView.create(size(10, 10), 5), 'js_cocos2dx_extension_ScrollView_create : wrong number of arguments');
  const sv = cc.ScrollView.create(size(100, 50));
  assert(sv instanceof cc.ScrollView && sv instanceof cc.Layer);
  assertEq(sv.getViewSize(), size(100, 50));
  const inner = cc.Node.create();
  inner.setContentSize(size(300, 50));
  sv.setContainer(inner);
  assert(sv.getContainer() === inner, 'the container reads back');
  assertEq(sv.minContainerOffset(), { x: -200, y: 0 });
  const scrolls = [];
  sv.setDelegate({ scrollViewDidScroll(v) { scrolls.push(v.getContentOffset().x); }, scrollViewDidZoom() { scrolls.push('zoom'); } });
  sv.setContentOffset({ x: -20, y: 0 });
  assertEq(scrolls, [-20], 'setContentOffset tells the delegate');
  sv.setBounceable(false);
  sv.setContentOffset({ x: -500, y: 0 });
  assertEq(sv.getContentOffset(), { x: -200, y: 0 }, 'clamped when not bounceable');
  scrolls.length = 0;
  scene.addChild(sv);
  sv.setContentOffset({ x: 0, y: 0 }, true);
  assertEq(scrolls, [], 'an animated offset starts on the next frame');
  await runFrames(12);
  assertEq(sv.getContentOffset(), { x: 0, y: 0 });
  assert(scrolls.length >= 5 && scrolls[0] > -200 && scrolls[0] < 0, 'the tween steps frame by frame: ' + scrolls);
  sv.setMaxScale(2);
  sv.setZoomScale(1.5);
  assertEq(sv.getZoomScale(), 1.5);
  assert(scrolls.includes('zoom'));
  assertThrows(() => sv.setZoomScale(), 'js_cocos2dx_extension_ScrollView_setZoomScale : wrong number of arguments');
  assertThrows(() => sv.setContentOffset(), 'js_cocos2dx_extension_ScrollView_setContentOffset : wrong number of arguments: 0, was expecting 1');
  const roots = __test.rootCount();
  assertThrows(() => sv.setDelegate(5), 'Error processing arguments');
  assertEq(__test.rootCount(), roots, 'a refused delegate roots nothing');
  assertThrows(() => sv.setDelegate(), 'wrong number of arguments: 0, was expecting 1');
  // A second delegate replaces the first, whose root goes with it.
  const first = __test.rootCount();
  const heard = [];
  sv.setDelegate({ scrollViewDidScroll() { heard.push('second'); } });
  assertEq(__test.rootCount(), first, 'the replaced delegate unrooted');
  sv.setZoomScale(1);
  sv.setContentOffset({ x: -10, y: 0 });
  assertEq(heard.length > 0 && !scrolls.includes(-10), true, 'only the second delegate is told');

  // A drag inside the view moves the container.
  sv.setPosition(200, 100);
  sv.setContentOffset({ x: -50, y: 0 });
  const at = sv.convertToWorldSpace({ x: 50, y: 25 });
  __core4.touch(0, [[2, at.x, H - at.y]]);
  assert(sv.isDragging(), 'dragging after a touch inside');
  __core4.touch(1, [[2, at.x - 30, H - at.y]]);
  assert(sv.isTouchMoved());
  assertEq(sv.getContentOffset().x, -80, 'moved by the drag');
  __core4.touch(2, [[2, at.x - 30, H - at.y]]);
  assert(!sv.isDragging());
  const outside = sv.convertToWorldSpace({ x: 150, y: 25 });
  __core4.touch(0, [[3, outside.x, H - outside.y]]);
  assert(!sv.isDragging(), 'a touch outside the view is not taken');
  __core4.touch(2, [[3, outside.x, H - outside.y]]);
  sv.removeFromParent();

  // --- table view
  const asked = [], recycled = [], touched = [];
  let made = 0;
  const source = {
    numberOfCellsInTableView() { return 100; },
    cellSizeForTable() { return size(100, 20); },
    tableCellAtIndex(table, idx) {
      asked.push(idx);
      let cell = table.dequeueCell();
      if (!cell) { cell = new cc.TableViewCell(); ++made; }
      return cell;
    },
  };
  assertThrows(() => cc.TableView.create(source), 'wrong number of arguments');
  assertThrows(() => cc.TableView.create(source, size(1, 1), {}), 'Invalid Native Object');
  const table = cc.TableView.create(source, size(100, 100));
  assert(table instanceof cc.TableView && table instanceof cc.ScrollView);
  assertEq(asked, [95, 96, 97, 98, 99], 'bottom-up: the last cells show first');
  asked.length = 0;
  table.setDelegate({
    tableCellWillRecycle(t, c) { recycled.push(c.getIdx()); },
    tableCellTouched(t, c) { touched.push(c.getIdx()); },
  });
  table.setVerticalFillOrder(0);
  assertEq(table.getVerticalFillOrder(), 0);
  assertEq(asked, [0, 1, 2, 3, 4], 'top-down: the first cells');
  assertEq(recycled, [95, 96, 97, 98, 99], 'the old cells were recycled');
  assertEq(made, 5, 'and taken back through dequeueCell');
  assertEq(table.cellAtIndex(2).getIdx(), 2);
  assertEq(table.cellAtIndex(50), null);
  asked.length = 0;
  recycled.length = 0;
  table.setContentOffset({ x: 0, y: -1900 + 40 });
  assertEq(asked, [5, 6], 'only the cells that came into view');
  assertEq(recycled, [0, 1]);
  assertEq(made, 5, 'no cell made while scrolling');

  // over frames
  asked.length = 0;
  table.setContentOffsetInDuration({ x: 0, y: -1900 + 100 }, 0.1);
  scene.addChild(table);
  await runFrames(10);
  assertEq(asked, [7, 8, 9], 'asked as the tween reaches them');
  assertEq(table.getContainer().getChildrenCount(), 5, 'five cells on show');

  // a touch on the fourth visible cell (index 8 at offset 100)
  const p = table.convertToWorldSpace({ x: 50, y: 30 });
  __core4.touch(0, [[1, p.x, H - p.y]]);
  __core4.touch(2, [[1, p.x, H - p.y]]);
  assertEq(touched, [8]);

  // insert, remove, update
  table.removeCellAtIndex(6);
  assertEq(table.cellAtIndex(6).getIdx(), 6, 'the cells after it moved up');
  table.insertCellAtIndex(5);
  assertEq(table.cellAtIndex(5).getIdx(), 5);

  // a data source answering a foreign object gives no cell and a reported error
  const bad = { numberOfCellsInTableView() { return 3; }, cellSizeForTable() { return size(10, 10); }, tableCellAtIndex() { return cc.Node.create(); } };
  const t2 = cc.TableView.create(bad, size(10, 30));
  assertEq(t2.getContainer().getChildrenCount(), 0);
  assert(__test.takeReportedErrors().some((e) => /Invalid Native Object/.test(e)), 'reported');
  assertThrows(() => t2.setDataSource(), 'wrong number of arguments');
  assertThrows(() => t2._init(7, size(1, 1)), 'Error processing arguments');
  const cell = cc.TableViewCell.create();
  cell.setIdx(4);
  assertEq(cell.getIdx(), 4);
  cell.reset();
  assertEq(cell.getIdx(), -1);
  assertThrows(() => cc.TableViewCell.create(1), 'js_cocos2dx_extension_TableViewCell_create : wrong number of arguments');
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
