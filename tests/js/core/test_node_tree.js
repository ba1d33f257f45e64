// The node tree through the generated natives: adding (all four forms),
// refusing a child that has a parent, itself or an ancestor, finding,
// reordering, sorting and removing children, tags and names.
const root = new cc.Node();
const a = new cc.Node(), b = new cc.Node(), c = new cc.Node(), d = new cc.Node();

root.addChild(a);                 // z 0
root.addChild(b, 5);              // z 5
root.addChild(c, -1, 7);          // z -1, tag 7
root.addChild(d, 2, 'dee');       // z 2, name
assertEq(root.getChildrenCount(), 4);
assertEq(root.getChildren(), [a, b, c, d], 'order of arrival until sorted');
assert(root.getChildren()[0] === a, 'the very objects addChild was given');
assertEq(c.getTag(), 7);
assertEq(d.getName(), 'dee');
assertEq(b.getLocalZOrder(), 5);
assert(a.getParent() === root && root.getParent() === null);
assertEq(a.getChildren(), [], 'a leaf has an empty array');

// Third argument: a number (or numeric text, null, true) is a tag, anything else a name.
for (const [third, tag, name] of [[2, 2, ''], ['3', 3, ''], [null, 0, ''], [true, 1, ''], ['n', -1, 'n']]) {
  const k = new cc.Node();
  root.addChild(k, 1, third);
  assertEq([k.getTag(), k.getName()], [tag, name], 'addChild(k, 1, ' + JSON.stringify(third) + ')');
  root.removeChild(k);
}

// Refused children leave everything as it was.
__test.takeLog();
root.addChild(a);          // already has a parent
root.addChild(root);       // itself
a.addChild(root);          // an ancestor
const refusals = __test.takeLog();
assertEq(refusals.length, 3);
assertEq(root.getChildrenCount(), 4);
assert(root.getParent() === null && a.getChildrenCount() === 0);

// Finding.
assert(root.getChildByTag(7) === c);
assertEq(root.getChildByTag(99), null);
assert(root.getChildByName('dee') === d);
assertEq(root.getChildByName('none'), null);

// Sorting: local z, then order of arrival; reordering is an arrival.
root.sortAllChildren();
assertEq(root.getChildren(), [c, a, d, b]);
root.reorderChild(a, 5);
root.sortAllChildren();
assertEq(root.getChildren(), [c, d, b, a], 'a moved after b, its equal in z');
a.setLocalZOrder(-5);
root.sortAllChildren();
assertEq(root.getChildren(), [a, c, d, b]);
assert(a.getOrderOfArrival() > b.getOrderOfArrival());

// Removing.
root.removeChildByTag(7);
assertEq(root.getChildren(), [a, d, b]);
root.removeChildByName('dee', false);
assertEq(root.getChildren(), [a, b]);
a.removeFromParent();
assertEq(a.getParent(), null);
b.removeFromParent(false);
assertEq(root.getChildrenCount(), 0);
for (const k of [a, b, c]) root.addChild(k);
root.removeAllChildren(false);
assertEq(root.getChildrenCount(), 0);
for (const k of [a, b]) root.addChild(k);
root.removeAllChildren();
assertEq([root.getChildrenCount(), a.getParent(), b.getParent()], [0, null, null]);
root.removeChild(a);  // not a child: nothing happens

// setParent only points; the tree is the parent's list.
const p = new cc.Node();
a.setParent(p);
assert(a.getParent() === p);
assertEq(p.getChildrenCount(), 0);
assertThrows(() => a.setParent(null), 'js_cocos2dx_Node_setParent : Error processing arguments');
// A parent pointer never makes a node its own ancestor.
const q = new cc.Node();
q.setParent(a);
__test.takeLog();
a.setParent(q);
a.setParent(a);
assertEq(__test.takeLog().length, 2, 'both refused');
assert(a.getParent() === p && q.getParent() === a);
assertEq(q.getScene(), null);

// Identity.
root.setTag(-3.9);
assertEq(root.getTag(), -3);
root.setName('root');
assertEq(root.getName(), 'root');
assertEq(typeof root.getDescription(), 'string');
assertEq(new cc.Node().getTag(), -1);

// User object: any paired object, kept alive by the node.
const keeper = new cc.Node();
keeper.setUserObject(new cc.Scheduler());
assertThrows(() => keeper.setUserObject(null), 'js_cocos2dx_Node_setUserObject : Error processing arguments');

// Components: owned by one node, one per name, removed by object or by name.
const comp = new cc.Component();
assertEq(root.addComponent(comp), true);
assertEq(root.addComponent(comp), false, 'a component has one owner');
assertEq(root.addComponent(new cc.Component()), false, 'one component per name');
assert(root.getComponent('') === comp);
assertEq(root.getComponent('other'), null);
assertEq(root.removeComponent(7), false, 'a number names a component "7"');
assertEq(root.removeComponent(comp), true);
assertEq(root.getComponent(''), null);
root.addComponent(comp);
assertEq(root.removeComponent(''), true);
root.addComponent(comp);
root.removeAllComponents();
assertEq(root.getComponent(''), null);
assertThrows(() => root.addComponent(new cc.Node()), 'js_cocos2dx_Node_addComponent : Error processing arguments');
assertThrows(() => root.removeComponent({}), 'Invalid Native Object');

// Actions: the engine's runAction hands back the action it was given.
assertEq(root.getNumberOfRunningActions(), 0);
assertEq(root.getActionByTag(1), null);
assertThrows(() => root.runAction(null), 'js_cocos2dx_Node_runAction : Error processing arguments');
assertThrows(() => root.runAction(new cc.Node()), 'js_cocos2dx_Node_runAction : Error processing arguments');
const hide = new cc.Hide();
assert(root.runAction(hide) === hide, 'the same script object comes back');
assertEq(root.getNumberOfRunningActions(), 1);
root.stopAction(hide);
assertEq(root.getNumberOfRunningActions(), 0);
root.runAction(new cc.Hide());
root.runAction(new cc.Hide());
root.stopAllActions();
assertEq(root.getNumberOfRunningActions(), 0);

// Services: the director's, replaceable.
const sched = root.getScheduler();
assert(sched instanceof cc.Scheduler);
assert(root.getScheduler() === sched && new cc.Node().getScheduler() === sched, 'one script object for the one scheduler');
assert(root.getActionManager() instanceof cc.ActionManager);
assert(root.getEventDispatcher() instanceof cc.EventDispatcher);
const own = new cc.Scheduler();
root.setScheduler(own);
assert(root.getScheduler() === own);
assertEq(root.isScheduled('nothing'), false);
