// A stencil is drawn as a child is: one that would draw its clipping node
// again (the node itself, an ancestor, a node whose own stencils lead back)
// is refused with a script error, at setStencil or at a later addChild, and
// the tree's depth limit counts the levels through stencils. And a label's
// letters leave its list before their exit handlers run, so a handler that
// sets the text again leaves the label whole, with the newest text.
const director = cc.Director.getInstance();
const exit = (n) => cc.Node.prototype.onExit.call(n);
const cycle = /^setStencil: the clipping node would be drawn inside its own stencil$/;
const addCycle = /^addChild: the clipping node would be drawn inside its own stencil$/;
const stencilTooDeep = /^setStencil: the tree would be deeper than 1000 levels$/;
const addTooDeep = /^addChild: the tree would be deeper than 1000 levels$/;

// A chain of `levels` nodes; returns [top, bottom].
function chain(levels) {
  const top = new cc.Node();
  let bottom = top;
  for (let i = 1; i < levels; ++i) {
    const n = new cc.Node();
    bottom.addChild(n);
    bottom = n;
  }
  return [top, bottom];
}

(async function () {
  const scene = new cc.Scene();
  director.runWithScene(scene);
  await runFrames(1);

  // --- stencils that would draw their clipping node again. Each row builds
  // its nodes under the running scene and makes the refused call; the old
  // stencil stays, and frames go on drawing the tree.
  const cycleRows = [
    ['the clipping node itself', () => {
      const clip = new cc.ClippingNode();
      scene.addChild(clip);
      return { clip, call: () => clip.setStencil(clip), error: cycle };
    }],
    ['its parent', () => {
      const parent = new cc.Node(), clip = new cc.ClippingNode();
      scene.addChild(parent);
      parent.addChild(clip);
      return { clip, call: () => clip.setStencil(parent), error: cycle };
    }],
    ['the running scene (an ancestor two levels up)', () => {
      const parent = new cc.Node(), clip = new cc.ClippingNode();
      scene.addChild(parent);
      parent.addChild(clip);
      return { clip, call: () => clip.setStencil(scene), error: cycle };
    }],
    ['the clipping node whose stencil draws this one', () => {
      const outer = new cc.ClippingNode(), inner = new cc.ClippingNode(), holder = new cc.Node();
      holder.addChild(inner);
      outer.setStencil(holder);
      outer.addChild(new cc.Sprite());
      scene.addChild(outer);
      return { clip: inner, call: () => inner.setStencil(outer), error: cycle };
    }],
    // (the node added has no parent yet: it joins the scene after the call)
    ['a later addChild of its parent under the stencil', () => {
      const holder = new cc.Node(), clip = new cc.ClippingNode(), stencil = new cc.Node();
      holder.addChild(clip);
      clip.setStencil(stencil);
      return { clip, call: () => stencil.addChild(holder), error: addCycle, after: holder };
    }],
    ['a later addChild of its grandparent under a child of the stencil', () => {
      const top = new cc.Node(), holder = new cc.Node(), clip = new cc.ClippingNode();
      const stencil = new cc.Node(), leaf = new cc.Node();
      stencil.addChild(leaf);
      top.addChild(holder);
      holder.addChild(clip);
      clip.setStencil(stencil);
      return { clip, call: () => leaf.addChild(top), error: addCycle, after: top };
    }],
    ['a later addChild that closes the loop through two stencils', () => {
      const a = new cc.ClippingNode(), b = new cc.ClippingNode(), sa = new cc.Node(), sb = new cc.Node();
      a.setStencil(sa);
      sa.addChild(b);
      b.setStencil(sb);
      return { clip: b, call: () => sb.addChild(a), error: addCycle, after: a };
    }],
  ];
  for (const [name, setup] of cycleRows) {
    const t = setup();
    const before = t.clip.getStencil();
    assertThrows(t.call, t.error, name);
    assert(t.clip.getStencil() === before, name + ': the stencil stays');
    if (t.after) scene.addChild(t.after);
    await runFrames(2);
  }
  // Refused by the engine too (init with a stencil on a node already in a tree).
  {
    const parent = new cc.Node(), clip = new cc.ClippingNode();
    parent.addChild(clip);
    assertEq(clip.init(parent), false, 'init with an ancestor as stencil');
    assertEq(clip.getStencil(), null);
  }
  // A stencil shared by two clipping nodes, and a clipping node that is an
  // ancestor of its own stencil, draw no cycle: both are taken.
  {
    const shared = new cc.DrawNode(), a = new cc.ClippingNode(), b = new cc.ClippingNode();
    shared.retain();
    a.setStencil(shared);
    b.setStencil(shared);
    a.addChild(b);
    const c = new cc.ClippingNode(), own = new cc.Node();
    c.addChild(own);
    c.setStencil(own);
    scene.addChild(a);
    scene.addChild(c);
    assert(b.getStencil() === shared && c.getStencil() === own);
    await runFrames(2);
    // The shared stencil leads back to its users until they let it go.
    a.retain();
    a.removeFromParent();
    assertThrows(() => shared.addChild(a), addCycle, 'a is still its user');
    a.setStencil(new cc.Node());
    b.setStencil(new cc.Node());
    shared.addChild(a);
    assert(a.getParent() === shared, 'taken once nothing draws the stencil');
    a.release();
    shared.release();
    scene.removeChild(c);
  }

  // --- the depth limit counts levels through stencils: a clipping node 998
  // levels down (the scene is one more) takes a one-level stencil, not two.
  {
    const [top, bottom] = chain(997);
    const clip = new cc.ClippingNode();
    bottom.addChild(clip);
    scene.addChild(top);
    const [two] = chain(2);
    assertThrows(() => clip.setStencil(two), stencilTooDeep);
    assertEq(clip.getStencil(), null);
    const one = new cc.Node();
    clip.setStencil(one);
    assert(clip.getStencil() === one, 'a stencil at the last level is taken');
    assertThrows(() => one.addChild(new cc.Node()), addTooDeep, 'nothing goes below it');
    // A stencil's clipping node inside another's stencil: the levels add up.
    // The scene, outer, 996 levels of its stencil, inner: its stencil is the
    // thousandth level.
    const outer = new cc.ClippingNode(), [deepTop, deepBottom] = chain(996);
    const inner = new cc.ClippingNode();
    deepBottom.addChild(inner);
    outer.setStencil(deepTop);
    scene.addChild(outer);
    assertThrows(() => inner.setStencil(chain(2)[0]), stencilTooDeep, 'two levels through two stencils');
    inner.setStencil(new cc.Node());
    assertThrows(() => inner.getStencil().addChild(new cc.Node()), addTooDeep, 'nothing below the inner stencil');
    await runFrames(2);
    scene.removeChild(top);
    scene.removeChild(outer);
  }

  // --- label letters whose exit handlers set the text again, while the
  // label's own setString removes them.
  const letterRows = [
    // [text, letters taken, text the handler sets, text set outside, text left]
    ['ab', [0], '', '', ''],
    ['abc', [0, 1, 2], '', '', ''],
    ['abc', [1, 2], 'xyzw', 'a', 'xyzw'],
    ['abc', [0, 2], 'x', '', 'x'],
    ['a\nbc', [0, 3], 'a\nb', '', 'a\nb'],
  ];
  for (const [text, taken, inner, outer, left] of letterRows) {
    const what = JSON.stringify([text, taken, inner, outer]);
    const label = cc.Label.createWithSystemFont(text, 'Arial', 10);
    scene.addChild(label);
    const letters = taken.map((i) => label.getLetter(i));
    let armed = true;
    letters.forEach((letter) => {
      letter.onExit = function () {
        exit(this);
        if (armed) label.setString(inner);
      };
    });
    await runFrames(1);  // the letters are the label's alone now
    label.setString(outer);
    assertEq(label.getString(), left, what + ': the newest text');
    await runFrames(1);
    for (let i = 0; i <= left.length; ++i) {
      const letter = label.getLetter(i);
      if (i < left.length && left[i] !== '\n') assert(letter && letter.getParent() === label, what + ': letter ' + i);
      else assertEq(letter, null, what + ': no letter ' + i);
    }
    armed = false;
    label.setString('');
    assertEq(label.getChildrenCount(), 0, what + ': every letter gone');
    scene.removeChild(label);
  }
  await runFrames(2);
})();
