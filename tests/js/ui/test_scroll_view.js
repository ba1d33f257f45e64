// ccui.ScrollView: the inner container and its range, jumps and scrolls to
// edges and percents advancing frame by frame, drags through the event
// dispatcher (following the finger, gliding on after a quick release,
// overshooting and bouncing back when bounce is on), the scroll events each
// move reports, children living in the container, and the Part's messages.
const BEGAN = 0, MOVED = 1, ENDED = 2;
const TOP = 0, BOTTOM = 1, LEFT = 2, RIGHT = 3, SCROLLING = 4, BOUNCE_TOP = 5, BOUNCE_BOTTOM = 6;
const VERTICAL = 1, HORIZONTAL = 2, BOTH = 3;
const pt = (x, y) => ({ x, y }), size = (width, height) => ({ width, height });
__test.openView(480, 320);
const H = cc.Director.getInstance().getWinSize().height;
function touch(code, x, y) { __core4.touch(code, [[7, x, H - y]]); }   // x, y in the scene's coordinates

(async function () {
  const director = cc.Director.getInstance();
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(1);

  const sv = ccui.ScrollView.create();
  assert(sv instanceof ccui.ScrollView && sv instanceof ccui.Layout, 'create makes a scroll view');
  sv.setAnchorPoint(pt(0, 0));
  sv.setPosition(pt(0, 0));
  sv.setContentSize(size(100, 100));
  sv.setInnerContainerSize(size(100, 300));
  scene.addChild(sv);
  await runFrames(1);
  const inner = sv.getInnerContainer();
  assert(inner instanceof ccui.Layout, 'the inner container is a layout');
  assert(sv.getInnerContainer() === inner, 'the same container object each time');
  assertEq(sv.getInnerContainerSize(), { width: 100, height: 300 });
  const y = () => inner.getPositionY(), x = () => inner.getPositionX();
  assertEq(y(), -200, 'the container starts with its top at the view\'s top');
  assertEq(sv.getDirection(), VERTICAL, 'vertical by default');

  // A container smaller than the view grows to the view.
  sv.setInnerContainerSize(size(50, 50));
  assertEq(sv.getInnerContainerSize(), { width: 100, height: 100 });
  sv.setInnerContainerSize(size(100, 300));
  assertEq(y(), -200, 'the top stays put when the container grows');

  // Children live in the container.
  const child = new cc.Node();
  sv.addChild(child, 0, 5);
  assert(child.getParent() === inner, 'a child goes into the inner container');
  assert(sv.getChildByTag(5) === child && sv.getChildren()[0] === child && sv.getChildrenCount() === 1);
  sv.removeChild(child);
  assertEq(sv.getChildrenCount(), 0);

  const events = [];
  sv.addEventListener(function (sender, type) {
    assert(sender === sv && this === sv, 'sender and this are the view');
    events.push(type);
  });
  const edges = () => events.filter((e) => e !== SCROLLING);

  // --- jumps: at once, each reporting the move and the edge reached
  const jumps = [
    ['jumpToBottom', [], 0, [BOTTOM]],
    ['jumpToTop', [], -200, [TOP]],
    ['jumpToPercentVertical', [50], -100, []],
    ['jumpToPercentVertical', [100], 0, [BOTTOM]],
    ['jumpToPercentVertical', [-20], -200, [TOP]],       // clamped
    ['jumpToPercentVertical', [250], 0, [BOTTOM]],
  ];
  for (const [fn, args, expected, edgeEvents] of jumps) {
    events.length = 0;
    sv[fn](...args);
    assertEq(y(), expected, fn + '(' + args + ')');
    assert(events[0] === SCROLLING, fn + ' reports scrolling');
    assertEq(edges(), edgeEvents, fn + ' edge events');
  }

  // --- a scroll advances frame by frame to its goal
  sv.jumpToTop();
  events.length = 0;
  sv.scrollToPercentVertical(50, 0.5, false);
  assertEq(y(), -200, 'a scroll does not move before the next frame');
  await runFrames(15);
  assert(y() > -200 && y() < -100, 'half way through the scroll: ' + y());
  assertClose(y(), -150, 3);
  await runFrames(20);
  assertEq(y(), -100, 'the scroll ends on its goal');
  assert(events.length >= 25 && edges().length === 0, 'one scrolling event a frame, no edge: ' + events.length);
  events.length = 0;
  sv.scrollToBottom(0.3, true);
  await runFrames(5);
  assert(y() > -100 + 50 * 0.3, 'an attenuated scroll starts fast: ' + y());
  await runFrames(20);
  assertEq(y(), 0);
  assertEq(edges(), [BOTTOM], 'the bottom reached once');

  // A horizontal view moves only across.
  sv.setDirection(HORIZONTAL);
  sv.setInnerContainerSize(size(400, 100));
  sv.jumpToPercentHorizontal(100);
  assertEq([x(), y()], [-300, 0]);
  sv.jumpToLeft();
  assertEq(x(), 0);
  sv.scrollToRight(0.2, false);
  await runFrames(15);
  assertEq(x(), -300);
  // Both directions at once only for a view that scrolls both ways.
  sv.jumpToPercentBothDirection(pt(50, 50));
  assertEq(x(), -300, 'a horizontal view ignores the both-direction call');
  sv.setDirection(BOTH);
  sv.setInnerContainerSize(size(400, 300));
  sv.jumpToPercentBothDirection(pt(50, 50));
  assertEq([x(), y()], [-150, -100]);
  sv.setDirection(99);
  assertEq(sv.getDirection(), 99, 'a direction the engine does not know is kept as given');
  sv.setDirection(VERTICAL);
  sv.setInnerContainerSize(size(100, 300));

  // --- drags through the event dispatcher
  sv.setInertiaScrollEnabled(false);
  sv.jumpToTop();
  events.length = 0;
  touch(BEGAN, 50, 50);
  touch(MOVED, 50, 80);
  assertEq(y(), -170, 'the container follows the finger');
  touch(MOVED, 90, 90);
  assertEq([x(), y()], [0, -160], 'only along the view\'s direction');
  touch(ENDED, 90, 90);
  await runFrames(30);
  assertEq(y(), -160, 'without inertia it stays where it was let go');
  assertEq(events, [SCROLLING, SCROLLING]);

  // With inertia a quick release glides on, slowing down, within the range.
  sv.setInertiaScrollEnabled(true);
  touch(BEGAN, 50, 20);
  touch(MOVED, 50, 60);
  touch(ENDED, 50, 60);
  const released = y();
  await runFrames(3);
  assert(y() > released, 'it glides on after the release');
  await runFrames(40);
  assert(y() <= 0 && y() > released + 40, 'the glide ends within the range: ' + y());

  // Without bounce a drag stops at the edge; with it the container
  // overshoots and bounces back.
  sv.jumpToTop();
  touch(BEGAN, 50, 80);
  touch(MOVED, 50, 40);
  assertEq(y(), -200, 'no overshoot without bounce');
  touch(ENDED, 50, 40);
  await runFrames(2);
  sv.setBounceEnabled(true);
  assert(sv.isBounceEnabled());
  sv.jumpToTop();
  events.length = 0;
  touch(BEGAN, 50, 80);
  touch(MOVED, 50, 40);
  assert(y() < -200, 'the container overshoots the top: ' + y());
  touch(ENDED, 50, 40);
  assert(events.indexOf(BOUNCE_TOP) >= 0, 'the bounce from the top is reported');
  await runFrames(30);
  assertEq(y(), -200, 'it bounces back to the top');
  sv.jumpToBottom();
  events.length = 0;
  touch(BEGAN, 50, 40);
  touch(MOVED, 50, 80);
  touch(ENDED, 50, 80);
  await runFrames(30);
  assertEq(y(), 0);
  assert(events.indexOf(BOUNCE_BOTTOM) >= 0, 'the bounce from the bottom');

  // A listener that replaces itself from inside its call: the next event
  // goes to the new one.
  const order = [];
  sv.addEventListener(function () {
    order.push('first');
    sv.addEventListener(function () { order.push('second'); });
  });
  sv.jumpToPercentVertical(30);
  sv.jumpToPercentVertical(60);
  assertEq(order.slice(0, 2), ['first', 'second']);

  // A view released while it scrolls stops cleanly.
  const gone = ccui.ScrollView.create();
  gone.setContentSize(size(50, 50));
  gone.setInnerContainerSize(size(50, 500));
  scene.addChild(gone);
  gone.scrollToBottom(1, false);
  await runFrames(2);
  gone.removeFromParent();
  await runFrames(5);
  __test.gc();

  // --- the Part's messages
  const errors = [
    [() => sv.scrollToBottom(1), 'js_cocos2dx_ui_ScrollView_scrollToBottom : wrong number of arguments: 1, was expecting 2'],
    [() => sv.scrollToPercentBothDirection(5, 1, true), 'js_cocos2dx_ui_ScrollView_scrollToPercentBothDirection : Error processing arguments'],
    [() => sv.scrollToPercentBothDirection(pt(1, 1)), 'js_cocos2dx_ui_ScrollView_scrollToPercentBothDirection : wrong number of arguments: 1, was expecting 3'],
    [() => ccui.ScrollView.create(1), 'js_cocos2dx_ui_ScrollView_create : wrong number of arguments'],
    [() => ccui.ScrollView.createInstance(1), 'js_cocos2dx_ui_ScrollView_createInstance : wrong number of arguments'],
    [() => sv.setInnerContainerSize(5), 'js_cocos2dx_ui_ScrollView_setInnerContainerSize : Error processing arguments'],
    [() => sv.jumpToTop.call({}), 'js_cocos2dx_ui_ScrollView_jumpToTop : Invalid Native Object'],
    [() => sv.jumpToTop.call(new cc.Node()), 'js_cocos2dx_ui_ScrollView_jumpToTop : Invalid Native Object'],
  ];
  for (const [fn, message] of errors) assertThrows(fn, message);
  __test.takeLog();
  assert(ccui.ScrollView.createInstance() instanceof ccui.ScrollView, 'createInstance makes a scroll view');
  // A view made by new (never initialised) answers every query.
  const bare = new ccui.ScrollView();
  assert(bare.getInnerContainer() instanceof ccui.Layout);
  bare.jumpToBottom();
  bare.scrollToTop(0.1, true);
  await runFrames(10);
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
