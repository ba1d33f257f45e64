// The drawing mode of the destructive fuzz (loaded with require, after
// fuzz.js and hostile.js; needs a GL context): random trees that mix render
// textures (drawing their children themselves, or drawn into by hand with
// begin/end from a script draw), clipping nodes, node grids, labels with
// letters taken, sprite and particle batch nodes, ccui layouts, extension
// scroll views (clipping to their bounds or not), skeletons
// and draw nodes (small ones, and large ones the renderer draws in place),
// with cc.GLNode nodes among them whose draws (run when a render texture, a
// grid or the frame flushes the renderer, in the middle of the walk) remove,
// release, re-parent, re-stencil, re-grid, re-string, clear and draw on
// random nodes of the tree, and visit or draw into others.
//
//   const world = drawWorld(random, hostile, { skeleton, sprite })
//   world.grow(parent, count)   // a random tree of `count` nodes under parent
//   world.act()                 // one destructive act on random nodes
//   world.nodes                 // the nodes made (some gone since the tree
//                               // grew: calls on those are refused, "Invalid
//                               // Native Object")
//
// Every act is bounded (a draw inside a draw acts no deeper than twice) and
// swallows its own errors.

function drawWorld(random, hostile, files) {
  const pick = random.pick;
  const nodes = [], clips = [], grids = [], labels = [], textures = [], layouts = [], drawings = [];
  const texts = ['', 'a', 'ab\nc', 'walks', 'x y z', '\n\n'];
  let depth = 0;
  const world = { nodes, acts: 0 };
  const keep = (n, list) => {
    if (!n) return n;
    nodes.push(n);
    if (list) list.push(n);
    if (nodes.length > 400) nodes.splice(0, 100);
    return n;
  };
  const someNode = () => pick(nodes.length ? nodes : [new cc.Node()]);
  const grid = () => {
    const g = cc.Grid3D.create({ width: 1 + Math.floor(random() * 4), height: 1 + Math.floor(random() * 4) });
    g.setActive(random() < 0.9);
    return g;
  };

  // Shapes on a draw node: a few, or over a thousand segments (more than the
  // renderer copies into the frame).
  const colour = () => ({ r: 255 * random(), g: 255 * random(), b: 255 * random(), a: 255 * random() });
  const point = () => ({ x: random() * 64, y: random() * 64 });
  const shapes = (d) => {
    const many = random() < 0.3 ? 1100 + Math.floor(random() * 600) : 1 + Math.floor(random() * 6);
    for (let i = 0; i < many; ++i) {
      const r = random();
      if (r < 0.6) d.drawSegment(point(), point(), random() * 4, colour());
      else if (r < 0.75) d.drawDot(point(), random() * 6, colour());
      else if (r < 0.9) d.drawPoly([point(), point(), point(), point()], colour(), random() * 2, colour());
      else d.drawCubicBezier(point(), point(), point(), point(), 8, colour());
    }
  };

  // The script drawing: acts while the renderer is flushed.
  const painter = () => {
    const n = new cc.GLNode();
    n.draw = function () {
      if (depth > 1) return;
      ++depth;
      try {
        const k = 1 + Math.floor(random() * 3);
        for (let i = 0; i < k; ++i) world.act();
      } finally {
        --depth;
      }
    };
    return n;
  };
  const makers = [
    () => keep(new cc.Node()),
    () => keep(files.sprite()),
    () => keep(painter()),
    () => keep(painter()),
    () => {
      const rt = cc.RenderTexture.create(8 + Math.floor(random() * 40), 8 + Math.floor(random() * 40));
      rt.setAutoDraw(random() < 0.8);
      return keep(rt, textures);
    },
    () => {
      const stencil = random() < 0.5 ? files.sprite() : cc.RenderTexture.create(16, 16);
      if (stencil instanceof cc.RenderTexture) {
        stencil.setAutoDraw(true);
        stencil.addChild(keep(painter()));
      }
      const clip = cc.ClippingNode.create(stencil);
      clip.setInverted(random() < 0.3);
      if (random() < 0.3) clip.setAlphaThreshold(0.5);
      keep(stencil);
      return keep(clip, clips);
    },
    () => {
      const ng = new cc.NodeGrid();
      ng.setGrid(grid());
      return keep(ng, grids);
    },
    () => {
      const label = cc.Label.createWithSystemFont(pick(texts) + 'abc', 'Arial', 8);
      for (let i = 0; i < 3; ++i) {
        const letter = label.getLetter(Math.floor(random() * 4));
        if (!letter) continue;
        letter.onExit = function () {
          cc.Node.prototype.onExit.call(this);
          if (depth < 2 && random() < 0.7) {
            ++depth;
            try { label.setString(pick(texts)); } catch (e) {} finally { --depth; }
          }
        };
      }
      return keep(label, labels);
    },
    () => {
      const batch = cc.SpriteBatchNode.create(files.image);
      for (let i = 0; i < 3; ++i) batch.addChild(keep(cc.Sprite.createWithTexture(batch.getTexture())));
      return keep(batch);
    },
    () => {
      const batch = cc.ParticleBatchNode.create(files.image);
      if (!batch) return keep(new cc.Node());
      const p = cc.ParticleSystemQuad.create ? new cc.ParticleSystemQuad() : null;
      if (p && p.initWithTotalParticles && p.initWithTotalParticles(8)) {
        p.setTexture(batch.getTexture());
        try { batch.addChild(keep(p)); } catch (e) {}
      }
      return keep(batch);
    },
    () => {
      const layout = new ccui.Layout();
      layout.setContentSize(16 + Math.floor(random() * 32), 16 + Math.floor(random() * 32));
      layout.setClippingEnabled(random() < 0.8);
      layout.setClippingType(random() < 0.5 ? 0 : 1);
      layout.setLayoutType(Math.floor(random() * 3));
      return keep(layout, layouts);
    },
    () => {
      // An extension scroll view: its children go in its container.
      const view = cc.ScrollView.create({ width: 8 + Math.floor(random() * 48), height: 8 + Math.floor(random() * 48) });
      view.setClippingToBounds(random() < 0.8);
      view.setContentOffset({ x: -random() * 16, y: -random() * 16 });
      return keep(view);
    },
    () => keep(files.skeleton()),
    () => {
      const d = cc.DrawNode.create();
      shapes(d);
      return keep(d, drawings);
    },
  ];

  // Nodes the draws freed are let go of as each tree grows, so most acts
  // reach live nodes (the rest are refused, which is fine too).
  const alive = (n) => {
    try { n.isVisible(); return true; } catch (e) { return false; }
  };
  const prune = (list) => {
    const live = list.filter(alive);
    list.length = 0;
    list.push(...live);
  };
  world.grow = (parent, count) => {
    for (const list of [nodes, clips, grids, labels, textures, layouts, drawings]) prune(list);
    const made = [parent];
    for (let i = 0; i < count; ++i) {
      let n = null;
      try { n = pick(makers)(); } catch (e) {}
      if (!n) continue;
      const under = pick(made);
      try { under.addChild(n, Math.floor(random() * 5) - 2); } catch (e) {}
      made.push(n);
    }
    return made;
  };

  const acts = [
    () => someNode().removeFromParent(),
    () => someNode().removeFromParent(random() < 0.5),
    () => someNode().removeAllChildren(),
    () => { const p = someNode().getParent(); if (p) p.removeAllChildren(); },
    () => someNode().release(),
    () => {  // re-parent
      const a = someNode(), b = someNode();
      a.removeFromParent(false);
      b.addChild(a);
    },
    () => pick(clips).setStencil(random() < 0.2 ? null : random() < 0.5 ? someNode() : files.sprite()),
    () => pick(clips).getStencil().addChild(someNode()),
    () => pick(grids).setGrid(random() < 0.4 ? null : grid()),
    () => { const g = pick(grids).getGrid(); if (g) g.setActive(!g.isActive()); },
    // A target drawn through the grid: any node, its own ancestors and other
    // node grids (each drawing the next) included.
    () => pick(grids).setTarget(random() < 0.3 ? pick(grids) : someNode()),
    () => pick(labels).setString(pick(texts)),
    () => { const l = pick(labels); l.getLetter(Math.floor(random() * 5)); },
    () => pick(textures).setAutoDraw(random() < 0.5),
    () => {  // drawn into by hand, from inside the drawing
      const rt = pick(textures);
      rt.beginWithClear(random(), 0, 0, 1);
      someNode().visit();
      rt.end();
    },
    () => { const rt = pick(textures); rt.begin(); if (random() < 0.5) rt.end(); },
    () => pick(textures).clear(0, random(), 0, 1),
    () => { const l = pick(layouts); l.setClippingEnabled(!l.isClippingEnabled()); },
    () => pick(layouts).setClippingType(random() < 0.5 ? 0 : 1),
    () => pick(drawings).clear(),
    () => shapes(pick(drawings)),
    () => pick(drawings).setOpacity(hostile()),
    () => pick(drawings).setBlendFunc(random() < 0.5 ? { src: 1, dst: 0x0303 } : { src: 0x0302, dst: 0x0303 }),
    () => someNode().visit(),
    () => someNode().cleanup(),
    () => someNode().setVisible(random() < 0.7),
    () => someNode().setPosition(hostile(), hostile()),
    () => someNode().setLocalZOrder(hostile()),
    () => __test.gc(),
  ];
  world.act = () => {
    ++world.acts;
    try { pick(acts)(); } catch (e) {}
  };
  return world;
}
