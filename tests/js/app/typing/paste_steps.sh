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
# cut short, its frames counted) and of the owner's output; the game and the
# owner end.
fail() {
  echo "FAIL: $*"
  [ -f "$LOG" ] && echo "  log: $(grep -c '^typing: frame ' "$LOG") frames in all"
  [ -f "$LOG" ] && grep -v '"field"\|^typing: frame ' "$LOG" | sed 's/^/  log: /' | tail -20
  [ -f "$LOG" ] && grep '^typing: {' "$LOG" | tail -3 | cut -c1-300 | sed 's/^/  log: /'
  [ -f "$OWNER_OUT" ] && tail -8 "$OWNER_OUT" | sed 's/^/  owner: /'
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

# The frames the game has told of so far.
frames_so_far() { grep -c '^typing: frame ' "$LOG"; }

# Waits for the game to turn COUNT more frames (for what a frame does to
# come of it), up to a minute; fails saying WHAT otherwise.
wait_for_frames() {  # count what
  local until=$(($(frames_so_far) + $1))
  for _ in $(seq 1 1200); do
    [ "$(frames_so_far)" -ge $until ] && return 0
    kill -0 $pid 2>/dev/null || fail "$2: the program ended"
    sleep 0.05
  done
  fail "$2: the game turned no $1 frames in a minute (at frame $(frames_so_far))"
}

# Waits up to STEPS twentieths of a second for the owner's output to hold
# COUNT lines matching PATTERN; false when the time runs out.
wait_for_owner() {  # pattern count steps
  for _ in $(seq 1 "$3"); do
    [ "$(grep -c -- "$1" "$OWNER_OUT")" -ge "$2" ] && return 0
    sleep 0.05
  done
  [ "$(grep -c -- "$1" "$OWNER_OUT")" -ge "$2" ]
}

# After a stop (WHAT) sent to the game while a paste was under way, the game
# ends (a minute at most, however loaded the machine) with status 0 and its
# closing line names how (CLOSING, as "ended by SIGTERM"), and the stop did
# not wait for the paste: a paste the stop found under way is dropped
# silently, and one that ended of itself after the log's line MARK (the stop
# was slow to come) ended before the stop came, with frames turned after it.
# Sets $took to the seconds from STARTED (a time given by now), which the
# caller only tells.
ended_with_paste() {  # what started mark closing
  local what=$1 started=$2 mark=$3 closing=$4 status after
  wait_for_end $pid 60 || { show_stuck $pid; kill -KILL $pid; fail "$what: still running a minute after it"; }
  took=$(since "$started")
  wait $pid
  status=$?
  [ $status = 0 ] || fail "$what: exit status $status"
  grep -q "^window \"$NAME\" $closing after" "$LOG" || fail "$what: no closing line \"$closing\""
  [ -z "$(paste_lines "$mark")" ] && return 0
  after=$(tail -n +"$((mark + 1))" "$LOG" | sed -n '/^paste /,$p' | tail -n +2 | grep -c '^typing: frame ')
  [ "$after" -ge 1 ] || fail "$what: the stop waited for the paste, which ended in the stop: $(paste_lines "$mark")"
}
