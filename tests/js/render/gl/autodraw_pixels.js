// A render texture drawing itself (setAutoDraw(true)), read back pixel by
// pixel (run under a virtual X server): its children (a colour layer, a
// label, a draw node, a sprite) are drawn into the texture every frame of
// the running scene, each where it stands in the node's space (the texture
// spans -width/2..width/2 of it, as its sprite shows it), wherever the node
// is placed, turned or scaled; cleared as its flags say; and shown where the
// children would show without it.
require('render/gl/pixel_helpers.js');
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
assert(__test.openView(64, 64), 'a view for the director');
const color = (r, g, b, a = 255) => ({ r, g, b, a });
const director = cc.Director.getInstance();
director.setProjection(0);
const Q = 'render/fixtures/quadrants.png';  // 16x16: red TL, green TR, blue BL, white BR
const CLEAR = [0, 0, 64, 255];
const COLOR_BUFFER_BIT = 0x4000;

function run(scene) {
  if (director.getRunningScene()) director.replaceScene(scene);
  else director.runWithScene(scene);
}
function autodraw(setup) {
  const rt = cc.RenderTexture.create(64, 64);
  rt.setAutoDraw(true);
  rt.setClearColor(color(0, 0, 64, 255));
  rt.setClearFlags(COLOR_BUFFER_BIT);
  if (setup) setup(rt);
  return rt;
}
// The number of pixels of the texture inside the box (texture pixels) whose
// colour is not the clear colour.
function lit(rt, x0, y0, x1, y1) {
  let n = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) if (!near(__render.pixel(rt, x, y), CLEAR, 8)) ++n;
  return n;
}

// [what, child (placed in the node's space), rows of [label, x, y, rgba] in texture pixels (node (0, 0) is (32, 32))]
const children = [
  ['colour layer', () => {
    const l = cc.LayerColor.create(color(255, 0, 0, 255), 20, 10);
    l.setPosition(-10, 5);
    return l;
  }, [['inside', 30, 40, RED], ['its corner', 22, 37, RED], ['below it', 30, 35, CLEAR], ['right of it', 43, 40, CLEAR]]],
  ['draw node', () => {
    const d = cc.DrawNode.create();
    d.drawDot({ x: 0, y: 0 }, 8, color(0, 255, 0));
    d.drawSolidRect({ x: -30, y: -30 }, { x: -20, y: -20 }, color(255, 255, 255));
    return d;
  }, [['the dot', 32, 32, GREEN], ['its rim', 32, 39, GREEN], ['beyond it', 32, 42, CLEAR],
      ['the rectangle', 5, 5, WHITE], ['past it', 13, 13, CLEAR]]],
  ['sprite', () => {
    const s = cc.Sprite.create(Q);
    s.setPosition(16, -16);
    return s;
  }, [['top left', 42, 20, RED], ['top right', 54, 20, GREEN], ['bottom left', 42, 10, BLUE],
      ['bottom right', 54, 10, WHITE], ['outside', 38, 16, CLEAR]]],
];
// [what, how the render texture is placed]
const placings = [
  ['at the origin', rt => {}],
  ['at the view\'s centre', rt => rt.setPosition(32, 32)],
  ['far off, turned and scaled', rt => { rt.setPosition(500, -300); rt.setRotation(30); rt.setScale(0.5); }],
];

(async function () {
  for (const [place, placing] of placings) {
    for (const [what, make, rows] of children) {
      const scene = cc.Scene.create();
      const rt = autodraw(placing);
      rt.addChild(make());
      scene.addChild(rt);
      run(scene);
      await runFrames(2);
      checkPixels(rt, rows, `${what}, ${place}`);
    }
  }

  // A label: its letters lit inside its box only.
  {
    const scene = cc.Scene.create();
    const rt = autodraw(r => r.setPosition(32, 32));
    const label = cc.LabelTTF.create('MMM', 'Arial', 20);
    label.setPosition(0, 16);  // centred on (32, 48) of the texture
    rt.addChild(label);
    scene.addChild(rt);
    run(scene);
    await runFrames(2);
    const s = label.getContentSize();
    const x0 = Math.floor(32 - s.width / 2), x1 = Math.ceil(32 + s.width / 2);
    const y0 = Math.floor(48 - s.height / 2), y1 = Math.ceil(48 + s.height / 2);
    assert(lit(rt, x0, y0, x1, y1) > 40, 'the label\'s letters are drawn: ' + lit(rt, x0, y0, x1, y1));
    assertEq(lit(rt, 0, 0, 64, y0 - 1), 0, 'nothing below the label');
  }

  // Every frame: a child moved, added or removed shows so in the next frame,
  // and the clear colour takes what it left.
  {
    const scene = cc.Scene.create();
    const rt = autodraw(r => r.setPosition(32, 32));
    const layer = cc.LayerColor.create(color(255, 0, 0, 255), 8, 8);
    layer.setPosition(-28, -28);
    rt.addChild(layer);
    scene.addChild(rt);
    run(scene);
    await runFrames(2);
    const steps = [
      ['first frame', () => {}, [['the layer', 6, 6, RED], ['not yet there', 54, 54, CLEAR]]],
      ['moved', () => layer.setPosition(20, 20), [['where it was', 6, 6, CLEAR], ['where it is', 54, 54, RED]]],
      ['a dot added', () => {
        const d = cc.DrawNode.create();
        d.drawDot({ x: -20, y: 20 }, 4, color(0, 255, 0));
        d.setName('dot');
        rt.addChild(d);
      }, [['the dot', 12, 52, GREEN], ['the layer', 54, 54, RED]]],
      ['the layer removed', () => layer.removeFromParent(), [['the dot', 12, 52, GREEN], ['no layer', 54, 54, CLEAR]]],
      ['the clear colour changed', () => rt.setClearColor(color(64, 0, 0, 255)),
       [['the new clear colour', 54, 54, [64, 0, 0, 255]], ['the dot', 12, 52, GREEN]]],
    ];
    for (const [what, change, rows] of steps) {
      change();
      await runFrames(1);
      checkPixels(rt, rows, 'every frame: ' + what);
    }
  }

  // What the window shows: the children where they would show without the
  // render texture (drawn through it into another texture).
  {
    const rt = autodraw(r => r.setPosition(40, 24));
    const layer = cc.LayerColor.create(color(255, 0, 0, 255), 10, 10);
    layer.setPosition(-20, 10);  // at (20..30, 34..44) of the outer texture
    rt.addChild(layer);
    const holder = cc.Node.create();
    holder.addChild(rt);
    const shown = drawn([holder]);
    checkPixels(shown, [['the layer', 25, 39, RED], ['the layer\'s corner', 20, 34, RED],
                        ['the clear colour below it', 25, 30, CLEAR], ['above the texture', 40, 60, BLACK]], 'shown');
  }
})();
