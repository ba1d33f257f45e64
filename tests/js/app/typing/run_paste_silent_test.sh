#!/usr/bin/env bash
# Ctrl+V in a text field while the program that owns the clipboard never
# answers (clipboard_owner.py silent), under the X server the caller started
# (tests/under_xvfb.sh): the paste gives up after a second at most and the game goes on
# (a key typed after it arrives); and a paste still waiting ends at once on a
# stop, SIGTERM or a closed window, with status 0 and the closing line.
set -uo pipefail
BIN=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)
LOG="$WORK/program.log"
. "$HERE/../game_window.sh"
. "$HERE/paste_steps.sh"

# A paste gives up: a key typed right after Ctrl+V arrives within 2.5 s
# (the paste's second of waiting, and the frames around it).
start_with_owner silent 30
mark=$(wc -l <"$LOG")
started=$(now)
xdotool key --window "$window" ctrl+v
xdotool key --window "$window" x
wait_for_state '"field":"x"' 120
took=$(since "$started")
last_state | grep -qF '"field":"x"' || fail "the key typed after the paste did not arrive in $took s"
within "$took" 2.5 || fail "the key typed after the paste arrived after $took s"
expect_paste_line "a silent owner" "$mark" \
  "paste given up: the clipboard's owner had not handed its whole text over 1 s after Ctrl+V (0 bytes had come)" 60
echo "ok: the paste gave up, said why, and a key typed after it arrived in $took s"
end_game

# A stop while pastes wait (three of them: about three seconds of waiting
# were it not for the stop; the program ends in well under two seconds,
# a loaded machine's teardown included): rows of how the stop is made and
# the closing line it gives.
for row in "SIGTERM|ended by SIGTERM" "close|closed"; do
  how=${row%%|*}
  closing=${row#*|}
  start_with_owner silent 30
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
