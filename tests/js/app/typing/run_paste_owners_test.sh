#!/usr/bin/env bash
# Ctrl+V in a text field while the clipboard's owner (clipboard_owner.py)
# hands its text over as an incremental transfer, under the X server the
# caller started (xvfb-run). The game never waits on the owner:
# - an owner that drips one byte every half second: frames go on, a key
#   typed during the drip reaches the listener and the field while the drip
#   goes on, and the paste is given up about a second after Ctrl+V (the owner
#   is asked for no more) with nothing of it in the field;
# - an owner of 8 MiB: the field gets the whole text, no frame stalls long,
#   and a key typed after it arrives;
# - SIGTERM at points of a big paste (being read, just read): the program
#   ends with status 0 and its closing line, soon.
# The bounds are generous (a loaded machine); bench/bench_paste.sh measures.
set -uo pipefail
BIN=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)
GAME=$HERE/game
NAME=TypingWindowTest
LOG="$WORK/program.log"
OWNER_OUT="$WORK/owner.out"
owner=""
fail() {
  echo "FAIL: $*"
  [ -f "$LOG" ] && sed 's/^/  log: /' "$LOG" | grep -v '"field"' | tail -20
  [ -f "$LOG" ] && grep '^typing: {' "$LOG" | tail -3 | cut -c1-300 | sed 's/^/  log: /'
  [ -f "$OWNER_OUT" ] && tail -5 "$OWNER_OUT" | sed 's/^/  owner: /'
  kill $pid $owner 2>/dev/null
  exit 1
}
. "$HERE/../game_window.sh"
require_tool xdotool xdotool
require_tool python3 python3
now() { date +%s.%N; }
# Seconds from $1 to now.
since() { python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.2f}')" "$1" "$(now)"; }
# Whether $1 seconds is at most $2.
within() { python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) <= float(sys.argv[2]) else 1)" "$1" "$2"; }
last_state() { grep "^typing: {" "$LOG" | tail -1; }
pieces() { grep -c '^piece' "$OWNER_OUT"; }
# The longest pause between two frames the game told of since log line $1
# (0 when none).
longest_stall() {
  tail -n +"$(($1 + 1))" "$LOG" | sed -n 's/^typing: stalled \([0-9]*\) ms$/\1/p' | sort -n | tail -1 | grep . || echo 0
}

# The typing game with its text field attached and an owner of the
# clipboard started with ARGS.
start_with_owner() {  # owner-args...
  copy_game
  start_game "$LOG" "$LOG"
  find_game_window
  wait_for_lines "$LOG" "typing: ready" 1 || fail "the game did not start"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowactivate "$window" 2>/dev/null
  local size height
  size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  height=${size#*x}
  xdotool mousemove --window "$window" 320 $((height - 400)) click 1
  wait_for_lines "$LOG" '"events":"field+"' 1 || fail "the text field was not attached"
  python3 "$HERE/clipboard_owner.py" "$@" >"$OWNER_OUT" &
  owner=$!
  for _ in $(seq 1 50); do grep -q owner "$OWNER_OUT" && break; sleep 0.1; done
  grep -q owner "$OWNER_OUT" || fail "the owner did not take the clipboard"
  # Frames before the paste are no part of it.
  sleep 0.5
}
end_game() {
  kill $pid $owner 2>/dev/null
  wait $pid $owner 2>/dev/null
}

# --- A dripping owner: 40 bytes, one every half second (20 s in all).
start_with_owner drip "drip-drip-drip-drip-drip-drip-drip-drip-" 0.5
mark=$(wc -l <"$LOG")
started=$(now)
xdotool key --window "$window" ctrl+v
sleep 0.2
xdotool key --window "$window" x
for _ in $(seq 1 40); do
  last_state | grep -qF '"field":"x"' && break
  kill -0 $pid 2>/dev/null || fail "the program ended"
  sleep 0.05
done
took=$(since "$started")
dripped=$(pieces)
last_state | grep -qF '"field":"x"' || fail "the key typed during the drip did not reach the field in $took s"
grep -q asked "$OWNER_OUT" || fail "the owner was never asked"
[ "$dripped" -lt 10 ] || fail "the key reached the field only after $dripped pieces of the drip ($took s)"
echo "ok: a key typed during the drip reached the field $took s after Ctrl+V (owner at piece $dripped)"
# Given up within about a second: no piece asked for after 1.5 s.
sleep "$(python3 -c "print(max(0.0, 1.6 - ($(since "$started"))))")"
given_up=$(pieces)
sleep 1.5
[ "$(pieces)" = "$given_up" ] || fail "the paste still took pieces 1.6 s after Ctrl+V ($given_up, then $(pieces))"
last_state | grep -qF '"field":"x"' || fail "something of the drip reached the field: $(last_state)"
stall=$(longest_stall "$mark")
[ "$stall" -le 600 ] || fail "a frame came $stall ms after the one before during the drip"
last_state | grep -qF '"keys":3' || fail "the keyboard listener did not get Ctrl, V and x: $(last_state)"
echo "ok: the paste was given up after $given_up pieces, nothing inserted, frames went on (longest pause $stall ms)"
end_game

# --- An owner of 8 MiB, in pieces of 256 KiB: the field gets it whole.
big=$((8 << 20))
start_with_owner big $big
mark=$(wc -l <"$LOG")
started=$(now)
xdotool key --window "$window" ctrl+v
for _ in $(seq 1 200); do
  last_state | grep -qF "\"field\":\"[$big characters ending word END]\"" && break
  kill -0 $pid 2>/dev/null || fail "the program ended"
  sleep 0.05
done
took=$(since "$started")
last_state | grep -qF "\"field\":\"[$big characters ending word END]\"" || fail "the 8 MiB paste did not arrive whole in $took s"
xdotool key --window "$window" k
for _ in $(seq 1 60); do
  last_state | grep -qF "\"field\":\"[$((big + 1)) characters ending ord ENDk]\"" && break
  sleep 0.05
done
last_state | grep -qF "\"field\":\"[$((big + 1)) characters ending ord ENDk]\"" || fail "a key typed after the 8 MiB paste did not arrive"
stall=$(longest_stall "$mark")
[ "$stall" -le 1500 ] || fail "a frame came $stall ms after the one before around the 8 MiB paste"
echo "ok: 8 MiB pasted whole in $took s, a key after it arrived, frames went on (longest pause $stall ms)"
end_game

# --- SIGTERM while a paste of 56 MiB is read, or right after: rows of the
# delay after Ctrl+V.
for delay in 0.1 0.4 0.8; do
  start_with_owner big $((56 << 20)) $((4 << 20))
  xdotool key --window "$window" ctrl+v
  sleep "$delay"
  kill -TERM $pid
  started=$(now)
  for _ in $(seq 1 80); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
  took=$(since "$started")
  kill -0 $pid 2>/dev/null && { kill -KILL $pid; fail "SIGTERM $delay s into a big paste: still running $took s after it"; }
  wait $pid
  status=$?
  [ $status = 0 ] || fail "SIGTERM $delay s into a big paste: exit status $status"
  within "$took" 4 || fail "SIGTERM $delay s into a big paste: the program ended $took s after it"
  grep -q "^window \"$NAME\" ended by SIGTERM after" "$LOG" || fail "SIGTERM $delay s into a big paste: no closing line"
  kill $owner 2>/dev/null
  wait $owner 2>/dev/null
  echo "ok: SIGTERM $delay s into a 56 MiB paste ended the program in $took s"
done
echo "PASS: a paste never holds the game up, whatever its owner does"
