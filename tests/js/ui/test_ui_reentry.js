// Widgets whose listeners remove, free or re-initialise their own sender
// and its parent in the middle of a touch: a scroll, list or page view
// hearing a child button's touch (its drag and its release, which fire
// several events in a row), a button, a check box and a slider removing
// themselves and their parents. Nothing a listener frees is read after it.
// And a widget's own renderer taken off it by a script stays usable to the
// widget.
const BEGAN = 0, MOVED = 1, ENDED = 2;
const pt = (x, y) => ({ x, y }), size = (width, height) => ({ width, height });
__test.openView(480, 320);
const H = cc.Director.getInstance().getWinSize().height;
let touchId = 20;
function touch(code, x, y) { __core4.touch(code, [[touchId, x, H - y]]); }

async function collect() {
  __test.gc();
  await runFrames(2);
  __test.gc();
}

(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  // What a listener does to its sender `s` and the holder `h` (the layer
  // the view sits on, itself on the scene). A later event may find what an
  // earlier one freed: the binding refuses that call with a script error,
  // which the listener catches.
  const attempt = (fn) => { try { fn(); } catch (e) { assert(/Invalid Native Object|arguments/.test(e.message), e.message); } };
  const hostile = [
    ['remove the sender', (s) => s.removeFromParent()],
    ['remove the holder', (s, h) => h.removeFromParent()],
    ['remove both', (s, h) => { s.removeFromParent(); h.removeFromParent(); }],
    ['remove all of the holder\'s children', (s, h) => h.removeAllChildren()],
    ['re-initialise the sender', (s) => { s.removeAllChildren(); s.init(); }],
  ];
  // Views that hear a child button's touch; `listen` sets the view's
  // listener, `drag` is the touch (in the scene's coordinates).
  const views = [
    ['ScrollView, drag', () => {
      const v = ccui.ScrollView.create();
      v.setBounceEnabled(true);
      v.setInnerContainerSize(size(100, 300));
      return v;
    }, (v, fn) => v.addEventListener(fn), [[BEGAN, 50, 50], [MOVED, 50, 70], [MOVED, 50, 95], [ENDED, 50, 99]]],
    ['ScrollView, release past the edge', () => {
      const v = ccui.ScrollView.create();
      v.setBounceEnabled(true);
      v.setInnerContainerSize(size(100, 300));
      return v;
    }, (v, fn) => { let n = 0; v.addEventListener((...a) => { if (++n > 3) fn(...a); }); },
    [[BEGAN, 50, 50], [MOVED, 50, 20], [MOVED, 50, 5], [ENDED, 50, 2]]],
    ['ListView', () => {
      const v = ccui.ListView.create();
      return v;
    }, (v, fn) => v.addEventListener(fn), [[BEGAN, 50, 50], [MOVED, 50, 52], [ENDED, 50, 52]]],
    ['PageView', () => {
      const v = ccui.PageView.create();
      v.addPage(ccui.Layout.create());
      v.addPage(ccui.Layout.create());
      return v;
    }, (v, fn) => v.addEventListener(fn), [[BEGAN, 80, 50], [MOVED, 40, 50], [MOVED, 5, 50], [ENDED, 2, 50]]],
  ];
  for (const [what, make, listen, drag] of views) {
    for (const [how, act] of hostile) {
      let told = 0;
      (function () {
        const holder = new cc.Layer();
        scene.addChild(holder);
        const v = make();
        v.setAnchorPoint(pt(0, 0));
        v.setContentSize(size(100, 100));
        holder.addChild(v);
        const button = ccui.Button.create();
        button.setTouchEnabled(true);
        button.ignoreContentAdaptWithSize(false);
        button.setContentSize(size(100, 100));
        button.setAnchorPoint(pt(0, 0));
        if (v.pushBackCustomItem) v.pushBackCustomItem(button);
        else if (v.getPages) v.getPages()[0].addChild(button);
        else v.addChild(button);
        listen(v, (sender) => { told++; attempt(() => act(sender, holder)); __test.gc(); });
      })();
      await collect();
      touchId++;
      for (const [code, x, y] of drag) touch(code, x, y);
      await runFrames(40);
      assert(told > 0, what + ', ' + how + ': the listener ran');
      scene.removeAllChildren();
      await collect();
    }
  }

  // Widgets whose own listeners remove or re-initialise them mid-touch.
  const widgets = [
    ['Button click', () => ccui.Button.create(), (w, fn) => w.addClickEventListener(fn)],
    ['Button touch', () => ccui.Button.create(), (w, fn) => w.addTouchEventListener(fn)],
    ['CheckBox', () => ccui.CheckBox.create(), (w, fn) => w.addEventListener(fn)],
    ['CheckBox touch', () => ccui.CheckBox.create(), (w, fn) => w.addTouchEventListener(fn)],
    ['Slider', () => ccui.Slider.create(), (w, fn) => w.addEventListener(fn)],
    ['TextField', () => ccui.TextField.create(), (w, fn) => w.addTouchEventListener(fn)],
  ];
  for (const [what, make, listen] of widgets) {
    for (const [how, act] of hostile) {
      let told = 0;
      (function () {
        const holder = ccui.Layout.create();
        holder.setContentSize(size(200, 200));
        scene.addChild(holder);
        const w = make();
        w.setTouchEnabled(true);
        w.ignoreContentAdaptWithSize(false);
        w.setContentSize(size(100, 100));
        w.setAnchorPoint(pt(0, 0));
        holder.addChild(w);
        listen(w, (sender) => { told++; attempt(() => act(sender, holder)); __test.gc(); });
      })();
      await collect();
      touchId++;
      touch(BEGAN, 50, 50);
      touch(MOVED, 52, 50);
      touch(ENDED, 52, 50);
      await runFrames(2);
      assert(told > 0, what + ', ' + how + ': the listener ran');
      scene.removeAllChildren();
      await collect();
    }
  }

  // Text input: a text field's listener and an edit box's delegate that
  // remove, free or re-initialise their sender and its parent mid-typing.
  const typing = [
    ['TextField', () => ccui.TextField.create(), (w, fn) => w.addEventListener(fn)],
    ['EditBox', () => ccui.EditBox.create(size(100, 30), 'none.png'), (w, fn) => w.setDelegate({
      editBoxEditingDidBegin: fn, editBoxEditingDidEnd: fn, editBoxTextChanged: fn, editBoxReturn: fn })],
  ];
  for (const [what, make, listen] of typing) {
    for (const [how, act] of hostile) {
      let told = 0;
      const typed = (function () {
        const holder = ccui.Layout.create();
        scene.addChild(holder);
        const w = make();
        holder.addChild(w);
        listen(w, (sender) => { told++; attempt(() => act(sender, holder)); __test.gc(); });
        if (w.attachWithIME) w.attachWithIME();
        if (w.openKeyboard) w.openKeyboard();
        return w.getVirtualRenderer();
      })();
      for (const step of [() => typed.insertText('ab', 2), () => typed.deleteBackward(), () => typed.insertText('c\n', 2)])
        attempt(step);
      await collect();
      assert(told > 0, what + ', ' + how + ': the listener ran');
      scene.removeAllChildren();
      await collect();
    }
  }

  // A renderer a script takes off its widget: the widget keeps it and
  // still writes to it.
  const renderers = [
    ['Text', () => ccui.Text.create('a', 'Arial', 12), (w) => { w.setString('b'); w.setFontSize(20); }],
    ['TextBMFont', () => ccui.TextBMFont.create(), (w) => w.setString('b')],
    ['TextAtlas', () => ccui.TextAtlas.create(), (w) => w.setString('1')],
    ['ImageView', () => ccui.ImageView.create(), (w) => w.setContentSize(size(5, 5))],
    ['LoadingBar', () => ccui.LoadingBar.create(), (w) => w.setPercent(40)],
    ['Button', () => ccui.Button.create(), (w) => { w.setTitleText('t'); w.setBright(false); w.setContentSize(size(9, 9)); }],
    ['Button title', () => { const b = ccui.Button.create(); b.setTitleText('x'); return b; }, (w) => w.setTitleText('y'),
      (w) => w.getTitleRenderer()],
    ['CheckBox', () => ccui.CheckBox.create('a.png', 'b.png'), (w) => { w.setSelected(true); w.setBright(false); }],
    ['Slider', () => ccui.Slider.create(), (w) => { w.setPercent(30); w.loadBarTexture('a.png'); }],
  ];
  renderers.push(['Layout background', () => {
    const l = ccui.Layout.create();
    l.setBackGroundColorType(1);
    l.setBackGroundImage('a.png');
    return l;
  }, (w) => {
    w.setBackGroundImageColor({ r: 1, g: 2, b: 3 });
    w.setBackGroundColor({ r: 1, g: 2, b: 3 });
    w.setContentSize(size(8, 8));
    w.removeBackGroundImage();
    w.setBackGroundColorType(2);
  }]);
  const takeOff = [
    ['its renderer removed', (w, rendererOf) => {
      const r = rendererOf ? rendererOf(w) : w.getVirtualRenderer();
      if (r && r !== w) r.removeFromParent();
    }],
    ['every protected child removed', (w) => w.removeAllProtectedChildren()],
  ];
  for (const [what, make, use, rendererOf] of renderers) {
    for (const [how, off] of takeOff) {
      const w = make();
      scene.addChild(w);
      (function () { off(w, rendererOf); })();
      await collect();
      use(w);
      await runFrames(1);
      w.removeFromParent();
    }
  }
  // The layout's colour layer it replaced and let go leaves no trace.
  const layout = ccui.Layout.create();
  scene.addChild(layout);
  for (const type of [1, 2, 0, 1, 0]) layout.setBackGroundColorType(type);
  await collect();
})();
