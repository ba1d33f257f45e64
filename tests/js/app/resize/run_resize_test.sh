#!/usr/bin/env bash
# Resizes the game's window and clicks where its markers are drawn, under the
# X server the caller started (tests/under_xvfb.sh, 1280x800): at several
# sizes and after several resizes, under each design resolution policy,
# after the game sets its frame size and zoom (also after a few hundred calls
# with sizes no window takes, made from conversions too), and after a restart (which
# gives the window and view of a first start), a click reaches the scene
# point drawn under it (resize_clicks.py says how it is checked).
set -uo pipefail
BIN=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)
GAME=$HERE/game
NAME=ResizeClickTest
fail() { echo "FAIL: $*"; [ -f "$WORK/program.log" ] && sed 's/^/  log: /' "$WORK/program.log" | tail -40; kill $pid 2>/dev/null; exit 1; }
. "$HERE/../game_window.sh"
require_tool xdotool xdotool
require_tool import imagemagick

copy_game
mkdir -p "$WORK/game/res" && convert -size 8x8 xc:'#00ff00' "$WORK/game/res/green.png" || fail "cannot make the button's image"
start_game "$WORK/program.log" "$WORK/program.log"
find_game_window
wait_for_lines "$WORK/program.log" "^resize: launch 1 ready" 1 || fail "the game did not start"
# Further arguments go to the driver (--keep-going: every step, whatever fails).
python3 "$HERE/resize_clicks.py" "$window" "$WORK/program.log" "$WORK/game" "$WORK" "${@:3}" || fail "clicks missed what is drawn under them"
stop_game "$WORK/program.log"
echo "PASS"
