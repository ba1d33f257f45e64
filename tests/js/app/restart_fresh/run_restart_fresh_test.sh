#!/usr/bin/env bash
# A restart gives the next game what a first start gives, under the X server
# the caller started (tests/under_xvfb.sh). The game in ./game does what its `mode` file
# says; one mode per run of this script:
#   settings  the old game changes every setting it can (some from its
#             scene's onExit); the new one reads the first launch's values,
#             runs at full speed, runs actions (though the old one
#             unscheduled the engine's updates), reads the GL capabilities of
#             a first start (in main.js and after 30 frames), gets a key and
#             a click, and draws the first launch's picture pixel for pixel.
#   teardown  a restart or an end asked for from onExit or
#             onExitTransitionDidStart while the restart tears the old game
#             down is dropped (logged): the new game runs, no third launch
#             comes, and the program goes on until SIGTERM.
#   input     a key and a mouse button held across a restart: the new game
#             gets neither their release nor the end of the touch; keys and
#             clicks made afterwards arrive whole.
#   typing    a key held in a text field across a restart: its repeats type
#             nothing into the new game's field, and what is typed
#             afterwards arrives.
#   mainloop  a restart asked for and a frame run by the script at once
#             (director.mainLoop() in main.js, or as a promise job): the
#             script goes on, the restart comes after it, and the next game
#             runs.
#   leak      a game that keeps a sprite retained ends on SIGTERM with status
#             0 and nothing after its closing line (no call into the window
#             system after it is shut down).
set -uo pipefail
BIN=$1
WORK=$2
MODE=$3
GAME=$(cd "$(dirname "$0")/game" && pwd)
BALL=$(cd "$(dirname "$0")/../../../../game/res" && pwd)/ball.png
NAME=RestartFreshTest
LOG="$WORK/program.log"
fail() { echo "FAIL: $*"; [ -f "$LOG" ] && sed 's/^/  log: /' "$LOG" | tail -40; kill $pid 2>/dev/null; exit 1; }
. "$(dirname "$0")/../game_window.sh"
require_tool xdotool xdotool
require_tool import imagemagick
# Sounds play into nothing (the ALSA probe's lines stay out of the log).
export ALSOFT_DRIVERS=null

# Starts the game in a fresh copy, in the mode given, and finds its window.
launch_game() {  # mode
  copy_game
  mkdir -p "$WORK/game/res" && cp "$BALL" "$WORK/game/res/" || fail "cannot copy the sprite's image"
  echo "$1" >"$WORK/game/mode"
  start_game "$LOG" "$LOG"
  find_game_window
}

# The game's lines of launch N.
of_launch() { grep "^fresh: launch $1 " "$LOG"; }

# Waits (ten seconds at most) for launch N to say the text.
await() {  # launch text
  wait_for_lines "$LOG" "^fresh: launch $1 $2" 1 || fail "launch $1 did not say \"$2\""
}

focus() { focus_window "$window"; }

# SIGTERM: status 0, the closing line names it, and nothing comes after it.
end_with_sigterm() {
  kill -TERM $pid
  wait $pid
  local status=$?
  [ $status = 0 ] || fail "exit status $status after SIGTERM"
  grep -q "^window \"$NAME\" ended by SIGTERM after" "$LOG" || fail "no closing line for SIGTERM"
  local after
  after=$(sed -n "/^window \"$NAME\" ended by SIGTERM after/,\$p" "$LOG" | tail -n +2)
  [ -z "$after" ] || fail "lines after the closing line: $after"
  if grep -E "GLFW error|TypeError|Error:" "$LOG"; then fail "an error was reported"; fi
}

case $MODE in
settings)
  launch_game settings
  await 1 drawn
  sleep 0.3
  import -window "$window" -depth 8 "$WORK/shot-1.ppm" || fail "no screenshot of launch 1"
  touch "$WORK/game/go-1"
  await 2 "compared"
  await 2 drawn
  sleep 0.3
  import -window "$window" -depth 8 "$WORK/shot-2.ppm" || fail "no screenshot of launch 2"
  differs=$(of_launch 2 | grep "setting \"")
  [ -z "$differs" ] || fail "settings of the old game reached the new one:
$differs"
  count=$(of_launch 2 | sed -n 's/.*compared \([0-9]*\) settings.*/\1/p')
  [ "${count:-0}" -ge 25 ] || fail "only ${count:-0} settings compared"
  await 2 "60 frames took"
  dt=$(of_launch 2 | sed -n 's/.*60 frames took \([0-9.]*\) s of dt.*/\1/p')
  python3 -c "import sys; sys.exit(0 if float('$dt') >= 0.5 else 1)" || fail "60 frames took $dt s of dt (the old game's time scale)"
  await 2 "an action ran"
  await 2 "a MoveBy of 100 ended at 100$"
  await 2 "compared 6 GL settings after 30 frames"
  await 2 "a promise job ran"
  focus
  xdotool key --window "$window" a
  await 2 "key down 65"
  xdotool mousemove --window "$window" 100 300 click 1
  await 2 "touches began"
  await 2 "touches ended"
  of_launch 3 && fail "a third launch started"
  end_with_sigterm
  PYTHONPATH="$(dirname "$0")/.." python3 - "$WORK" <<'PY' || exit 1
import sys
from window_shot import Shot, near
work = sys.argv[1]
first, second = Shot(f'{work}/shot-1.ppm'), Shot(f'{work}/shot-2.ppm')
failures = []
def red(shot):
    return sum(1 for i in range(0, len(shot.px), 3) if near(shot.px[i:i + 3], (255, 0, 0)))
for n, shot in ((1, first), (2, second)):
    r = red(shot)
    if not 9000 <= r <= 11000:
        failures.append(f'launch {n}: the 100x100 square is {r} red pixels')
if (first.w, first.h) != (second.w, second.h):
    failures.append(f'launch 2: the window is {second.w}x{second.h}, the first was {first.w}x{first.h}')
else:
    differing = [i // 3 for i in range(0, len(first.px), 3) if not near(first.px[i:i + 3], second.px[i:i + 3], 8)]
    if differing:
        i = differing[0]
        failures.append(f'launch 2: {len(differing)} pixels differ from launch 1, the first at '
                        f'({i % first.w}, {first.h - 1 - i // first.w}): {tuple(second.px[i * 3:i * 3 + 3])}, '
                        f'was {tuple(first.px[i * 3:i * 3 + 3])}')
for f in failures: print('FAIL:', f)
sys.exit(1 if failures else 0)
PY
  echo "PASS: the new game has the settings, speed, input and picture of a first start"
  ;;
teardown)
  for request in restart-onExit end-onExit restart-onExitTransitionDidStart end-onExitTransitionDidStart; do
    launch_game "$request"
    what=${request%%-*}
    await 1 "asks for"
    await 2 drawn
    sleep 1
    kill -0 $pid 2>/dev/null || fail "$request: the program ended after the new game started"
    of_launch 3 && fail "$request: a third launch started"
    [ "$(grep -c "asked for while the last game was torn down is dropped" "$LOG")" = 1 ] ||
      fail "$request: the dropped request was not logged once"
    end_with_sigterm
    echo "ok: $request"
  done
  echo "PASS: what the old game asks for while it is torn down does not reach the new one"
  ;;
input)
  launch_game input
  await 1 drawn
  focus
  # Q held: launch 1 restarts on its press; the release comes in launch 2.
  xdotool keydown --window "$window" q
  await 1 "key down 81"
  await 2 drawn
  xdotool keyup --window "$window" q
  # The left button held: launch 2 restarts on the touch's start; the
  # button comes up in launch 3.
  xdotool mousemove --window "$window" 100 300 mousedown 1
  await 2 "touches began"
  await 3 drawn
  xdotool mousemove --window "$window" 120 310
  xdotool mouseup 1
  # What launch 3 gets from now on arrives whole.
  xdotool key --window "$window" a
  await 3 "key up 65"
  xdotool mousemove --window "$window" 100 300 click 1
  await 3 "touches ended"
  got=$(of_launch 2 | grep -E "key (down|up)" | sed 's/^fresh: launch 2 //' | tr '\n' ',')
  [ "$got" = "" ] || fail "launch 2 got key events of a press it never saw: $got"
  got=$(of_launch 3 | grep -E "key (down|up)|touches" | sed 's/^fresh: launch 3 //' | tr '\n' ',')
  [ "$got" = "key down 65,key up 65,touches began,touches ended," ] ||
    fail "launch 3 got \"$got\", expected only the key and the click made in it"
  end_with_sigterm
  echo "PASS: a press held across a restart ends in no game"
  ;;
typing)
  launch_game typing
  await 1 drawn
  focus
  # A held: launch 1 restarts on its press; launch 2 runs while it repeats.
  xdotool keydown --window "$window" a
  await 1 "key down 65"
  await 2 drawn
  sleep 1.5
  xdotool keyup --window "$window" a
  xdotool key --window "$window" b
  await 2 'field holds "b"'
  got=$(of_launch 2 | grep -E 'field holds|key (down|up) 65' | sed 's/^fresh: launch 2 //' | tr '\n' ',')
  [ "$got" = 'field holds "b",' ] || fail "launch 2 got \"$got\", expected only the b typed in it"
  end_with_sigterm
  echo "PASS: a key held across a restart types nothing into the new game's field"
  ;;
mainloop)
  launch_game mainloop
  await 4 drawn
  for row in "1 __restartVM() and director.mainLoop() in main.js" \
             "2 director.restart() and director.mainLoop() in main.js" \
             "3 director.mainLoop() as a promise job"; do
    of_launch "${row%% *}" | grep -qF "goes on after ${row#* }" || fail "launch ${row%% *} did not go on after ${row#* }"
  done
  sleep 0.5
  of_launch 5 && fail "a fifth launch started"
  end_with_sigterm
  echo "PASS: a restart asked for before a frame the script runs itself comes after the script"
  ;;
leak)
  launch_game leak
  await 1 drawn
  end_with_sigterm
  echo "PASS: a game with a leaked retain ends cleanly"
  ;;
*)
  echo "FAIL: unknown mode $MODE"
  exit 1
  ;;
esac
