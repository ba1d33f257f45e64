// Roots a script leaves behind are given back when the VM is torn down, while
// the JavaScript engine still runs: the runner (like the program) ends
// normally with them in place.
const node = new cc.Node();
const before = __test.rootCount();
__jsc__.addGCRootObject({ left: 'until exit' });
__jsc__.addGCRootObject(node);
__jsc__.addGCRootObject([1, 2, 3]);
assertEq(__test.rootCount(), before + 3, 'three roots from script');
