#!/usr/bin/env bash
# Runs the sample game under the X server the caller started (tests/under_xvfb.sh),
# takes a screenshot of its window and compares regions of it with what the
# game places there: the clear colour where nothing is, the batch-drawn row
# of balls along the bottom, the panel behind the menu, and each mover's
# colour somewhere in its column. The picture is kept as screenshot.ppm.
set -uo pipefail
BIN=$1
WORK=$2
GAME=$(cd "$(dirname "$0")/../../../../game" && pwd)
NAME=VurivIdudadirud
fail() { echo "FAIL: $*"; [ -f "$WORK/program.log" ] && sed 's/^/  log: /' "$WORK/program.log"; kill $pid 2>/dev/null; exit 1; }
. "$(dirname "$0")/../game_window.sh"
require_tool xdotool xdotool
require_tool import imagemagick

copy_game
log_to_stdout
start_game "$WORK/program.log" "$WORK/program.log"
find_game_window
wait_for_lines "$WORK/program.log" "sample game: ready" 1
grep -q "sample game: ready" "$WORK/program.log" || fail "the game did not get ready"
sleep 1.5
shot_until "$WORK/screenshot.ppm" 20 python3 "$(dirname "$0")/../sample_pixels.py" || fail "no screenshot"
kill $pid 2>/dev/null
wait $pid 2>/dev/null

# Regions in the game's own coordinates (origin bottom left; the design size
# is the window's, which the program fits to the screen).
python3 "$(dirname "$0")/../sample_pixels.py" "$WORK/screenshot.ppm" || exit 1
grep -q "Drawing is off" "$WORK/program.log" && { echo "FAIL: the window's drawing was off"; exit 1; }
echo "PASS"
