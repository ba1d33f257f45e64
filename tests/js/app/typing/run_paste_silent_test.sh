#!/usr/bin/env bash
# Ctrl+V in a text field while the program that owns the clipboard never
# answers (clipboard_owner.py silent), under the X server the caller started
# (tests/under_xvfb.sh): the paste gives up and the game goes on meanwhile
# (a key typed with Ctrl+V arrives, and frames are turned, before the paste
# is given up); and a paste still waiting is dropped on a stop, SIGTERM or a
# closed window, and the program ends with status 0 and the closing line.
# No check here is of time: the waits are bounds for a loaded machine.
set -uo pipefail
BIN=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)
LOG="$WORK/program.log"
. "$HERE/../game_window.sh"
. "$HERE/paste_steps.sh"

# A paste gives up, and the game does not wait for it: the key typed with
# Ctrl+V reaches the field, and the game turns frames, while the paste still
# waits (the game's log tells the field's x, then frames, then the paste
# given up). A game that waits on the owner within a frame gives the paste
# up first.
start_with_owner silent 60
mark=$(wc -l <"$LOG")
xdotool key --window "$window" ctrl+v x
wait_for_state '"field":"x"' 1200 || fail "the key typed with Ctrl+V did not arrive"
expect_paste_line "a silent owner" "$mark" \
  "paste given up: the clipboard's owner had not handed its whole text over 1 s after Ctrl+V (0 bytes had come)" 1200
typed=$(tail -n +"$((mark + 1))" "$LOG" | grep -n -m1 '"field":"x"' | cut -d: -f1)
given_up=$(tail -n +"$((mark + 1))" "$LOG" | grep -n -m1 '^paste ' | cut -d: -f1)
[ "$typed" -lt "$given_up" ] ||
  fail "the paste was given up before the key typed with Ctrl+V reached the field: the game waited on the owner"
meanwhile=$(tail -n +"$((mark + typed + 1))" "$LOG" | head -n $((given_up - typed - 1)) | grep -c '^typing: frame ')
[ "$meanwhile" -ge 1 ] || fail "the game turned no frame between the key typed with Ctrl+V and the paste given up"
echo "ok: the paste gave up and said why; meanwhile the key typed with it arrived and the game turned $meanwhile frames"
end_game

# A stop while pastes wait (Ctrl+V three times, a paste at a time): rows of
# how the stop is made and the closing line it gives. The program ends, and
# the stop does not wait for the paste (ended_with_paste).
for row in "SIGTERM|ended by SIGTERM" "close|closed"; do
  how=${row%%|*}
  closing=${row#*|}
  start_with_owner silent 60
  xdotool key --window "$window" ctrl+v ctrl+v ctrl+v
  # The keyboard listener has had them all: the first paste waits.
  wait_for_state '"keys":6' 1200 || fail "$how: the keys of Ctrl+V did not arrive"
  mark=$(wc -l <"$LOG")
  started=$(now)
  if [ "$how" = SIGTERM ]; then kill -TERM $pid; else python3 "$HERE/../hung/close_window.py" "$window"; fi
  ended_with_paste "$how" "$started" "$mark" "$closing"
  kill $owner 2>/dev/null
  wait $owner 2>/dev/null
  echo "ok: $how ended a waiting paste ($took s)"
done
echo "PASS: a paste from a silent clipboard owner gives up, and a stop ends it"
