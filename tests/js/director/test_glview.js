// The view the director draws through: design resolution under every policy
// on a table of frame and design sizes, the director's sizes following it,
// frame size and zoom, scale factors, viewport and scissor, and the errors of
// its natives.
const d = cc.Director.getInstance();
assert(__test.openView(960, 720), 'a view without a window');
const v = d.getOpenGLView();
assert(v instanceof cc.GLView, 'the director hands out its view');
assert(d.getOpenGLView() === v, 'one script object for the view');
assertEq(v.getFrameSize(), { width: 960, height: 720 });
assertEq(v.isOpenGLReady(), true);
assertEq(v.windowShouldClose(), false);
assertEq(v.isRetinaDisplay(), false);
assertEq(v.getRetinaFactor(), 1);
assertEq(d.getWinSize(), { width: 960, height: 720 }, 'without a design size the frame is the window');
// Without a design size of the game's, a new frame is the design size too
// (as for a window made that size).
v.setFrameSize(800, 600);
assertEq([v.getDesignResolutionSize(), d.getWinSize(), v.getResolutionPolicy(), v.getViewPortRect()],
         [{ width: 800, height: 600 }, { width: 800, height: 600 }, 5, { x: 0, y: 0, width: 800, height: 600 }]);
v.setFrameSize(960, 720);

const EXACT_FIT = 0, NO_BORDER = 1, SHOW_ALL = 2, FIXED_HEIGHT = 3, FIXED_WIDTH = 4;
const near = (a, b) => Math.abs(a - b) < 1e-3;
function sameNumbers(actual, expected, what) {
  for (const k of Object.keys(expected)) assert(near(actual[k], expected[k]), what + '.' + k + ': ' + JSON.stringify(actual) + ' vs ' + JSON.stringify(expected));
}

// frame, design, policy -> design size held, scales, visible size and origin, viewport (frame pixels)
const rows = [
  { frame: [960, 720], design: [480, 320], policy: EXACT_FIT,
    held: [480, 320], scale: [2, 2.25], visible: [480, 320], origin: [0, 0], viewport: [0, 0, 960, 720] },
  { frame: [960, 720], design: [480, 320], policy: NO_BORDER,
    held: [480, 320], scale: [2.25, 2.25], visible: [960 / 2.25, 320], origin: [(480 - 960 / 2.25) / 2, 0],
    viewport: [(960 - 1080) / 2, 0, 1080, 720] },
  { frame: [960, 720], design: [480, 320], policy: SHOW_ALL,
    held: [480, 320], scale: [2, 2], visible: [480, 320], origin: [0, 0], viewport: [0, 40, 960, 640] },
  { frame: [960, 720], design: [480, 320], policy: FIXED_HEIGHT,
    held: [427, 320], scale: [2.25, 2.25], visible: [427, 320], origin: [0, 0],
    viewport: [(960 - 427 * 2.25) / 2, 0, 427 * 2.25, 720] },
  { frame: [960, 720], design: [480, 320], policy: FIXED_WIDTH,
    held: [480, 360], scale: [2, 2], visible: [480, 360], origin: [0, 0], viewport: [0, 0, 960, 720] },
  { frame: [800, 600], design: [800, 600], policy: SHOW_ALL,
    held: [800, 600], scale: [1, 1], visible: [800, 600], origin: [0, 0], viewport: [0, 0, 800, 600] },
  { frame: [640, 960], design: [480, 320], policy: NO_BORDER,
    held: [480, 320], scale: [3, 3], visible: [640 / 3, 320], origin: [(480 - 640 / 3) / 2, 0],
    viewport: [(640 - 1440) / 2, 0, 1440, 960] },
  { frame: [640, 960], design: [480, 320], policy: SHOW_ALL,
    held: [480, 320], scale: [4 / 3, 4 / 3], visible: [480, 320], origin: [0, 0],
    viewport: [0, (960 - 320 * 4 / 3) / 2, 640, 320 * 4 / 3] },
];
for (const r of rows) {
  const what = JSON.stringify([r.frame, r.design, r.policy]);
  v.setFrameSize(r.frame[0], r.frame[1]);
  v.setDesignResolutionSize(r.design[0], r.design[1], r.policy);
  assertEq(v.getResolutionPolicy(), r.policy, what + ' policy');
  sameNumbers(v.getDesignResolutionSize(), { width: r.held[0], height: r.held[1] }, what + ' design');
  assert(near(v.getScaleX(), r.scale[0]) && near(v.getScaleY(), r.scale[1]), what + ' scales ' + v.getScaleX() + ',' + v.getScaleY());
  sameNumbers(v.getVisibleSize(), { width: r.visible[0], height: r.visible[1] }, what + ' visible size');
  sameNumbers(v.getVisibleOrigin(), { x: r.origin[0], y: r.origin[1] }, what + ' visible origin');
  sameNumbers(v.getVisibleRect(), { x: r.origin[0], y: r.origin[1], width: r.visible[0], height: r.visible[1] }, what + ' visible rect');
  sameNumbers(v.getViewPortRect(), { x: r.viewport[0], y: r.viewport[1], width: r.viewport[2], height: r.viewport[3] }, what + ' viewport');
  // The director's sizes come from the view.
  sameNumbers(d.getWinSize(), { width: r.held[0], height: r.held[1] }, what + ' director win size');
  sameNumbers(d.getVisibleSize(), { width: r.visible[0], height: r.visible[1] }, what + ' director visible size');
  sameNumbers(d.getVisibleOrigin(), { x: r.origin[0], y: r.origin[1] }, what + ' director visible origin');
  sameNumbers(d.convertToGL({ x: 1, y: 2 }), { x: 1, y: r.held[1] - 2 }, what + ' convertToGL');
}

// With a design size of the game's, a new frame keeps it: the policy fits it
// into the frame.
v.setFrameSize(960, 720);
v.setDesignResolutionSize(480, 320, SHOW_ALL);
v.setFrameSize(1200, 600);
assertEq([v.getDesignResolutionSize(), v.getResolutionPolicy(), v.getScaleX(), v.getViewPortRect()],
         [{ width: 480, height: 320 }, SHOW_ALL, 1.875, { x: 150, y: 0, width: 900, height: 600 }]);

// Sizes that are not positive and finite, and policies that are not policies, change nothing.
v.setFrameSize(960, 720);
v.setDesignResolutionSize(480, 320, SHOW_ALL);
const settled = () => [v.getDesignResolutionSize(), v.getResolutionPolicy(), v.getScaleX(), v.getScaleY(),
                       v.getViewPortRect(), v.getFrameSize()];
const before = settled();
[[0, 320, SHOW_ALL], [480, 0, SHOW_ALL], [-480, 320, EXACT_FIT], [NaN, 320, SHOW_ALL], [Infinity, 320, SHOW_ALL],
 [480, -Infinity, NO_BORDER], [480, 320, 5], [480, 320, -1],
 [480, 320, 99], [480, 320, 2147483647]].forEach((args) => {
  v.setDesignResolutionSize.apply(v, args);
  assertEq(settled(), before, 'ignored: ' + JSON.stringify(args));
});
[[0, 100], [100, -1], [Infinity, 100], [100, NaN]].forEach((args) => {
  v.setFrameSize.apply(v, args);
  assertEq(settled(), before, 'a frame size ignored: ' + JSON.stringify(args));
});

// Zoom, content scale, name, viewport and scissor.
assertEq(v.getFrameZoomFactor(), 1);
v.setFrameZoomFactor(2);
assertEq(v.getFrameZoomFactor(), 2);
[0, -3, Infinity, NaN].forEach((zoom) => v.setFrameZoomFactor(zoom));
assertEq(v.getFrameZoomFactor(), 2, 'a zoom that is not positive and finite is ignored');
v.setFrameZoomFactor(1);
assertEq(v.setContentScaleFactor(2), true);
assertEq(v.getContentScaleFactor(), 2);
assertEq(v.setContentScaleFactor(0), false);
assertEq(v.getContentScaleFactor(), 2);
v.setContentScaleFactor(1);
assertEq(v.getViewName(), 'lumiverk-test');
v.setViewName(12);
assertEq(v.getViewName(), '12');
assertEq(v.isScissorEnabled(), false);
v.setScissorInPoints(1, 2, 3, 4);
assertEq(v.isScissorEnabled(), true);
assertEq(v.getScissorRect(), { x: 1, y: 2, width: 3, height: 4 });
v.setViewPortInPoints(0, 0, 480, 320);
assertEq(v.getViewPortRect(), before[4], 'drawing into a viewport does not move the fitted one');
d.setViewport();
d.setProjection(0);
const ortho = d.getMatrix(1);
assertClose(ortho.a, 2 / 480, 1e-7);
assertClose(ortho.d, 2 / 320, 1e-7);
v.setIMEKeyboardState('yes');
v.setIMEKeyboardState(0);
v.pollEvents();
const r1 = v.getVisibleRect(), r2 = v.getVisibleRect();
assert(r1 !== r2, 'a fresh object on every call');
r1.x = 99;
assertEq(v.getVisibleRect().x, 0);

// Statics, and errors.
assertEq(cc.GLView.getGLContextAttrs(), null, 'the context attributes have no script form');
[
  [() => cc.GLView.setGLContextAttrs({ redBits: 8 }), 'js_cocos2dx_GLView_setGLContextAttrs : Error processing arguments'],
  [() => cc.GLView.setGLContextAttrs(), 'js_cocos2dx_GLView_setGLContextAttrs : wrong number of arguments'],
  [() => cc.GLView.getGLContextAttrs(1), 'js_cocos2dx_GLView_getGLContextAttrs : wrong number of arguments'],
  [() => v.setDesignResolutionSize(960, 640, 'abc'), 'js_cocos2dx_GLView_setDesignResolutionSize : Error processing arguments'],
  [() => v.setDesignResolutionSize(960, 640), 'js_cocos2dx_GLView_setDesignResolutionSize : wrong number of arguments: 2, was expecting 3'],
  [() => v.setFrameSize(1), 'js_cocos2dx_GLView_setFrameSize : wrong number of arguments: 1, was expecting 2'],
  [() => cc.GLView.prototype.getFrameSize.call({}), 'js_cocos2dx_GLView_getFrameSize : Invalid Native Object'],
  [() => cc.GLView.prototype.getFrameSize.call(d), 'js_cocos2dx_GLView_getFrameSize : Invalid Native Object'],
  [() => d.setOpenGLView(d), 'js_cocos2dx_Director_setOpenGLView : Error processing arguments'],
].forEach(([fn, message]) => assertThrows(fn, message));
assertEq(settled()[0], before[0], 'no failed call changed the view');
d.setOpenGLView(v);
assert(d.getOpenGLView() === v);
