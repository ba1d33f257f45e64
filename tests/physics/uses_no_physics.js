// A game that never makes a physics space: the physics functions are there,
// and those that need no space work.
assert(typeof cp === 'object' && typeof cp.Space === 'function', 'the physics namespace is registered');
assertEq(cp.vadd({x: 1, y: 2}, {x: 3, y: 4}), {x: 4, y: 6});
const node = new cc.Node();
node.setTag(3);
assertEq(node.getTag(), 3);
