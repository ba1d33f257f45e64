#!/usr/bin/env bash
# Runs the real program, under the X server the caller started (tests/under_xvfb.sh), on
# games whose frame never ends in the engine: a node runs a repeat of two
# billion runs of a callback (script called every run) or of an instant
# action (no script at all), all due in one frame. A stop reaches the
# engine's loop: SIGTERM and a closed window end the program with status 0
# and its closing line, within a second of the signal (the figure is
# printed), with one report naming the action ("(in the action cc.Repeat of
# cc.CallFunc)"); --script-time-limit ends the action after the limit,
# reports it (not the innocent update that runs after it) and the game goes
# on.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$1
WORK=$2
. "$HERE/../game_window.sh"
enter_fresh_work
require_tool xdotool xdotool

# makegame DIR INNER: on its 10th frame the game's update runs the repeat of
# INNER (a script expression for the action) on a node and leaves the mark
# "running"; every 30th frame after, a mark "frame-N" shows the game going
# on.
makegame() {
  mkdir -p "$1/script"
  echo 'var cc = cc || {};' >"$1/script/jsb_boot.js"
  cat >"$1/main.js" <<JS
var d = cc.Director.getInstance();
var scene = new cc.Scene();
d.runWithScene(scene);
var node = new cc.Node();
scene.addChild(node);
var calls = 0, frames = 0;
scene.update = function () {
  ++frames;
  if (frames === 10) {
    node.runAction(cc.Repeat.create($2, 2147483647));
    lv._createDirectory('marks/running');
  }
  if (frames > 10 && frames % 30 === 0) lv._createDirectory('marks/frame-' + frames);
};
scene.scheduleUpdate();
JS
}
CALLBACK='cc.CallFunc.create(function () { ++calls; })'
INSTANT='cc.Place.create({x: 1, y: 2})'

# start NAME [ARGS...]: starts the game in NAME, waits for its mark
# "running" and a little more (the repeat's frame is under way); sets PID.
start() {
  local name=$1
  shift
  "$BIN" "$name" "$@" >"$name.out" 2>"$name.err" &
  PID=$!
  wait_for_mark $PID "$name" running 30 || fail "$name: no mark running"
  sleep 0.5
}

# ended NAME SECONDS STATUS: the program ended within SECONDS (a bound
# generous for a loaded machine; the time taken is printed) with STATUS.
ended() {
  local name=$1 seconds=$2 want=$3 from=$4
  wait_for_end $PID "$seconds" || fail "$name: still running $seconds s after the stop"
  local took
  took=$(echo "$(date +%s.%N) - $from" | bc)
  wait $PID
  local status=$?
  PID=""
  [ $status = "$want" ] || fail "$name: exit status $status, expected $want"
  printf '%s: ended %.2f s after the stop\n' "$name" "$took"
}

expect() { grep -Eq -- "$2" "$1.err" || fail "$1: no line matching /$2/ on standard error"; }
count() {
  local n
  n=$(grep -Ec -- "$2" "$1.err")
  [ "$n" = "$3" ] || fail "$1: $n lines matching /$2/, expected $3"
}

# name | the repeated action | how the run is stopped | what the report names
while IFS='|' read -r name inner how names; do
  case $inner in callback) action=$CALLBACK ;; instant) action=$INSTANT ;; esac
  makegame "$name" "$action"
  case $how in
    TERM)
      start "$name"
      from=$(date +%s.%N)
      kill -TERM $PID
      ended "$name" 5 0 "$from"
      expect "$name" "script stopped: SIGTERM \\(in the action $names\\)\$"
      expect "$name" 'window ".*" ended by SIGTERM after [0-9]+ frames'
      ;;
    closed)
      start "$name"
      window=$(wait_for_window 15 $PID --pid $PID) || fail "$name: no window"
      # Timed from the close request sent (the tool itself starts slowly).
      python3 "$HERE/close_window.py" "$window" || fail "$name: cannot send the close request"
      from=$(date +%s.%N)
      ended "$name" 5 0 "$from"
      expect "$name" "script stopped: the window was closed \\(in the action $names\\)\$"
      expect "$name" 'window ".*" closed after [0-9]+ frames'
      ;;
    limit)
      start "$name" --script-time-limit 1
      # The action ends after the limit: the game goes on to its next marks.
      wait_for_mark $PID "$name" frame-90 20 || fail "$name: the game did not go on after the limit"
      from=$(date +%s.%N)
      kill -TERM $PID
      ended "$name" 5 0 "$from"
      expect "$name" "script stopped: the script ran longer than 1 s \\(in the action $names\\)\$"
      if grep -q 'scene.update@' "$name.err"; then fail "$name: the report blames the scene's update"; fi
      ;;
  esac
  count "$name" "script stopped" 1
done <<'TABLE'
term-callback|callback|TERM|cc.Repeat of cc.CallFunc
term-instant|instant|TERM|cc.Repeat of cc.Place
closed-instant|instant|closed|cc.Repeat of cc.Place
limit-callback|callback|limit|cc.Repeat of cc.CallFunc
limit-instant|instant|limit|cc.Repeat of cc.Place
TABLE

echo "PASS"
