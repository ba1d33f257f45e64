// A HUD in the frame loop, drawn under a virtual X server and read back: a
// vertical layout holding a white score text above a nine-slice button.
// The score hops (a JumpBy back to where it started) and its string grows
// mid-hop, so the layout lays it out again while it is in the air. Drawn
// after the hop, the score's ink lies where a HUD made with the long string
// from the start draws it, wholly above the button's; and so after a second
// hop during which the button grows, pushing nothing the score's way.
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
cc.Director.getInstance().setProjection(0);
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/pixels.js');
const W = 320, H = 240;
const drawn = pixelReader(W, H);
const NINE = 'render/fixtures/nineslice.png';   // 12x12: red corners, green edges, blue centre
const size = (width, height) => ({ width, height });

// The score is white: no blend of the button's red, green and blue is.
const white = (p) => p[0] > 110 && p[1] > 110 && p[2] > 110;
// The rows and columns a kind of pixel lights: { bottom, top, left, right }.
function extent(img, which) {
  let box = null;
  for (let y = 0; y < H; ++y) {
    for (let x = 0; x < W; ++x) {
      if (!which(px(img, x, y))) continue;
      if (!box) box = { bottom: y, top: y, left: x, right: x };
      box.bottom = Math.min(box.bottom, y); box.top = Math.max(box.top, y);
      box.left = Math.min(box.left, x); box.right = Math.max(box.right, x);
    }
  }
  return box;
}
const score = (img) => extent(img, white);
// The button's pixels are coloured; the score's edges only grey.
const button = (img) => extent(img, (p) => Math.max(p[0], p[1], p[2]) - Math.min(p[0], p[1], p[2]) > 80);

function hud(text) {
  const layout = ccui.Layout.create();
  layout.setLayoutType(1);   // vertical
  layout.setContentSize(size(240, 160));
  layout.setPosition(40, 40);
  const t = ccui.Text.create(text, 'Arial', 28);
  t.setTextColor(color(255, 255, 255));
  const b = ccui.Button.create(NINE);
  b.setScale9Enabled(true);
  b.setCapInsets({ x: 4, y: 4, width: 4, height: 4 });
  b.setContentSize(size(160, 48));
  const p = ccui.LinearLayoutParameter.create();
  p.setMargin({ left: 0, top: 6, right: 0, bottom: 0 });
  b.setLayoutParameter(p);
  layout.addChild(t);
  layout.addChild(b);
  return [layout, t, b];
}
const near = (a, b) => ['bottom', 'top', 'left', 'right'].every((k) => Math.abs(a[k] - b[k]) <= 1);
const show = (box) => JSON.stringify(box);

(async function () {
  const scene = new cc.Scene();
  cc.Director.getInstance().runWithScene(scene);
  const [layout, text, btn] = hud('Score 11');
  scene.addChild(layout);
  await runFrames(2);
  const rest = score(drawn(layout));
  assert(rest, 'the score is drawn');

  text.runAction(cc.JumpBy.create(0.5, { x: 0, y: 0 }, 30, 1));
  await runFrames(10);
  const air = score(drawn(layout));
  assert(air.bottom > rest.bottom + 15, 'the score is in the air: ' + show(air) + ' from ' + show(rest));
  text.setString('Score 1000');
  await waitUntil(() => text.getNumberOfRunningActions() === 0, 120);
  await runFrames(1);

  // A HUD made with the long string from the start, laid out once.
  const [fresh] = hud('Score 1000');
  fresh.forceDoLayout();
  const want = score(drawn(fresh));
  let img = drawn(layout);
  assert(near(score(img), want), 'the score lands where the long string stands: ' + show(score(img)) + ', ' + show(want));
  assert(score(img).bottom > button(img).top, 'above the button: ' + show(score(img)) + ' over ' + show(button(img)));

  // A second hop, the button growing meanwhile: the score's slot stays, so
  // it lands where it was.
  text.runAction(cc.JumpBy.create(0.4, { x: 0, y: 0 }, 40, 2));
  await runFrames(8);
  btn.setContentSize(size(200, 70));
  await waitUntil(() => text.getNumberOfRunningActions() === 0, 120);
  await runFrames(1);
  img = drawn(layout);
  assert(near(score(img), want), 'the score lands in its slot again: ' + show(score(img)) + ', ' + show(want));
  assert(score(img).bottom > button(img).top, 'above the grown button: ' + show(score(img)) + ' over ' + show(button(img)));
})();
