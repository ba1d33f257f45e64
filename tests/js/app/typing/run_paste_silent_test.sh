#!/usr/bin/env bash
# Ctrl+V in a text field while the program that owns the clipboard never
# answers (silent_clipboard.py), under the X server the caller started
# (tests/under_xvfb.sh): the paste gives up after a second at most and the game goes on
# (a key typed after it arrives); and a paste still waiting ends at once on a
# stop, SIGTERM or a closed window, with status 0 and the closing line.
set -uo pipefail
BIN=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)
GAME=$HERE/game
NAME=TypingWindowTest
LOG="$WORK/program.log"
owner=""
fail() {
  echo "FAIL: $*"
  [ -f "$LOG" ] && sed 's/^/  log: /' "$LOG" | tail -40
  kill $pid $owner 2>/dev/null
  exit 1
}
. "$HERE/../game_window.sh"
require_tool xdotool xdotool
require_tool python3 python3

# The typing game with its text field attached and a silent clipboard owner.
start_with_silent_owner() {
  copy_game
  start_game "$LOG" "$LOG"
  find_game_window
  wait_for_lines "$LOG" "typing: ready" 1 || fail "the game did not start"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowactivate "$window" 2>/dev/null
  local size height
  size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  height=${size#*x}
  click_until_line 320 $((height - 400)) "$LOG" '"events":"field+"' || fail "the text field was not attached"
  start_clipboard_owner "$WORK/owner.out" "$HERE/silent_clipboard.py" 30
}

# A paste gives up: a key typed right after Ctrl+V arrives within 2.5 s
# (the paste's second of waiting, and the frames around it).
start_with_silent_owner
started=$(now)
xdotool key --window "$window" ctrl+v
xdotool key --window "$window" x
for _ in $(seq 1 60); do
  grep "^typing: {" "$LOG" | tail -1 | grep -qF '"field":"x"' && break
  kill -0 $pid 2>/dev/null || fail "the program ended"
  sleep 0.1
done
took=$(since "$started")
grep "^typing: {" "$LOG" | tail -1 | grep -qF '"field":"x"' || fail "the key typed after the paste did not arrive in $took s"
within "$took" 2.5 || fail "the key typed after the paste arrived after $took s"
echo "ok: the paste gave up and a key typed after it arrived in $took s"
kill $pid $owner 2>/dev/null
wait $pid $owner 2>/dev/null

# A stop while pastes wait (three of them: about three seconds of waiting
# were it not for the stop; the program ends in well under two seconds,
# a loaded machine's teardown included): rows of how the stop is made and
# the closing line it gives.
for row in "SIGTERM|ended by SIGTERM" "close|closed"; do
  how=${row%%|*}
  closing=${row#*|}
  start_with_silent_owner
  xdotool key --window "$window" ctrl+v ctrl+v ctrl+v
  sleep 0.3
  # The clock starts once the request is sent (the close's sender takes its
  # own time to start).
  if [ "$how" = SIGTERM ]; then kill -TERM $pid; else python3 "$HERE/../hung/close_window.py" "$window"; fi
  ended_within "$how" "$(now)" 2 "$closing"
  kill $owner 2>/dev/null
  wait $owner 2>/dev/null
  echo "ok: $how ended a waiting paste in $took s"
done
echo "PASS: a paste from a silent clipboard owner gives up, and a stop ends it"
