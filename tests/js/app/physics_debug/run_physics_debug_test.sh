#!/usr/bin/env bash
# Runs the real program, under the X server the caller started
# (tests/under_xvfb.sh), on a game that shows its physics with a debug node
# over a black window: a segment floor, a box and a ball turned a quarter
# round. The game steps its space, holds still twice on the way down and says
# where the bodies are (it goes on when the test says so); a screenshot at
# each hold shows each shape in its
# colours where its body is then (the ball's angle line pointing up), and
# nothing where the box was.
set -uo pipefail
BIN=$1
WORK=$2
NAME=PhysicsDebugWindow
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../game_window.sh"
require_tool xdotool xdotool
require_tool import imagemagick
enter_fresh_work
small_game game "$NAME"
cat >game/main.js <<'JS'
var director = cc.Director.getInstance();
director.setClearColor({ r: 0, g: 0, b: 0, a: 255 });
var space = new cp.Space();
space.setGravity({ x: 0, y: -100 });
space.addStaticShape(new cp.SegmentShape(space.getStaticBody(), { x: 20, y: 30 }, { x: 300, y: 30 }, 4));
var box = space.addBody(new cp.Body(1, cp.momentForBox(1, 40, 40)));
box.setPos({ x: 80.5, y: 180.5 });
space.addShape(new cp.PolyShape(box, [-20, -20, -20, 20, 20, 20, 20, -20], { x: 0, y: 0 }));
var ball = space.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 24, { x: 0, y: 0 })));
ball.setPos({ x: 220, y: 180 });
ball.setAngle(Math.PI / 2);
space.addShape(new cp.CircleShape(ball, 24, { x: 0, y: 0 }));

var scene = new cc.Scene();
scene.addChild(cc.PhysicsDebugNode._create(space.getHandle()));
// Holds still at the first hold until the test makes the file "go on", and
// for good at the second.
var steps = 0, holding = false, files = cc.FileUtils.getInstance();
scene.update = function (dt) {
  if (holding && (steps === 40 || !files.isFileExist('go on'))) return;
  holding = false;
  space.step(1 / 60);
  steps++;
  if (steps === 10 || steps === 40) {
    holding = true;
    var b = box.getPos(), c = ball.getPos();
    console.log('physics debug: hold ' + (steps === 10 ? 1 : 2) + ' box ' + b.x + ' ' + b.y + ' ball ' + c.x + ' ' + c.y +
                ' angle ' + ball.getAngle());
  }
};
scene.scheduleUpdate();
director.runWithScene(scene);
JS
start_game "$WORK/program.log" "$WORK/program.log"
find_game_window
for n in 1 2; do
  wait_for_lines "$WORK/program.log" "physics debug: hold $n " 1 || fail "the game did not hold still ($n)"
  sleep 1
  import -window "$window" -depth 8 "$WORK/shot$n.ppm" || fail "no screenshot $n"
  touch "$WORK/game/go on"
done
stop_game "$WORK/program.log"
PYTHONPATH="$HERE/.." python3 "$HERE/physics_debug_pixels.py" "$WORK" || fail "the pictures are wrong"
echo "PASS"
