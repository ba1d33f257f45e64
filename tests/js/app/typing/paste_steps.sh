# Steps the paste tests share (their failure among them), sourced after
# tests/js/app/game_window.sh by a script that has set BIN, WORK, HERE (this
# folder) and LOG, the program's log. The game is the typing game of this
# folder; the clipboard's owner is clipboard_owner.py, as $owner, its output
# in $OWNER_OUT.
GAME=$HERE/game
NAME=TypingWindowTest
OWNER_OUT="$WORK/owner.out"
owner=""
require_tool xdotool xdotool
require_tool python3 python3

# A failure: the message, the end of the game's log (its long state lines
# cut short) and of the owner's output; the game and the owner end.
fail() {
  echo "FAIL: $*"
  [ -f "$LOG" ] && sed 's/^/  log: /' "$LOG" | grep -v '"field"' | tail -20
  [ -f "$LOG" ] && grep '^typing: {' "$LOG" | tail -3 | cut -c1-300 | sed 's/^/  log: /'
  [ -f "$OWNER_OUT" ] && tail -5 "$OWNER_OUT" | sed 's/^/  owner: /'
  kill $pid $owner 2>/dev/null
  exit 1
}

# The game's last state line (what each field holds, the events, the keys).
last_state() { grep "^typing: {" "$LOG" | tail -1; }

# Waits up to STEPS twentieths of a second for the last state to hold TEXT
# while the game runs; false when the time runs out.
wait_for_state() {  # text steps
  for _ in $(seq 1 "$2"); do
    last_state | grep -qF -- "$1" && return 0
    kill -0 $pid 2>/dev/null || fail "the program ended"
    sleep 0.05
  done
  last_state | grep -qF -- "$1"
}

# The typing game with its text field attached (sets $window and $height),
# and an owner of the clipboard started with OWNER-ARGS (clipboard_owner.py's
# own), which has taken the clipboard.
start_with_owner() {  # owner-args...
  copy_game
  start_game "$LOG" "$LOG"
  find_game_window
  wait_for_lines "$LOG" "typing: ready" 1 || fail "the game did not start"
  focus_window "$window"
  local size
  size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  height=${size#*x}
  click_until_line 320 $((height - 400)) "$LOG" '"events":"field+"' || fail "the text field was not attached"
  start_clipboard_owner "$OWNER_OUT" "$HERE/clipboard_owner.py" "$@"
}

# The lines the game logged about pastes after its log's line MARK.
paste_lines() {  # mark
  tail -n +"$(($1 + 1))" "$LOG" | grep '^paste ' || true
}

# Waits up to STEPS twentieths of a second for the game's log after line
# MARK to say, of pastes, exactly LINE; fails saying WHAT otherwise.
expect_paste_line() {  # what mark line steps
  for _ in $(seq 1 "$4"); do
    [ -n "$(paste_lines "$2")" ] && break
    sleep 0.05
  done
  [ "$(paste_lines "$2")" = "$3" ] || fail "$1: the log said of the paste \"$(paste_lines "$2")\", not \"$3\""
}

# Ends the game and the owner.
end_game() {
  kill $pid $owner 2>/dev/null
  wait $pid $owner 2>/dev/null
}
