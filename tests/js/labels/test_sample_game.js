// The sample game's menu in the test runner: the title and menu stand on the
// first scene, Start runs the dancer's eased sequence (rounds counted on the
// status label), Stop stops it, and Next scene / Back push and pop the second
// scene.
const root = __test.env('LV_TEST_SOURCE_DIR') + '/../game';
cc.FileUtils.getInstance().addSearchPath(root);
require(root + '/script/jsb_boot.js');
require(root + '/main.js');

const director = cc.Director.getInstance();

function labelsOf(node) {
  return node.getChildren().filter((c) => c instanceof cc.Label).map((l) => l.getString());
}
function item(text) {
  const found = cc.game.menu.getChildren().filter((i) => i.getLabel().getString() === text);
  assertEq(found.length, 1, 'one item reads ' + text);
  return found[0];
}

(async function () {
  await runFrames(2);
  const first = cc.game.scene;
  assert(director.getRunningScene() === first, 'the first scene runs');
  assertEq(labelsOf(first), ['Lv', 'Lumiverk', 'Press Start', 'Hero'], 'the big title behind, the menu title, the status and the hero\'s name');
  assertEq(cc.game.menu.getChildren().length, 3, 'Start, Stop, Next scene');

  __core4.activate(item('Start'));
  await runFrames(2);
  assertEq(labelsOf(first)[2], 'Dancing');
  const dancer = first.getChildren().filter((c) => c.getNumberOfRunningActions() > 0);
  assertEq(dancer.length, 1, 'the dancer moves');
  const start = dancer[0].getPosition();
  await runFrames(30);
  const moved = dancer[0].getPosition();
  assert(moved.x !== start.x || moved.y !== start.y, 'the dancer has moved');
  // One round is two curves of 1.2 s.
  await waitUntil(() => labelsOf(first)[2] === 'Round 1', 240);

  __core4.activate(item('Stop'));
  assertEq(dancer[0].getNumberOfRunningActions(), 0, 'Stop stops the dancer');
  assertEq(labelsOf(first)[2], 'Stopped after 1 rounds');

  __core4.activate(item('Next scene'));
  await runFrames(2);
  const second = director.getRunningScene();
  assert(second !== first, 'the second scene runs');
  assert(second.getChildren()[0] instanceof cc.LayerGradient, 'on a gradient');
  const back = second.getChildren().filter((c) => c instanceof cc.Menu)[0].getChildren()[0];
  __core4.activate(back);
  await runFrames(2);
  assert(director.getRunningScene() === first, 'Back pops to the first scene');
})();
