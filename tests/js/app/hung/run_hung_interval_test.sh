#!/usr/bin/env bash
# Runs the real program, under the X server the caller started (tests/under_xvfb.sh), on
# games that set a frame interval that would never come round (1 / 0 frames
# a second, no number): the interval reads back as 0, and the game goes on
# at 60 frames a second: its update runs, a key typed into its window
# reaches its keyboard listener, and SIGTERM ends it with status 0. An
# ordinary interval (1 / 30) is kept and the game goes on at it.
# A long interval (a billion seconds, a million, one) is kept too, and the
# loop waits on the window between frames: a key typed reaches the listener
# at once, and a close, SIGTERM, SIGINT or an end the listener asks for ends
# the program within a generous bound (the figures are printed).
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$1
WORK=$2
. "$HERE/../game_window.sh"
enter_fresh_work
require_tool xdotool xdotool

# makegame DIR INTERVAL [ON_KEY]: on its 10th frame the game sets the
# interval to INTERVAL (a script expression) and leaves the mark "set-" and
# what the director reads back; every 30th frame after, a mark "frame-N"; a
# key pressed, the mark "key-CODE", then runs ON_KEY (script).
makegame() {
  small_game "$1"
  cat >"$1/main.js" <<JS
var starts = (sys.localStorage.getItem('starts') | 0) + 1;
sys.localStorage.setItem('starts', String(starts));
lv._createDirectory('marks/start-' + starts);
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
keys._onKeyPressed = function (code) { lv._createDirectory('marks/key-' + code); ${3:-} };
d.getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, scene);
JS
}

# waitmark NAME MARK SECONDS: true once the game left MARK.
waitmark() { wait_for_mark $PID "$1" "$2" "$3"; }

# ends HOW FROM SECONDS: the program ended within SECONDS of FROM (the
# figure is printed) with status 0, and its closing line names HOW.
ends() {
  local how=$1 from=$2 seconds=$3 took
  program_ended "$name" "$from" "$seconds"
  case $how in
    TERM|INT) line="ended by SIG$how" ;;
    closed) line="closed" ;;
    key) line="ended by director.end()" ;;
  esac
  grep -q "window \"$name\" $line after" "$name.err" || fail "$name: no closing line \"$line\""
  printf '%s: ended %.2f s after the %s\n' "$name" "$took" "$how"
}

# name | the interval set | what it reads back | frames after the set within
# 10 s ("-": none looked for) | a key typed, and what its listener does
# after its mark (no: no key; mark: nothing more; end: director.end();
# frame: director.mainLoop(), a frame of its own, and the mark
# "after-FRAMES"; restart: __restartVM(), after which the game starts
# again) | how the run ends (key: by the listener's end)
while IFS='|' read -r name interval readback later typed how; do
  case $typed in
    end) onkey="d.end();" ;;
    frame) onkey="d.mainLoop(); lv._createDirectory('marks/after-' + frames);" ;;
    restart) onkey="__restartVM();" ;;
    *) onkey="" ;;
  esac
  makegame "$name" "$interval" "$onkey"
  "$BIN" "$name" >"$name.out" 2>"$name.err" &
  PID=$!
  waitmark "$name" "set-$readback" 20 || fail "$name: no mark set-$readback (marks: $(ls "$name/marks" 2>/dev/null | tr '\n' ' '))"
  if [ "$later" != - ]; then
    waitmark "$name" "frame-$later" 10 || fail "$name: no frame $later within 10 s of the interval set (marks: $(ls "$name/marks" | tr '\n' ' '))"
  fi
  window=$(wait_for_window 15 $PID --pid $PID --name "^$name\$") || fail "$name: no window"
  if [ "$typed" != no ]; then
    focus_window "$window"
    sleep 0.2
    from=$(date +%s.%N)
    xdotool key --window "$window" a
    for _ in $(seq 1 50); do
      ls -d "$name"/marks/key-* >/dev/null 2>&1 && break
      sleep 0.02
    done
    ls -d "$name"/marks/key-* >/dev/null 2>&1 ||
      fail "$name: the key typed did not reach the game (marks: $(ls "$name/marks" | tr '\n' ' '))"
    printf '%s: the key reached the listener %.2f s after it was typed\n' "$name" "$(echo "$(date +%s.%N) - $from" | bc)"
    if [ "$typed" = restart ]; then
      waitmark "$name" start-2 5 || fail "$name: the game did not start again (marks: $(ls "$name/marks" | tr '\n' ' '))"
    fi
  else
    sleep 0.5
  fi
  case $how in
    TERM|INT)
      from=$(date +%s.%N)
      kill -$how $PID
      ;;
    closed)
      python3 "$HERE/close_window.py" "$window" || fail "$name: cannot send the close request"
      from=$(date +%s.%N)
      ;;
  esac
  ends "$how" "$from" 5
  reached=", frame $later reached"
  [ "$later" = - ] && reached=""
  handled=", a key handled"
  [ "$typed" = no ] && handled=""
  if [ "$typed" = frame ]; then
    [ -d "$name/marks/after-11" ] || fail "$name: the listener's frame did not run the update once (marks: $(ls "$name/marks" | tr '\n' ' '))"
    handled="$handled, its listener's frame drawn"
  fi
  [ "$typed" = restart ] && handled="$handled, the game restarted"
  echo "$name: read back $readback$reached$handled"
done <<'TABLE'
infinity|1 / 0|0|120|mark|TERM
nan|NaN|0|120|mark|TERM
minus-infinity|-1 / 0|0|120|mark|TERM
thirty|1 / 30|0.03333333333333333|60|mark|TERM
billion-closed|1e9|1000000000|-|no|closed
billion-term|1e9|1000000000|-|mark|TERM
billion-key|1e9|1000000000|-|end|key
billion-frame|1e9|1000000000|-|frame|TERM
billion-restart|1e9|1000000000|-|restart|TERM
million-closed|1e6|1000000|-|no|closed
million-int|1e6|1000000|-|mark|INT
second-closed|1|1|-|mark|closed
second-key|1|1|-|end|key
TABLE

echo "PASS"
