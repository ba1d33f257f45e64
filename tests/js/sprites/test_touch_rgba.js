// cc.Touch: id, current, previous and start locations in view and GL
// coordinates, the delta; cc.LayerRGBA and cc.NodeRGBA as constructible
// layer and node classes.
const h = cc.Director.getInstance().getWinSize().height;

const t = new cc.Touch();
assert(t instanceof cc.Touch);
t.setTouchInfo(3, 10, 20);
assertEq([t.getID(), t.getLocationInView(), t.getStartLocationInView(), t.getPreviousLocationInView()],
         [3, { x: 10, y: 20 }, { x: 10, y: 20 }, { x: 10, y: 20 }], 'the first point is all three');
t.setTouchInfo(4, 15, 5);
assertEq([t.getID(), t.getLocationInView(), t.getPreviousLocationInView(), t.getStartLocationInView()],
         [4, { x: 15, y: 5 }, { x: 10, y: 20 }, { x: 10, y: 20 }], 'later points move on');
assertEq([t.getLocation(), t.getPreviousLocation(), t.getStartLocation()],
         [{ x: 15, y: h - 5 }, { x: 10, y: h - 20 }, { x: 10, y: h - 20 }], 'GL coordinates flip y');
assertEq(t.getDelta(), { x: 5, y: 15 }, 'the delta in GL coordinates');
t.setTouchInfo('7', '1.5', {});
assertEq(t.getID(), 7);
assert(Number.isNaN(t.getLocationInView().y), 'a float from an object is NaN');
const touchErrors = [
  [() => t.setTouchInfo(1, 2), /js_cocos2dx_Touch_setTouchInfo : wrong number of arguments: 2, was expecting 3/],
  [() => t.setTouchInfo(NaN, 2, 3), 'js_cocos2dx_Touch_setTouchInfo : Error processing arguments'],
  [() => t.getID(1), /js_cocos2dx_Touch_getID : wrong number of arguments: 1, was expecting 0/],
  [() => cc.Touch.prototype.getLocation.call(new cc.Node()), 'js_cocos2dx_Touch_getLocation : Invalid Native Object'],
];
for (const [fn, message] of touchErrors) assertThrows(fn, message, String(fn));

const layer = cc.LayerRGBA.create();
assert(layer instanceof cc.LayerRGBA && layer instanceof cc.Layer && layer instanceof cc.Node, 'cc.LayerRGBA.create');
assert(new cc.LayerRGBA() instanceof cc.LayerRGBA, 'JS constructor');
assertThrows(() => cc.LayerRGBA.create(1), 'js_cocos2dx___LayerRGBA_create : wrong number of arguments');
const node = new cc.NodeRGBA();
assert(node instanceof cc.NodeRGBA && node instanceof cc.Node, 'cc.NodeRGBA');
node.addChild(layer);
assertEq(node.getChildrenCount(), 1, 'node methods come from cc.Node');
