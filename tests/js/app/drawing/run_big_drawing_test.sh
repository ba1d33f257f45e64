#!/usr/bin/env bash
# Runs the real program, under the X server the caller started (tests/under_xvfb.sh),
# in an address space of 8 GiB, on a game that gives one draw node
# 1 000 000 segments: the drawing shows (a screenshot of the window: the
# segments' colour over their rectangle, the last one's dot, the clear colour
# elsewhere), frames go on, and SIGTERM ends the program with status 0.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$1
WORK=$2
NAME=BigDrawingWindow
fail() {
  echo "FAIL: $*"
  [ -f "$WORK/program.log" ] && tail -20 "$WORK/program.log" | sed 's/^/  log: /'
  [ -n "$pid" ] && kill -KILL $pid 2>/dev/null
  exit 1
}
source "$HERE/../game_window.sh"
require_tool xdotool xdotool
require_tool import imagemagick
enter_fresh_work
small_game game "$NAME" 640 480
# 1 000 000 short segments cover the rectangle 100..300 x 100..250 many times
# over; the last one drawn is a blue dot at (500, 400). After its third frame
# the game marks that it has drawn.
cat >game/main.js <<'JS'
var director = cc.Director.getInstance();
director.setClearColor({ r: 0, g: 0, b: 0, a: 255 });
var scene = new cc.Scene();
var node = new cc.DrawNode();
var orange = { r: 255, g: 128, b: 0, a: 255 }, blue = { r: 0, g: 0, b: 255, a: 255 };
for (var i = 0; i < 999999; i++) {
  var x = 100 + i % 200, y = 100 + Math.floor(i / 200) % 150;
  node.drawSegment({ x: x, y: y + 0.5 }, { x: x + 1, y: y + 0.5 }, 1, orange);
}
node.drawSegment({ x: 500, y: 400 }, { x: 500, y: 400 }, 20, blue);
console.log('drawn: ' + (i + 1) + ' segments');
scene.addChild(node);
var frames = 0;
scene.update = function () {
  if (++frames === 3) lv._createDirectory('marks/drawn');
};
scene.scheduleUpdate();
director.runWithScene(scene);
JS

(ulimit -v 8388608 && exec stdbuf -oL -eL "$BIN" game) >program.log 2>&1 &
pid=$!
wait_for_mark $pid game drawn 120 || fail "no third frame within 120 s"
find_game_window
sleep 1
import -window "$window" -depth 8 screenshot.ppm || fail "no screenshot"
sigterm_ends 30
grep -q "^drawn: 1000000 segments$" program.log || fail "the game did not draw its segments"
if grep -E "terminate called|bad_alloc|no memory|out of memory|Drawing is off" program.log; then
  fail "the drawing ran short of memory"
fi
PYTHONPATH="$HERE/.." python3 - screenshot.ppm <<'PY' || fail "the window does not show the drawing"
import sys
from window_shot import Shot, near
shot = Shot(sys.argv[1])
ORANGE, BLUE, BLACK = (255, 128, 0), (0, 0, 255), (0, 0, 0)
rows = [('inside the segments', 200, 175, ORANGE), ('near their first corner', 103, 103, ORANGE),
        ('near their far corner', 297, 247, ORANGE), ('the last one', 500, 400, BLUE),
        ('inside its round', 512, 412, BLUE), ('outside its round', 516, 416, BLACK),
        ('left of them', 50, 175, BLACK), ('above them', 200, 300, BLACK)]
bad = [f'{label} at ({x}, {y}) is {shot.pixel(x, y)}, expected {want}'
       for label, x, y, want in rows if not near(shot.pixel(x, y), want)]
for line in bad: print(line)
sys.exit(1 if bad else 0)
PY
echo "PASS: 1 000 000 segments drawn in an 8 GiB address space ($(grep "^window \"$NAME\"" program.log))"
