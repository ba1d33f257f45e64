#!/usr/bin/env bash
# Runs the real program, under the X server the caller started (xvfb-run), on
# games that set a frame interval that would never come round (1 / 0 frames
# a second, no number): the interval reads back as 0, and the game goes on
# at 60 frames a second: its update runs, a key typed into its window
# reaches its keyboard listener, and SIGTERM ends it with status 0. An
# ordinary interval (1 / 30) is kept and the game goes on at it.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$1
WORK=$2
. "$HERE/../game_window.sh"
enter_fresh_work
require_tool xdotool xdotool

# makegame DIR INTERVAL: on its 10th frame the game sets the interval to
# INTERVAL (a script expression) and leaves the mark "set-" and what the
# director reads back; every 30th frame after, a mark "frame-N"; a key
# pressed, the mark "key-CODE".
makegame() {
  mkdir -p "$1/script"
  echo 'var cc = cc || {};' >"$1/script/jsb_boot.js"
  cat >"$1/config.json" <<JSON
{ "init_cfg": { "name": "$1", "width": 320, "height": 240, "entry": "main.js" } }
JSON
  cat >"$1/main.js" <<JS
var d = cc.Director.getInstance();
var scene = new cc.Scene();
d.runWithScene(scene);
var frames = 0;
scene.update = function () {
  ++frames;
  if (frames === 10) {
    d.setAnimationInterval($2);
    lv._createDirectory('marks/set-' + d.getAnimationInterval());
  }
  if (frames > 10 && frames % 30 === 0) lv._createDirectory('marks/frame-' + frames);
};
scene.scheduleUpdate();
var keys = cc.EventListenerKeyboard.create();
keys._onKeyPressed = function (code) { lv._createDirectory('marks/key-' + code); };
d.getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, scene);
JS
}

# waitmark NAME MARK SECONDS: true once the game left MARK.
waitmark() {
  for _ in $(seq 1 $(($3 * 10))); do
    [ -d "$1/marks/$2" ] && return 0
    kill -0 $PID 2>/dev/null || fail "$1: the program ended early"
    sleep 0.1
  done
  return 1
}

# name | the interval set | what it reads back | frames after the set within 10 s
while IFS='|' read -r name interval readback later; do
  makegame "$name" "$interval"
  "$BIN" "$name" >"$name.out" 2>"$name.err" &
  PID=$!
  waitmark "$name" "set-$readback" 20 || fail "$name: no mark set-$readback (marks: $(ls "$name/marks" 2>/dev/null | tr '\n' ' '))"
  waitmark "$name" "frame-$later" 10 || fail "$name: no frame $later within 10 s of the interval set (marks: $(ls "$name/marks" | tr '\n' ' '))"
  window=$(wait_for_window 15 $PID --pid $PID --name "^$name\$") || fail "$name: no window"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowactivate "$window" 2>/dev/null
  xdotool key --window "$window" a
  for _ in $(seq 1 50); do
    ls -d "$name"/marks/key-* >/dev/null 2>&1 && break
    sleep 0.1
  done
  ls -d "$name"/marks/key-* >/dev/null 2>&1 ||
    fail "$name: the key typed did not reach the game (marks: $(ls "$name/marks" | tr '\n' ' '))"
  kill -TERM $PID
  for _ in $(seq 1 100); do kill -0 $PID 2>/dev/null || break; sleep 0.05; done
  kill -0 $PID 2>/dev/null && fail "$name: still running 5 s after SIGTERM"
  wait $PID
  status=$?
  PID=""
  [ $status = 0 ] || fail "$name: exit status $status"
  echo "$name: read back $readback, frame $later reached, a key handled, ended by SIGTERM"
done <<'TABLE'
infinity|1 / 0|0|120
nan|NaN|0|120
minus-infinity|-1 / 0|0|120
thirty|1 / 30|0.03333333333333333|60
TABLE

echo "PASS"
