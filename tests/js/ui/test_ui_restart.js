// A restart of the VM registers the thirty UI classes again with new
// prototypes; widgets that outlive the old VM keep their listeners from an
// earlier VM silent (no script runs for them), and the new VM's natives
// work as before.
const phase = __test.phase;
(async function () {
  __test.openView(960, 640);
  const director = cc.Director.getInstance();
  const H = director.getWinSize().height;
  const tap = (x, y) => { __core4.touch(0, [[1, x, H - y]]); __core4.touch(2, [[1, x, H - y]]); };
  assertEq(Object.getOwnPropertyNames(ccui).filter((n) => typeof ccui[n] === 'function').length, 30);
  assertThrows(() => new ccui.Button().getTitleText(1),
               'js_cocos2dx_ui_Button_getTitleText : wrong number of arguments: 1, was expecting 0');
  if (phase === 0) {
    ccui.Widget.prototype.marker = 'old';
    const scene = cc.Scene.create();
    director.runWithScene(scene);
    await runFrames(1);
    const b = ccui.Button.create();
    b.setContentSize({ width: 50, height: 50 });
    b.setPosition(100, 100);
    b.retain();   // outlives the VM
    scene.addChild(b);
    b.addTouchEventListener(function () { __test.stash('ran', 'old listener'); }, {});
    b.addTouchEventListener(function () { __test.stash('ran', 'old function'); });
    b.addClickEventListener(function () { __test.stash('ran', 'old click'); });
    tap(100, 100);
    assertEq(__test.stash('ran'), 'old click');
    __test.stash('ran', '');
    __restartVM();
  } else if (phase === 1) {
    assertEq(ccui.Widget.prototype.marker, undefined, 'new prototypes');
    // The old button may still be in the director's scene; touching it runs nothing.
    tap(100, 100);
    await runFrames(1);
    assertEq(__test.stash('ran') || '', '', 'no listener of the old VM ran');
    const scene = cc.Scene.create();
    director.replaceScene(scene);
    await runFrames(2);
    const box = ccui.CheckBox.create();
    const seen = [];
    box.addEventListener(function (s, t) { seen.push(t); }, {});
    box.setContentSize({ width: 20, height: 20 });
    box.setPosition(300, 300);
    scene.addChild(box);
    tap(300, 300);
    assertEq(seen, [0], 'listeners of the new VM work');
  }
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
