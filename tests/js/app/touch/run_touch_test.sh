#!/usr/bin/env bash
# Runs the sample game under the X server the caller started (tests/under_xvfb.sh) and
# clicks its window: a click in the middle reverses the movers (the game logs
# it with the touch's location, so cc.Touch answers getLocation), a click in
# the top-left corner restarts the VM (the game launches a second time), and
# no script error is reported. Clicks on the ccui panel in the bottom-right
# corner reach its widgets: the button logs its click, the slider the
# percent under the click (and neither reverses the movers).
set -uo pipefail
BIN=$1
WORK=$2
GAME=$(cd "$(dirname "$0")/../../../../game" && pwd)
NAME=VurivIdudadirud
fail() { echo "FAIL: $*"; [ -f "$WORK/program.log" ] && sed 's/^/  log: /' "$WORK/program.log"; kill $pid 2>/dev/null; exit 1; }
. "$(dirname "$0")/../game_window.sh"
require_tool xdotool xdotool

copy_game
log_to_stdout
start_game "$WORK/program.log" "$WORK/program.log"
wait_for() { wait_for_lines "$WORK/program.log" "$1" "$2"; }  # pattern count
find_game_window
wait_for "sample game: launch" 1 || fail "the game did not launch"
sleep 1
geometry=$(xdotool getwindowgeometry "$window")
size=$(sed -n 's/.*Geometry: //p' <<<"$geometry")
width=${size%x*}
height=${size#*x}

# The middle of the window, away from the menu in its centre column.
xdotool mousemove --window "$window" $((width * 3 / 4)) $((height / 2)) click 1
wait_for "sample game: movers reversed at" 1 || fail "a click did not reverse the movers"
grep -q "getLocation is not a function" "$WORK/program.log" && fail "the touch has no getLocation"
xdotool mousemove --window "$window" $((width * 3 / 4)) $((height / 3)) click 1
wait_for "sample game: movers reversed at" 2 || fail "a second click did not reverse the movers"

# The ccui panel (game coordinates = window pixels, y up): its button's
# centre is 130 from the right, 164 up; its slider runs from 230 to 30 from
# the right, 110 up, so a click 80 from the right is at 75%.
xdotool mousemove --window "$window" $((width - 130)) $((height - 164)) click 1
wait_for "sample game: ui button clicked" 1 || fail "a click on the ccui button did not reach it"
xdotool mousemove --window "$window" $((width - 80)) $((height - 110)) click 1
wait_for "sample game: ui slider at 7[3-7]%" 1 || fail "a click on the ccui slider did not set its percent"
[ "$(grep -c "sample game: movers reversed at" "$WORK/program.log")" = 2 ] || fail "a widget click reached the game's touch handler"

# The top-left corner restarts the game.
xdotool mousemove --window "$window" 20 20 click 1
wait_for "sample game: restart" 1 || fail "a click in the top-left corner did not restart"
wait_for "sample game: launch" 2 || fail "the game did not launch again"

stop_game "$WORK/program.log"
echo "PASS: clicks at ${width}x${height} reversed the movers and restarted the game"
