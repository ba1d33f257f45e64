// Rich text formatted again from inside its own layout: a custom node whose
// onEnter or onExit formats the rich text (or drops elements, or the rich
// text itself), and a dirty rich text formatted at draw time that does the
// same. The nested format only marks the text for another pass; the lines
// being built stay whole, and every node ends up placed once.
const RED = { r: 255, g: 0, b: 0 };
const size = (width, height) => ({ width, height });

(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  // Rows: what a custom node's onEnter / onExit does to the rich text.
  const rows = [
    ['formats again on enter', (rt) => ({ enter: () => rt.formatText() })],
    ['formats again on exit', (rt) => ({ exit: () => rt.formatText() })],
    ['removes every element and formats on enter', (rt) => ({ enter: () => { for (let i = 0; i < 8; ++i) rt.removeElement(0); rt.formatText(); } })],
    ['pushes an element and formats on enter', (rt) => { let pushed = 0; return { enter: () => { if (pushed++ < 4) rt.pushBackElement(ccui.RichElementText.create(9, RED, 255, 'more text', 'Arial', 14)); rt.formatText(); } }; }],
    ['drops the rich text on enter', (rt) => ({ enter: () => { rt.removeFromParent(); rt.formatText(); __test.gc(); } })],
  ];
  for (const [what, make] of rows) {
    const rt = ccui.RichText.create();
    rt.ignoreContentAdaptWithSize(false);
    rt.setContentSize(size(80, 200));
    scene.addChild(rt);
    const hooks = make(rt);
    const nodes = [];
    for (let i = 0; i < 4; ++i) {
      const n = new cc.Node();
      n.setContentSize(size(30, 10));
      n.onEnter = function () { cc.Node.prototype.onEnter.call(this); if (hooks.enter) hooks.enter(); };
      n.onExit = function () { cc.Node.prototype.onExit.call(this); if (hooks.exit) hooks.exit(); };
      nodes.push(n);
      rt.pushBackElement(ccui.RichElementCustomNode.create(i, RED, 255, n));
      rt.pushBackElement(ccui.RichElementText.create(i, RED, 255, 'words between nodes ' + i, 'Arial', 14));
    }
    rt.formatText();
    await runFrames(2);      // dirty again: formatted at draw time, nested the same way
    if (what.startsWith('drops')) {
      // Held through its own layout, then let go: gone without a crash.
      assertThrows(() => rt.formatText(), /Invalid Native Object/);
      continue;
    }
    rt.formatText();
    // Each node still alive (a removed element lets its node go) is shown
    // once at most.
    for (const n of nodes) {
      let parent;
      try { parent = n.getParent(); } catch (e) { assert(/Invalid Native Object/.test(String(e)), String(e)); continue; }
      assert(parent === null || parent.getChildren().filter((c) => c === n).length === 1, what + ': placed once');
    }
    assert(rt.getContentSize().width === 80, what + ': the size stays');
    nodes.length = 0;
    rt.removeFromParent();
    __test.gc();
    await runFrames(1);
  }

})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
