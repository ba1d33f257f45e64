// An armature drawn into render textures (under a virtual X server): its
// bones' sprite displays stand where the bone tree places them, move to the
// key frames' places between two frames of a movement, turn with a rotating
// parent bone, and follow a display switch from a key frame.
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
const director = cc.Director.getInstance();
director.setProjection(0);  // orthographic over the window size
cc.FileUtils.getInstance().addSearchPath(__test.env('LV_TEST_SOURCE_DIR') + '/js');
ccs.ArmatureDataManager.getInstance().addArmatureFileInfo('studio/fixtures/walker.json');

const RED = [255, 0, 0, 255], GREEN = [0, 255, 0, 255], BLUE = [0, 0, 255, 255];
const WHITE = [255, 255, 255, 255], BLACK = [0, 0, 0, 255];

function drawn(node, w = 128, h = 96) {
  const rt = cc.RenderTexture.create(w, h);
  rt.beginWithClear(0, 0, 0, 1);
  node.visit();
  rt.end();
  return rt;
}
function near(actual, expected, tolerance = 3) {
  return actual && expected.every((v, i) => Math.abs(actual[i] - v) <= tolerance);
}
function checkPixels(rt, rows, what) {
  for (const [label, x, y, expected] of rows) {
    const got = __render.pixel(rt, x, y);
    assert(near(got, expected), `${what}: ${label} at (${x}, ${y}) is ${JSON.stringify(got)}, expected ${JSON.stringify(expected)}`);
  }
}

// The walker at (20, 20): the body's 16x16 quadrants sprite is centred on the
// armature's origin, the arm's 5 to the right of (10, 20), the hand's at (30, 20)
// further along the arm.
const arm = ccs.Armature.create('walker');
arm.setPosition(20, 20);
const anim = arm.getAnimation();
anim.play('wave');
anim.gotoAndPause(0);
checkPixels(drawn(arm), [
  ['body top left', 14, 26, RED], ['body bottom right', 26, 14, WHITE],
  ['arm top left', 30, 46, RED], ['arm bottom left', 30, 34, BLUE],
  ['hand top right', 56, 46, GREEN], ['right of the hand', 62, 40, BLACK],
], 'frame 0');

// Frame 4: the body has moved 40 to the right, carrying its child bones; the
// arm has turned 36 degrees clockwise; the hand shows its second display (an
// 8x8 image opaque on its left half) at 55 opacity.
anim.gotoAndPause(4);
checkPixels(drawn(arm), [
  ['where the body was', 14, 26, BLACK],
  ['body top left, moved', 54, 26, RED], ['body bottom right, moved', 66, 14, WHITE],
], 'frame 4');
// The arm sprite (centre 5 from the joint at (70, 40), turned 36 degrees
// clockwise) reaches above its unturned square at its red corner, and leaves
// the unturned square's top right corner; the hand's 16x16 display is gone.
checkPixels(drawn(arm), [
  ['the turned red corner', 72, 46, RED], ['the unturned corner', 81, 44, BLACK],
  ['where the first hand display reached', 94, 29, BLACK],
], 'frame 4, turned');

// Frame 8: back home, the hand's first display again.
anim.gotoAndPause(8);
checkPixels(drawn(arm), [['body top left', 14, 26, RED], ['body at 40 is gone', 54, 26, BLACK]], 'frame 8');

// Stepping by time moves the sprites too: four frames of 1/60 s from frame 0.
anim.gotoAndPlay(0);
for (let i = 0; i < 4; i++) anim.update(1 / 60);
checkPixels(drawn(arm), [['body top left after four steps', 54, 26, RED], ['old place', 14, 26, BLACK]], 'stepped');
assertEq(__test.takeReportedErrors(), []);
