// Script that runs inside an engine call (a node's exit handler, a callback
// action inside a container) removes, drops or re-initialises the objects
// that call is working on: the engine finishes on objects it holds, reads
// its containers again, and never throws out of the call. And trees deeper
// than the engine's walks go are refused with a script error, never a crash.
const director = cc.Director.getInstance();
const P = (x, y) => ({ x: x, y: y });
const gone = (obj) => assertThrows(() => obj.retain(), /Invalid Native Object/);
const enter = (n) => cc.Node.prototype.onEnter.call(n);
const exit = (n) => cc.Node.prototype.onExit.call(n);

// Each row: set up under the running scene (the frame that follows drains
// the autorelease pool, so what the engine does not hold goes), the call,
// frames to run, and what holds afterwards.
const removalRows = [
  { name: 'removeFromParent whose onExit removes the parent',
    setup: (scene) => {
      const parent = new cc.Node(), child = new cc.Node();
      scene.addChild(parent);
      parent.addChild(child);
      child.onExit = function () { exit(this); parent.removeFromParent(); };
      return { parent, child };
    },
    run: (t) => t.child.removeFromParent(),
    check: (t) => { gone(t.parent); gone(t.child); } },
  { name: 'removeFromParent whose onExit removes the grandparent',
    setup: (scene) => {
      const top = new cc.Node(), parent = new cc.Node(), child = new cc.Node();
      scene.addChild(top);
      top.addChild(parent);
      parent.addChild(child);
      child.onExit = function () { exit(this); top.removeFromParent(true); };
      return { top, parent, child };
    },
    run: (t) => t.child.removeFromParent(),
    check: (t) => { gone(t.top); gone(t.parent); gone(t.child); } },
  { name: 'removeFromParent without cleanup whose onExit drops parent and child',
    setup: (scene) => {
      const parent = new cc.Node(), child = new cc.Node();
      scene.addChild(parent);
      parent.addChild(child);
      child.onExit = function () { exit(this); parent.removeFromParent(); this.cleanup(); };
      return { parent, child };
    },
    run: (t) => t.child.removeFromParent(false),
    check: (t) => { gone(t.parent); } },
  { name: 'protected child removed whose onExit removes the protected node',
    setup: (scene) => {
      const holder = new cc.ProtectedNode(), child = new cc.Node();
      scene.addChild(holder);
      holder.addProtectedChild(child);
      child.onExit = function () { exit(this); holder.removeFromParent(); };
      return { holder, child };
    },
    run: (t) => t.child.removeFromParent(),
    check: (t) => { gone(t.holder); } },
  { name: 'removeAllProtectedChildren whose child onExit removes the protected node',
    setup: (scene) => {
      const holder = new cc.ProtectedNode(), a = new cc.Node(), b = new cc.Node();
      scene.addChild(holder);
      holder.addProtectedChild(a);
      holder.addProtectedChild(b);
      a.onExit = function () { exit(this); holder.removeFromParent(); };
      return { holder, a, b };
    },
    run: (t) => { const h = t.holder; h.retain(); h.removeAllProtectedChildren(); h.release(); },
    check: (t) => { gone(t.holder); gone(t.b); } },
  { name: 'finished particle system removed automatically, its onExit removes the parent',
    setup: (scene) => {
      const parent = new cc.Node(), ps = cc.ParticleSystem.createWithTotalParticles(4);
      scene.addChild(parent);
      ps.setLife(0.01);
      ps.setLifeVar(0);
      ps.setAutoRemoveOnFinish(true);
      parent.addChild(ps);
      ps.onExit = function () { exit(this); parent.removeFromParent(); };
      return { parent, ps };
    },
    run: (t) => t.ps.stopSystem(),
    frames: 5,
    check: (t) => { gone(t.parent); gone(t.ps); } },
  { name: 'child added whose onEnter removes it and the parent',
    setup: (scene) => {
      const parent = new cc.Node(), child = new cc.Node();
      scene.addChild(parent);
      child.onEnter = function () { enter(this); this.removeFromParent(); parent.removeFromParent(); };
      child.retain();  // kept out of the scene until it is added
      return { parent, child };
    },
    run: (t) => { const p = t.parent; p.retain(); p.addChild(t.child); t.child.release(); p.release(); },
    check: (t) => { gone(t.parent); gone(t.child); } },
];

// A container action whose callback (inside it) re-initialises, replaces or
// drops it: what the step was using stays alive, the step ends on what
// changed, and the new actions take over.
function callbackSeq(fn) { return cc.Sequence.create([cc.DelayTime.create(0.02), cc.CallFunc.create(fn)]); }
const actionRows = [
  { name: 'callback re-initialises the sequence it is in',
    make: (t) => {
      const seq = cc.Sequence.create([cc.DelayTime.create(0.02),
        cc.CallFunc.create(() => seq.initWithTwoActions(cc.DelayTime.create(0.01), cc.CallFunc.create(() => ++t.after))),
        cc.MoveBy.create(0.02, P(5, 5))]);
      return seq;
    } },
  { name: 'callback re-initialises the sequence with the same callback',
    make: (t) => {
      let once = false;
      const cb = cc.CallFunc.create(() => {
        ++t.after;
        if (!once) { once = true; seq.initWithTwoActions(cb, cc.DelayTime.create(0.01)); }
      });
      const seq = cc.Sequence.create([cc.DelayTime.create(0.02), cb]);
      return seq;
    } },
  { name: 'callback replaces the inner action of its repeat',
    make: (t) => {
      const rep = cc.Repeat.create(callbackSeq(() => rep.setInnerAction(callbackSeq(() => ++t.after))), 3);
      return rep;
    } },
  { name: 'callback re-initialises its repeat',
    make: (t) => {
      const rep = cc.Repeat.create(callbackSeq(() => rep.initWithAction(callbackSeq(() => ++t.after), 2)), 3);
      return rep;
    } },
  { name: 'callback replaces the inner action of its repeatForever',
    make: (t) => {
      const rf = cc.RepeatForever.create(callbackSeq(() => rf.setInnerAction(callbackSeq(() => ++t.after))));
      return rf;
    } },
  { name: 'callback replaces the inner action of its speed',
    make: (t) => {
      const sp = cc.Speed.create(callbackSeq(() => sp.setInnerAction(callbackSeq(() => ++t.after))), 2);
      return sp;
    } },
  { name: 'callback re-initialises its spawn',
    make: (t) => {
      const sp = cc.Spawn.create([callbackSeq(() => sp.initWithTwoActions(callbackSeq(() => ++t.after),
                                                                             cc.MoveBy.create(0.01, P(1, 1)))),
                                  cc.MoveBy.create(0.5, P(1, 1))]);
      return sp;
    } },
  { name: 'callback re-initialises its targeted action',
    make: (t, scene) => {
      const other = new cc.Node(), third = new cc.Node();
      scene.addChild(other);
      scene.addChild(third);
      t.extra = [third];  // `other` goes inside the callback
      const ta = cc.TargetedAction.create(other, callbackSeq(() => {
        ta.initWithTarget(third, callbackSeq(() => ++t.after));
        other.removeFromParent();
      }));
      return ta;
    } },
  { name: 'callback re-initialises its ease',
    make: (t) => {
      const ease = cc.EaseIn.create(callbackSeq(() => ease.initWithAction(callbackSeq(() => ++t.after), 2)), 2);
      return ease;
    } },
  { name: 'callback re-initialises its reverse',
    make: (t) => {
      const rev = cc.ReverseTime.create(cc.Sequence.create([cc.CallFunc.create(() => ++t.after),
        cc.DelayTime.create(0.02), cc.CallFunc.create(() => rev.initWithAction(callbackSeq(() => ++t.after)))]));
      return rev;
    } },
  { name: 'callback in a sequence stops every action of its node',
    make: (t) => cc.Sequence.create([cc.DelayTime.create(0.02), cc.CallFunc.create(function () { ++t.after; t.node.stopAllActions(); }),
                                     cc.MoveBy.create(0.02, P(5, 5))]) },
  { name: 'callback in a sequence removes its node',
    make: (t) => cc.Sequence.create([cc.DelayTime.create(0.02), cc.CallFunc.create(function () { ++t.after; t.nodeGone = true; t.node.removeFromParent(); }),
                                     cc.MoveBy.create(0.02, P(5, 5))]) },
];

// A multiplex whose leaving layer's exit handler re-initialises it.
const multiplexRows = [
  { name: 'switchTo whose leaving layer empties the multiplex',
    run: (mux, layers) => mux.switchTo(1),
    onExit: (mux) => mux.initWithArray([]),
    check: (mux, layers) => assertEq(mux.getChildrenCount(), 0) },
  { name: 'switchTo whose leaving layer re-initialises with other layers',
    run: (mux, layers) => mux.switchTo(1),
    onExit: (mux, layers) => mux.initWithArray([layers[2]]),
    check: (mux, layers) => { assertEq(mux.getChildrenCount(), 1); assert(layers[2].getParent() === mux); } },
  { name: 'initWithArray whose leaving layer re-initialises too',
    run: (mux, layers) => mux.initWithArray([layers[1]]),
    onExit: (mux, layers) => mux.initWithArray([layers[2]]),
    check: (mux, layers) => assert(layers[1].getParent() === mux, 'the outer call shows its own first layer') },
  { name: 'switchTo whose leaving layer removes the multiplex',
    run: (mux, layers) => mux.switchTo(1),
    onExit: (mux) => mux.removeFromParent(),
    check: (mux, layers) => assert(layers[1].getParent() === mux) },
];

async function runRemovalRows(scene) {
  for (const row of removalRows) {
    const t = row.setup(scene);
    await runFrames(1);
    row.run(t);
    await runFrames(row.frames || 1);
    __test.gc();
    row.check(t);
  }
}

async function runActionRows(scene) {
  for (const row of actionRows) {
    const node = new cc.Node();
    scene.addChild(node);
    const t = { after: 0, node };
    node.runAction(row.make(t, scene));
    await runFrames(1);
    __test.gc();
    await runFrames(12);
    assert(t.after >= 1, row.name + ': the callback that took over ran');
    if (!t.nodeGone) {
      node.stopAllActions();
      node.removeFromParent();
    }
    for (const n of t.extra || []) n.removeFromParent();
    await runFrames(1);
  }
}

async function runMultiplexRows(scene) {
  for (const row of multiplexRows) {
    const layers = [new cc.Layer(), new cc.Layer(), new cc.Layer()];
    for (const l of layers) l.retain();
    const mux = cc.LayerMultiplex.create(layers[0], layers[1]);
    scene.addChild(mux);
    await runFrames(1);
    let reentered = false;
    layers[0].onExit = function () {
      exit(this);
      if (!reentered) { reentered = true; row.onExit(mux, layers); }
    };
    mux.retain();
    row.run(mux, layers);
    assert(reentered, row.name + ': the exit handler ran');
    row.check(mux, layers);
    mux.removeFromParent();
    mux.release();
    for (const l of layers) l.release();
    await runFrames(1);
  }
}

// --- trees deeper than the engine's walks go
const MAX = 1000;
function chain(levels) {
  const nodes = [new cc.Node()];
  for (let i = 1; i < levels; ++i) { const n = new cc.Node(); n.addChild(nodes[i - 1]); nodes.push(n); }
  return nodes;  // nodes[levels - 1] is the root
}
const tooDeep = /deeper than 1000 levels/;

async function runDepthRows(scene) {
  const rows = [
    ['a chain of the greatest depth is built', () => { const c = chain(MAX); assertEq(c[MAX - 1].getParent(), null); }],
    ['one more level on top is refused', () => {
      const c = chain(MAX);
      const top = new cc.Node();
      assertThrows(() => top.addChild(c[MAX - 1]), tooDeep);
      assertEq(top.getChildrenCount(), 0);
      assertEq(c[MAX - 1].getParent(), null);
    }],
    ['one more level at the bottom is refused', () => {
      const c = chain(MAX);
      assertThrows(() => c[0].addChild(new cc.Node()), tooDeep);
      assertEq(c[0].getChildrenCount(), 0);
    }],
    ['a cycle is refused at the greatest depth (logged, nothing changes)', () => {
      const c = chain(MAX);
      __test.takeLog();
      c[0].addChild(c[MAX - 1]);
      assertEq(c[0].getChildrenCount(), 0);
      assert(__test.takeLog().some((l) => /own descendant/.test(l)), 'the refusal is logged');
    }],
    ['a chain that fills the scene to the greatest depth runs, enters and leaves', async () => {
      const c = chain(MAX - 1);
      for (let i = 0; i < c.length; i += 100) c[i].onEnter = function () { enter(this); };
      __test.takeReportedErrors();
      scene.addChild(c[c.length - 1]);
      await runFrames(2);
      // Where native frames are larger (an instrumented build), handlers at
      // the deepest levels may meet the script engine's own recursion limit:
      // a script error, reported, never a crash.
      const errors = __test.takeReportedErrors();
      assert(errors.every((e) => /too much recursion/.test(e)), 'only recursion errors: ' + errors[0]);
      if (errors.length === 0) assert(c[0].isRunning(), 'the deepest node entered');
      assertThrows(() => c[0].addChild(new cc.Node()), tooDeep);
      c[0].retain();
      c[c.length - 1].removeFromParent(true);
      assert(!c[0].isRunning(), 'the deepest node left');
      c[0].release();
    }],
    ['a chain of 100 000 nodes, each the parent of the last, added to the scene', async () => {
      let refused = 0;
      let top = new cc.Node();
      for (let i = 0; i < 100000; ++i) {
        const n = new cc.Node();
        try { n.addChild(top); top = n; } catch (e) { assert(tooDeep.test(String(e))); ++refused; top = n; }
      }
      assert(refused > 0, 'the chain was cut where it became too deep');
      try { scene.addChild(top); } catch (e) { assert(tooDeep.test(String(e))); top = top.getChildren()[0]; top.removeFromParent(false); scene.addChild(top); }
      await runFrames(2);
      top.removeFromParent(true);
    }],
  ];
  for (const [name, fn] of rows) {
    try { await fn(); } catch (e) { __test.fail(name + ': ' + e + '\n' + e.stack); }
  }
}

(async function () {
  const scene = new cc.Scene();
  director.runWithScene(scene);
  await runFrames(2);
  await runRemovalRows(scene);
  await runActionRows(scene);
  await runMultiplexRows(scene);
  await runDepthRows(scene);
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
