// What a table view's data source must have, and what the log says when it
// lacks it: one line naming the missing function, once per data source
// (layouts ask every time); a complete data source, or one with either size
// function, makes no line. The scroll and table views' numbers by name
// (cc.SCROLLVIEW_DIRECTION_*, cc.TABLEVIEW_FILL_*), read-only, and what
// they do to a table.
__test.openView(960, 640);
const size = (width, height) => ({ width, height });

// A data source with the functions named, each a sound one; "misnamed:X"
// is a function X that answers as the function meant would.
function source(names) {
  const all = {
    numberOfCellsInTableView() { return 30; },
    tableCellSizeForIndex() { return size(100, 20); },
    cellSizeForTable() { return size(100, 20); },
    tableCellAtIndex(table) { return table.dequeueCell() || new cc.TableViewCell(); },
  };
  const s = {};
  for (const n of names) {
    const misnamed = /^misnamed:(\w+)$/.exec(n);
    if (misnamed) s[misnamed[1]] = /Size/.test(n) ? all.tableCellSizeForIndex : all.numberOfCellsInTableView;
    else s[n] = all[n];
  }
  return s;
}
const lines = () => __test.takeLog().filter((l) => l.startsWith('cc.TableView: the data source has'));
const MUST = ' (a data source has numberOfCellsInTableView, tableCellAtIndex, and tableCellSizeForIndex or cellSizeForTable)';

(async function () {
  cc.Director.getInstance().runWithScene(cc.Scene.create());
  await runFrames(1);
  __test.takeLog();

  // --- which functions a data source has: [case, its functions, the line,
  // the cells shown, the container's height]
  const cases = [
    ['every function', ['numberOfCellsInTableView', 'tableCellSizeForIndex', 'tableCellAtIndex'], null, 5, 600],
    ['the size of every cell alone', ['numberOfCellsInTableView', 'cellSizeForTable', 'tableCellAtIndex'], null, 5, 600],
    ['no count (misnamed numberOfCells)', ['tableCellSizeForIndex', 'tableCellAtIndex', 'misnamed:numberOfCells'],
     'no numberOfCellsInTableView(table): the table has no cells', 0, 0],
    ['no size (misnamed tableCellSizeAtIndex)', ['numberOfCellsInTableView', 'tableCellAtIndex', 'misnamed:tableCellSizeAtIndex'],
     'neither tableCellSizeForIndex(table, idx) nor cellSizeForTable(table): every cell is 0 x 0, and the table shows none', 0, 0],
    ['no cells', ['numberOfCellsInTableView', 'cellSizeForTable'],
     'no tableCellAtIndex(table, idx): the table shows no cells', 0, 600],
    ['nothing at all', [], 'no numberOfCellsInTableView(table): the table has no cells', 0, 0],
  ];
  for (const [name, fns, line, cells, height] of cases) {
    const table = cc.TableView.create(source(fns), size(100, 100));
    table.setVerticalFillOrder(cc.TABLEVIEW_FILL_TOPDOWN);
    assertEq(lines(), line ? ['cc.TableView: the data source has ' + line + MUST] : [], name + ': the line');
    assertEq(table.getContainer().getChildrenCount(), cells, name + ': the cells shown');
    assertEq(table.getContainer().getContentSize().height, height, name + ': the container\'s height');
    // Later layouts ask again, and are not told of again.
    table.reloadData();
    table.setContentOffset({ x: 0, y: -10 });
    assertEq(lines(), [], name + ': told once');
    // Another data source of the same kind is told of once more.
    table.setDataSource(source(fns));
    table.reloadData();
    assertEq(lines().length, line ? 1 : 0, name + ': a new data source is told of again');
    assertEq(__test.takeReportedErrors(), [], name + ': no script error');
  }

  // README's example is the line as it is written.
  const readme = __test.readFile(__test.env('LV_TEST_SOURCE_DIR') + '/../README.md').replace(/\s*\n\s*/g, ' ');
  const example = /`(cc\.TableView: the data source has [^`]*)`/.exec(readme);
  assert(example, 'README shows the line');
  cc.TableView.create(source(['tableCellSizeForIndex', 'tableCellAtIndex']), size(100, 100));
  assertEq(lines(), [example[1]], 'README\'s example is the line logged');

  // A size function that throws is there: the error is reported, the size
  // falls back to cellSizeForTable (or 0 x 0), and no line says it is missing.
  const throwing = source(['numberOfCellsInTableView', 'tableCellAtIndex']);
  throwing.tableCellSizeForIndex = () => { throw new Error('no size today'); };
  const t1 = cc.TableView.create(throwing, size(100, 100));
  assertEq(lines(), [], 'a throwing size function is not missing');
  assert(__test.takeReportedErrors().some((e) => /no size today/.test(e)), 'its error is reported');
  assertEq(t1.getContainer().getContentSize().height, 0);

  // --- the numbers by name: the engine's values, read-only, apart from
  // ccui's scroll views' (which count from 0 for none)
  const NAMES = [
    ['SCROLLVIEW_DIRECTION_NONE', -1], ['SCROLLVIEW_DIRECTION_HORIZONTAL', 0],
    ['SCROLLVIEW_DIRECTION_VERTICAL', 1], ['SCROLLVIEW_DIRECTION_BOTH', 2],
    ['TABLEVIEW_FILL_TOPDOWN', 0], ['TABLEVIEW_FILL_BOTTOMUP', 1],
  ];
  for (const [name, value] of NAMES) {
    assertEq(cc[name], value, 'cc.' + name);
    cc[name] = 99;
    assertEq(cc[name], value, 'cc.' + name + ' is read-only');
  }
  assert(cc.SCROLLVIEW_DIRECTION_HORIZONTAL !== ccui.ScrollView.DIR_HORIZONTAL, 'the two kinds of scroll view number apart');

  // What each does to a table of 30 rows of 100 x 20 in a 100 x 100 view.
  const table = cc.TableView.create(source(['numberOfCellsInTableView', 'cellSizeForTable', 'tableCellAtIndex']), size(100, 100));
  const shown = () => table.getContainer().getChildren().map((c) => c.getIdx()).sort((a, b) => a - b);
  const rows = [
    ['vertical, top down', cc.SCROLLVIEW_DIRECTION_VERTICAL, cc.TABLEVIEW_FILL_TOPDOWN, [0, 1, 2, 3, 4], size(100, 600)],
    ['vertical, bottom up', cc.SCROLLVIEW_DIRECTION_VERTICAL, cc.TABLEVIEW_FILL_BOTTOMUP, [25, 26, 27, 28, 29], size(100, 600)],
    ['horizontal', cc.SCROLLVIEW_DIRECTION_HORIZONTAL, cc.TABLEVIEW_FILL_TOPDOWN, [0], size(3000, 100)],
  ];
  for (const [name, direction, order, cells, container] of rows) {
    table.setDirection(direction);
    table.setVerticalFillOrder(order);
    table.setContentOffset({ x: 0, y: 0 });
    table.reloadData();
    if (direction === cc.SCROLLVIEW_DIRECTION_VERTICAL) table.setContentOffset(table.minContainerOffset());
    assertEq([table.getDirection(), table.getVerticalFillOrder()], [direction, order], name + ': read back');
    assertEq(table.getContainer().getContentSize(), container, name + ': the container');
    assertEq(shown(), cells, name + ': the cells at the start');
  }
  assertEq(__test.takeReportedErrors(), [], 'no script error');
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
