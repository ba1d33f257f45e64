// A widget's size and its hits agree: one without area (a button made with
// no image is 0 x 0, a widget or layout never given a size) is hit by no
// point, its own position included, and a tap there reaches none of its
// listeners; given a size, the same widget takes the tap.
const BEGAN = 0, ENDED = 2;
(async function () {
  __test.openView(960, 640);
  const director = cc.Director.getInstance();
  const H = director.getWinSize().height;
  const tap = (x, y) => {
    __core4.touch(BEGAN, [[1, x, H - y]]);
    __core4.touch(ENDED, [[1, x, H - y]]);
  };
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(1);

  // [what, make, the size it reports]
  const EMPTY = [
    ['a button with no image', () => ccui.Button.create(), { width: 0, height: 0 }],
    ['a button with no image and a title', () => { const b = ccui.Button.create(); b.setTitleText('Go'); return b; },
     { width: 0, height: 0 }],
    ['a plain widget', () => ccui.Widget.create(), { width: 0, height: 0 }],
    ['a layout', () => ccui.Layout.create(), { width: 0, height: 0 }],
    ['a widget of no height', () => { const w = ccui.Widget.create(); w.setContentSize({ width: 80, height: 0 }); return w; },
     { width: 80, height: 0 }],
  ];
  for (const [what, make, size] of EMPTY) {
    const w = make();
    w.setPosition(300, 200);
    w.setTouchEnabled(true);
    scene.addChild(w);
    const seen = [];
    w.addTouchEventListener(function (s, t) { seen.push(t); });
    w.addClickEventListener(function () { seen.push('click'); });
    assertEq(w.getContentSize(), size, what + ': its size');
    const at = w.convertToWorldSpace({ x: 0, y: 0 });
    assertEq([w.hitTest(at), w.hitTest({ x: 300, y: 200 })], [false, false], what + ': no point hits it');
    tap(300, 200);
    assertEq(seen, [], what + ': a tap on it reaches no listener');
    // The same widget with an area takes the tap.
    w.setContentSize({ width: 100, height: 40 });
    assert(w.hitTest({ x: 300, y: 200 }), what + ': hit once it has a size');
    tap(300, 200);
    assertEq(seen, [BEGAN, ENDED, 'click'], what + ': tapped once it has a size');
    w.removeFromParent();
  }
})();
