// Menu items clicked through the engine's activate (callback and `this` from
// the item's reserved slots), their factories and errors, menus, toggles,
// the layer multiplexer, CallFunc with and without data, and a node's
// default life-cycle natives.
const director = cc.Director.getInstance();

(async function () {
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(2);

  // --- menu items
  const clicks = [];
  const f = function (sender) { clicks.push([this, sender]); };
  const owner = { name: 'owner' };

  const plainItem = cc.MenuItem.create(f);
  assert(plainItem instanceof cc.MenuItem, 'cc.MenuItem.create');
  __core4.activate(plainItem);
  assertEq(clicks.length, 1);
  assert(clicks[0][0] === plainItem && clicks[0][1] === plainItem, 'no `this` given: the item is `this` and argument');

  clicks.length = 0;
  const withThis = cc.MenuItem.create(f, owner);
  __core4.activate(withThis);
  assert(clicks[0][0] === owner && clicks[0][1] === withThis, '`this` from the second argument');

  // A third argument is not a `this` for cc.MenuItem.create.
  clicks.length = 0;
  __core4.activate(cc.MenuItem.create(f, owner, 'x'));
  assert(clicks[0][0] !== owner, 'three arguments: no `this`');

  clicks.length = 0;
  const font = cc.MenuItemFont.create('Start', f);
  assert(font instanceof cc.MenuItemFont, 'cc.MenuItemFont.create');
  assertEq(__core4.slot(font, 1), undefined, 'slot 1 stays undefined');
  assert(__core4.slot(font, 0) === f, 'slot 0 holds the callback');
  __core4.activate(font);
  assert(clicks[0][0] === font && clicks[0][1] === font);
  assert(cc.MenuItemFont.create(5) instanceof cc.MenuItemFont, 'a non-string text gives an item');
  assert(cc.MenuItemFont.create('x') instanceof cc.MenuItemFont, 'no callback');

  // setCallback replaces slot 0 and (with two arguments) slot 1.
  clicks.length = 0;
  const g = function (sender) { clicks.push(['g', this, sender]); };
  font.setCallback(g, owner);
  __core4.activate(font);
  assert(clicks[0][0] === 'g' && clicks[0][1] === owner && clicks[0][2] === font, 'setCallback(g, owner)');
  const h = function () { clicks.push(['h', this]); };
  font.setCallback(h);
  __core4.activate(font);
  assert(clicks[1][0] === 'h' && clicks[1][1] === owner, 'setCallback(h) keeps the old `this`');
  assertThrows(() => font.setCallback(), 'wrong number of arguments: 0, was expecting 1 or 2');
  assertThrows(() => font.setCallback(undefined), 'The callback function is undefined.');
  assertThrows(() => cc.MenuItem.prototype.setCallback.call({}, f), 'Invalid Native Object');

  // An item whose callback throws: reported, the engine goes on.
  const thrower = cc.MenuItem.create(function () { throw new Error('click failed'); });
  __core4.activate(thrower);
  assert(__test.takeReportedErrors().length <= 1, 'at most one report');

  // Labels and sprites.
  const label = new cc.Node();
  clicks.length = 0;
  const labelItem = cc.MenuItemLabel.create(label, f, owner);
  assert(labelItem instanceof cc.MenuItemLabel);
  __core4.activate(labelItem);
  assert(clicks[0][0] === owner);
  assertThrows(() => cc.MenuItemLabel.create(), 'wrong number of arguments: 0, was expecting 1 or 2 or 3');
  assertThrows(() => cc.MenuItemLabel.create({}), 'Invalid Native Object');

  const normal = new cc.Node(), selected = new cc.Node(), disabled = new cc.Node();
  clicks.length = 0;
  __core4.activate(cc.MenuItemSprite.create(normal, selected, f));
  assert(clicks[0][1] === clicks[0][0], '(normal, selected, f): f with the item as `this`');
  clicks.length = 0;
  __core4.activate(cc.MenuItemSprite.create(normal, selected, disabled, f, owner));
  assert(clicks[0][0] === owner, '(normal, selected, disabled, f, obj)');
  clicks.length = 0;
  __core4.activate(cc.MenuItemSprite.create(normal, selected, f, owner, 'extra'));
  assert(clicks[0][0] !== owner, 'five arguments after a function: no `this`');
  clicks.length = 0;
  __core4.activate(cc.MenuItemSprite.create(normal, selected, f, owner));
  assert(clicks[0][0] === owner, 'four arguments after a function: the fourth is `this`');
  assertThrows(() => cc.MenuItemSprite.create(normal), 'Invalid number of arguments. Expecting: 2 <= args <= 5');
  assertThrows(() => cc.MenuItemSprite.create(normal, {}), 'Invalid Native Object');
  assertThrows(() => cc.MenuItemSprite.create(normal, selected, {}), 'Invalid Native Object');

  // Atlas fonts: the sixth argument is the callback, the seventh `this` only
  // when exactly seven are given.
  clicks.length = 0;
  __core4.activate(cc.MenuItemAtlasFont.create('1', 'chars.png', 8, 8, 48, f, owner));
  assert(clicks[0][0] === owner);
  clicks.length = 0;
  __core4.activate(cc.MenuItemAtlasFont.create('1', 'chars.png', 8, 8, 48, f, owner, 'extra'));
  assert(clicks[0][0] !== owner, 'eight arguments: no `this`');
  assertThrows(() => cc.MenuItemAtlasFont.create('1', 'chars.png', 8, 8), 'wrong number of arguments');
  assertThrows(() => cc.MenuItemAtlasFont.create('1', 'chars.png', NaN, 8, 48), 'Error processing arguments');
  assertThrows(() => cc.MenuItem.create(), 'wrong number of arguments');

  // Toggles and menus.
  const a = cc.MenuItemFont.create('a'), b = cc.MenuItemFont.create('b');
  const toggle = cc.MenuItemToggle._create(a, b);
  assert(toggle instanceof cc.MenuItemToggle, 'a toggle');
  assertThrows(() => cc.MenuItemToggle._create(), 'wrong number of arguments');
  assertThrows(() => cc.MenuItemToggle._create(a, new cc.Node()), 'Invalid Native Object');
  const empty = cc.Menu._create();
  assert(empty instanceof cc.Menu && empty.getChildrenCount() === 0, 'an empty menu');
  const menu = cc.Menu._create(plainItem, font, toggle);
  assertEq(menu.getChildrenCount(), 3);
  assertThrows(() => cc.Menu._create(plainItem, {}), 'Invalid Native Object');
  assertEq(menu.alignItemsInColumns(2, 1), undefined);
  assertEq(menu.alignItemsInRows(1, 1, 1, 7), undefined, 'counts that do not match the items are tolerated');
  assertEq(menu.alignItemsInColumns({}, 'x'), undefined, 'any values are taken as counts');
  assertThrows(() => cc.Menu.prototype.alignItemsInRows.call(new cc.Node(), 1), 'Invalid Native Object');

  const l1 = new cc.Layer(), l2 = new cc.Layer();
  const mux = cc.LayerMultiplex.create(l1, {}, l2);
  assert(mux instanceof cc.LayerMultiplex, 'a multiplexer (the plain object is left out)');
  assert(mux.getChildren()[0] === l1, 'the first layer shows');

  // --- CallFunc
  const node = new cc.Node();
  scene.addChild(node);
  const runs = [];
  const data = { payload: [1, 2, 3] };
  const withData = cc.CallFunc.create(function (target, d) { runs.push([this, target, d]); }, owner, data);
  assert(withData instanceof cc.CallFunc, 'a CallFunc');
  node.runAction(withData);
  garbageCollect();
  __test.gc();
  await runFrames(2);
  assertEq(runs.length, 1);
  assert(runs[0][0] === owner && runs[0][1] === node && runs[0][2] === data, '(f, obj, data): `this` obj, (node, data)');
  // (An action nobody runs or retains goes at the end of its frame.)
  const bare = cc.CallFunc.create(function (target) { runs.push([this, target, arguments.length]); });
  node.runAction(bare);
  await runFrames(2);
  assert(runs[1][1] === node && runs[1][2] === 1, '(f): one argument, the node');
  assert(runs[1][0] !== owner, 'no `this` given');
  const re = cc.CallFunc.create(function () {});
  assertEq(re.initWithFunction(function (t, d) { runs.push(['re', d]); }, null, 7), undefined);
  node.runAction(re);
  await runFrames(2);
  assertEq(runs[2], ['re', 7], 'initWithFunction replaces the function');
  // A repeated CallFunc hands each run its own node, across collections
  // (script objects move) and nodes going and coming (a new node may take a
  // dropped one's memory); clones run on other nodes get theirs.
  const seen = [];
  const tick = cc.CallFunc.create(function (target, d) { seen.push([target, d]); }, null, 'd');
  const repeated = cc.RepeatForever.create(cc.Sequence.create(cc.DelayTime.create(0), tick));
  node.runAction(repeated);
  await runFrames(3);
  __test.gc();
  await runFrames(3);
  assert(seen.length >= 4 && seen.every((s) => s[0] === node && s[1] === 'd'), 'every call gets the node and data');
  let running = repeated;
  let holder = node;
  for (let round = 0; round < 3; ++round) {
    const copy = running.clone();
    if (holder === node) node.stopAllActions(); else holder.removeFromParent();
    __test.gc();
    const other = new cc.Node();
    scene.addChild(other);
    other.runAction(copy);
    seen.length = 0;
    await runFrames(3);
    assert(seen.length >= 2 && seen.every((s) => s[0] === other), 'round ' + round + ': the clone gets its own node');
    running = copy;
    holder = other;
  }
  const last = running.clone();
  holder.removeFromParent();
  __test.gc();
  node.runAction(last);
  seen.length = 0;
  await runFrames(3);
  assert(seen.length >= 2 && seen.every((s) => s[0] === node), 'back on the first node');
  node.stopAllActions();
  assertThrows(() => cc.CallFunc.create(), 'Invalid number of arguments');
  assertThrows(() => cc.CallFunc.create(f, 1, 2, 3), 'Invalid number of arguments');
  assertThrows(() => cc.CallFunc.create(5), 'Error processing arguments');
  assertThrows(() => cc.CallFunc.prototype.initWithFunction.call({}, f), 'Invalid Native Object');
  assertThrows(() => cc.CallFunc.create(f).initWithFunction(), 'Invalid number of arguments');

  // --- default life-cycle natives
  const events = [];
  const Custom = function () {};
  const child = new cc.Node();
  child.onEnter = function () {
    events.push('script onEnter');
    cc.Node.prototype.onEnter.call(this);   // the inherited default
    events.push('running: ' + this.isRunning());
  };
  scene.addChild(child);
  assertEq(events, ['script onEnter', 'running: true'], 'the default native runs the engine onEnter');
  assertEq(__core4.calledFromScript(), false, 'the engine took the mark');
  const plainNode = new cc.Node();
  scene.addChild(plainNode);
  assertEq(plainNode.isRunning(), true, 'a node without its own onEnter enters by the engine');
  assertThrows(() => cc.Node.prototype.onEnter.call({}), 'Invalid Native Object.');
  assertThrows(() => cc.Component.prototype.onExit.call(node), 'Invalid Native Object.');
  __test.takeLog();
  __test.takeReportedErrors();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
