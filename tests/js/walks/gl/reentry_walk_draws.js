// Script drawing that runs while the scene is walked (a render texture's
// begin and end, a node grid's capture flush the renderer, which runs the
// cc.GLNode draws queued so far) removes, replaces and drops what the walk
// is using: the walk goes on with what it holds and reads again, nothing is
// touched after it is freed, and the tree is as the script left it.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/gl/gl_common.js');
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
assert(__test.openView(64, 64), 'a view for the director');
const director = cc.Director.getInstance();
director.setProjection(0);
assertEq(__render.isDrawing(), true);

const Q = 'render/fixtures/quadrants.png';
// (grids have no retain: their getters are refused the same way)
const gone = (obj) => assertThrows(() => (obj.retain ? obj.retain() : obj.isActive()), /Invalid Native Object/);
const sprite = (x, y) => {
  const s = cc.Sprite.create(Q);
  s.setPosition(x, y);
  return s;
};
// A script node whose draw runs `act` once, when armed (after a frame has
// drained the pool, so what the engine drops is freed at once).
function trap(t, act) {
  const n = new cc.GLNode();
  n.draw = function () {
    if (!t.armed || t.fired) return;
    t.fired = true;
    act();
  };
  return n;
}

// Each row: the tree under the scene, and what holds once the draw has run.
const rows = [
  { name: 'an auto-drawing render texture whose child draw removes all its children, inside an inner one',
    setup: (scene, t) => {
      const outer = cc.RenderTexture.create(32, 32);
      outer.setAutoDraw(true);
      const inner = cc.RenderTexture.create(16, 16);
      inner.setAutoDraw(true);
      inner.addChild(sprite(8, 8));
      outer.addChild(trap(t, () => outer.removeAllChildren()));
      outer.addChild(inner);
      outer.addChild(sprite(4, 4));
      outer.addChild(sprite(20, 20));
      outer.setPosition(32, 32);
      scene.addChild(outer);
      Object.assign(t, { outer, inner });
    },
    check: (t) => {
      assertEq(t.outer.getChildrenCount(), 0);
      gone(t.inner);
    } },
  { name: 'an auto-drawing render texture whose child draw drops it',
    setup: (scene, t) => {
      const rt = cc.RenderTexture.create(32, 32);
      rt.setAutoDraw(true);
      const holder = new cc.Node();
      const inner = cc.RenderTexture.create(8, 8);
      inner.setAutoDraw(true);
      rt.addChild(trap(t, () => holder.removeAllChildren()));
      rt.addChild(inner);
      holder.addChild(rt);
      scene.addChild(holder);
      Object.assign(t, { rt, holder });
    },
    check: (t) => {
      assertEq(t.holder.getChildrenCount(), 0);
      gone(t.rt);
    } },
  { name: 'a clipping node whose stencil (an auto-drawing render texture) is replaced while it is drawn',
    setup: (scene, t) => {
      const stencil = cc.RenderTexture.create(32, 32);
      stencil.setAutoDraw(true);
      const clip = cc.ClippingNode.create(stencil);
      stencil.addChild(trap(t, () => clip.setStencil(new cc.Node())));
      stencil.addChild(sprite(16, 16));
      clip.addChild(sprite(16, 16));
      scene.addChild(clip);
      Object.assign(t, { clip, stencil });
    },
    check: (t) => {
      assert(t.clip.getStencil() instanceof cc.Node && t.clip.getStencil() !== t.stencil, 'the new stencil');
      gone(t.stencil);
    } },
  { name: 'a clipping node removed by a draw inside its stencil',
    setup: (scene, t) => {
      const stencil = cc.RenderTexture.create(16, 16);
      stencil.setAutoDraw(true);
      const clip = cc.ClippingNode.create(stencil);
      const holder = new cc.Node();
      stencil.addChild(trap(t, () => holder.removeAllChildren()));
      clip.addChild(sprite(8, 8));
      holder.addChild(clip);
      scene.addChild(holder);
      Object.assign(t, { clip, stencil });
    },
    check: (t) => {
      gone(t.clip);
      gone(t.stencil);
    } },
  { name: 'a node grid whose grid is taken away by a draw inside its capture',
    setup: (scene, t) => {
      const ng = new cc.NodeGrid();
      const grid = cc.Grid3D.create({ width: 4, height: 4 });
      grid.setActive(true);
      ng.setGrid(grid);
      ng.addChild(trap(t, () => ng.setGrid(null)));
      ng.addChild(sprite(16, 16));
      scene.addChild(ng);
      Object.assign(t, { ng, grid });
    },
    check: (t) => {
      assertEq(t.ng.getGrid(), null);
      gone(t.grid);
    } },
  { name: 'a node grid whose grid is replaced, then the grid node dropped, inside its capture',
    setup: (scene, t) => {
      const ng = new cc.NodeGrid();
      const grid = cc.Grid3D.create({ width: 2, height: 2 });
      grid.setActive(true);
      ng.setGrid(grid);
      const holder = new cc.Node();
      ng.addChild(trap(t, () => {
        const other = cc.Grid3D.create({ width: 3, height: 3 });
        other.setActive(true);
        ng.setGrid(other);
        holder.removeAllChildren();
      }));
      holder.addChild(ng);
      scene.addChild(holder);
      Object.assign(t, { ng, grid });
    },
    check: (t) => {
      gone(t.ng);
      gone(t.grid);
    } },
  { name: 'a ccui layout clipping with a stencil, dropped by a draw inside an auto-drawing child',
    setup: (scene, t) => {
      const layout = new ccui.Layout();
      layout.setContentSize(32, 32);
      layout.setClippingEnabled(true);
      layout.setClippingType(0);  // stencil
      const rt = cc.RenderTexture.create(16, 16);
      rt.setAutoDraw(true);
      const holder = new cc.Node();
      rt.addChild(trap(t, () => holder.removeAllChildren()));
      layout.addChild(rt);
      holder.addChild(layout);
      scene.addChild(holder);
      Object.assign(t, { layout, rt });
    },
    check: (t) => {
      gone(t.layout);
      gone(t.rt);
    } },
  { name: 'an extension scroll view clipping to its bounds, dropped by a draw inside an auto-drawing child',
    setup: (scene, t) => {
      const view = cc.ScrollView.create({ width: 32, height: 32 }, cc.Node.create());
      const rt = cc.RenderTexture.create(16, 16);
      rt.setAutoDraw(true);
      const holder = new cc.Node();
      rt.addChild(trap(t, () => holder.removeAllChildren()));
      view.getContainer().addChild(rt);
      view.getContainer().addChild(sprite(8, 8));
      holder.addChild(view);
      scene.addChild(holder);
      Object.assign(t, { view, rt });
    },
    check: (t) => {
      gone(t.view);
      gone(t.rt);
    } },
];

(async function () {
  let first = true;
  for (const row of rows) {
    const scene = new cc.Scene();
    const t = { armed: false, fired: false };
    row.setup(scene, t);
    if (first) director.runWithScene(scene);
    else director.replaceScene(scene);
    first = false;
    await runFrames(2);
    t.armed = true;
    await runFrames(2);
    assert(t.fired, row.name + ': the draw ran');
    row.check(t);
    assertEq(__test.takeReportedErrors(), [], row.name + ': no script error');
    await runFrames(1);
  }
})();
