// ccui.ListView: items pushed and inserted (the script's widgets and clones
// of the model item), removed by index, found by index and by widget, laid
// out in a column or a row by gravity and margin, and selected by touches
// through the event dispatcher; indices out of range read null and remove
// nothing, inserts clamp; the Part's messages.
const BEGAN = 0, ENDED = 2;
const START = 0, END = 1;
const LEFT = 0, RIGHT = 1, CENTER_HORIZONTAL = 2, TOP = 3, BOTTOM = 4, CENTER_VERTICAL = 5;
const VERTICAL = 1, HORIZONTAL = 2;
const pt = (x, y) => ({ x, y }), size = (width, height) => ({ width, height });
__test.openView(480, 320);
const H = cc.Director.getInstance().getWinSize().height;
function touch(code, x, y) { __core4.touch(code, [[3, x, H - y]]); }

function item(w, h, tag) {
  const it = new ccui.Layout();
  it.setAnchorPoint(pt(0, 0));
  it.setContentSize(size(w, h));
  it.setTag(tag);
  return it;
}
const tags = (lv) => lv.getItems().map((i) => i.getTag());

(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  const lv = ccui.ListView.create();
  assert(lv instanceof ccui.ListView && lv instanceof ccui.ScrollView, 'a list view is a scroll view');
  assertEq(lv.getItems(), [], 'no items at first');
  assertEq(lv.getCurSelectedIndex(), -1);
  lv.setAnchorPoint(pt(0, 0));
  lv.setContentSize(size(100, 100));
  scene.addChild(lv);

  // --- pushing, inserting, removing
  const a = item(40, 30, 1), b = item(60, 30, 2), c = item(20, 30, 3);
  lv.pushBackCustomItem(a);
  lv.pushBackCustomItem(b);
  lv.pushBackCustomItem(c);
  const items = lv.getItems();
  assert(items[0] === a && items[1] === b && items[2] === c, 'the same objects in order');
  assert(lv.getItems() !== items, 'a new array each call');
  items.length = 0;
  assertEq(lv.getItems().length, 3, 'changing the array changes nothing');
  assert(lv.getItem(1) === b && lv.getIndex(c) === 2);
  const steps = [
    ['getItem', [99], null], ['getItem', [-1], null], ['getItem', [3], null],
    ['getIndex', [new ccui.Widget()], -1],
  ];
  for (const [fn, args, expected] of steps) assertEq(lv[fn](...args), expected, fn + '(' + args + ')');

  const table = [
    // [operation, expected tags]
    [() => lv.insertCustomItem(item(10, 10, 4), 1), [1, 4, 2, 3]],
    [() => lv.insertCustomItem(item(10, 10, 5), -5), [5, 1, 4, 2, 3]],          // clamped to the start
    [() => lv.insertCustomItem(item(10, 10, 6), 99), [5, 1, 4, 2, 3, 6]],      // clamped to the end
    [() => lv.removeItem(99), [5, 1, 4, 2, 3, 6]],                             // nothing to remove
    [() => lv.removeItem(-1), [5, 1, 4, 2, 3, 6]],
    [() => lv.removeItem(0), [1, 4, 2, 3, 6]],
    [() => lv.removeLastItem(), [1, 4, 2, 3]],
    [() => lv.removeItem(1), [1, 2, 3]],
    [() => lv.insertCustomItem(item(10, 10, 7), 1.9), [1, 7, 2, 3]],           // an index is an integer
    [() => lv.removeItem('1'), [1, 2, 3]],
  ];
  for (const [op, expected] of table) {
    op();
    assertEq(tags(lv), expected, String(op));
    assertEq(lv.getInnerContainer().getChildrenCount(), expected.length, 'the items are the container\'s children');
  }
  // An item already in a tree is not taken twice.
  lv.pushBackCustomItem(a);
  assertEq(tags(lv), [1, 2, 3]);

  // Default items are clones of the model.
  lv.pushBackDefaultItem();
  assertEq(tags(lv), [1, 2, 3], 'no model, no default item');
  const model = item(50, 20, 9);
  lv.setItemModel(model);
  lv.pushBackDefaultItem();
  lv.insertDefaultItem(0);
  const made = lv.getItems();
  assertEq(tags(lv), [9, 1, 2, 3, 9]);
  assert(made[0] instanceof ccui.Layout && made[0] !== model && made[4] !== model && made[0] !== made[4],
         'each default item is a new clone of the model\'s class');
  assertEq(made[0].getContentSize(), size(50, 20));
  lv.removeItem(4);
  lv.removeItem(0);

  // --- layout: a column from the top, a margin apart, by gravity
  lv.setItemsMargin(5);
  assertEq(lv.getItemsMargin(), 5);
  const layouts = [
    [LEFT, [[0, 70], [0, 35], [0, 0]]],
    [RIGHT, [[60, 70], [40, 35], [80, 0]]],
    [CENTER_HORIZONTAL, [[30, 70], [20, 35], [40, 0]]],
  ];
  for (const [gravity, corners] of layouts) {
    lv.setGravity(gravity);
    lv.refreshView();
    // Layouts are anchored at their bottom-left corner.
    assertEq([a, b, c].map((w) => [w.getPositionX(), w.getPositionY()]), corners, 'gravity ' + gravity);
  }
  assertEq(lv.getInnerContainerSize(), size(100, 100), 'three items and two margins fit the view');
  lv.setItemsMargin(40);
  lv.doLayout();
  assertEq(lv.getInnerContainerSize(), size(100, 170), 'the container grows with the line');
  assertEq(a.getPositionY(), 140, 'the first item at the top');
  // A row from the left.
  lv.setDirection(HORIZONTAL);
  lv.setItemsMargin(10);
  lv.setGravity(TOP);
  lv.refreshView();
  assertEq([a, b, c].map((w) => [w.getPositionX(), w.getPositionY()]), [[0, 70], [50, 70], [120, 70]]);
  assertEq(lv.getInnerContainerSize(), size(140, 100));
  lv.setGravity(BOTTOM);
  lv.requestRefreshView();
  await runFrames(1);   // laid out at the next visit
  assertEq(b.getPositionY(), 0);
  lv.setGravity(99);
  lv.refreshView();
  lv.setDirection(VERTICAL);
  lv.setItemsMargin(5);
  lv.setGravity(LEFT);
  lv.refreshView();
  lv.jumpToTop();

  // --- selection by touch: an item touched (or a widget inside it)
  const events = [];
  lv.addEventListener(function (sender, type) { events.push([sender === lv, type, lv.getCurSelectedIndex()]); });
  for (const w of [a, b, c]) w.setTouchEnabled(true);
  const inside = new ccui.Widget();
  inside.setContentSize(size(10, 10));
  inside.setTouchEnabled(true);
  inside.setPosition(pt(5, 5));
  c.addChild(inside);
  await runFrames(1);
  touch(BEGAN, 10, 45);   // on b
  touch(ENDED, 10, 45);
  assertEq(lv.getCurSelectedIndex(), 1, 'the touched item is selected');
  assertEq(events, [[true, START, 1], [true, END, 1]]);
  events.length = 0;
  touch(BEGAN, 5, 5);     // on the widget inside c
  touch(ENDED, 5, 5);
  assertEq(lv.getCurSelectedIndex(), 2, 'a widget inside an item selects the item');
  assertEq(events.map((e) => e[1]), [START, END]);
  lv.removeLastItem();
  assertEq(lv.getCurSelectedIndex(), 1, 'the selection stays within the items');
  lv.removeAllItems();
  assertEq([lv.getItems().length, lv.getCurSelectedIndex()], [0, -1]);
  lv.removeLastItem();    // nothing to remove

  // --- the Part's messages
  const errors = [
    [() => lv.pushBackCustomItem(null), 'js_cocos2dx_ui_ListView_pushBackCustomItem : Error processing arguments'],
    [() => lv.pushBackCustomItem({}), 'Invalid Native Object'],
    [() => lv.pushBackCustomItem(new cc.Node()), 'js_cocos2dx_ui_ListView_pushBackCustomItem : Error processing arguments'],
    [() => lv.insertCustomItem(item(1, 1, 0), 'x'), 'js_cocos2dx_ui_ListView_insertCustomItem : Error processing arguments'],
    [() => lv.getItem(), 'js_cocos2dx_ui_ListView_getItem : wrong number of arguments: 0, was expecting 1'],
    [() => ccui.ListView.create(1), 'js_cocos2dx_ui_ListView_create : wrong number of arguments'],
    [() => lv.removeItem.call(ccui.ScrollView.create(), 0), 'js_cocos2dx_ui_ListView_removeItem : Invalid Native Object'],
  ];
  for (const [fn, message] of errors) assertThrows(fn, message);
  __test.takeLog();
  assert(ccui.ListView.createInstance() instanceof ccui.ListView);
  const bare = new ccui.ListView();
  bare.pushBackCustomItem(item(5, 5, 1));
  bare.refreshView();
  assertEq(bare.getItems().length, 1);
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
