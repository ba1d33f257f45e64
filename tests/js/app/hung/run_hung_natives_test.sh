#!/usr/bin/env bash
# Runs the real program, under the X server the caller started (tests/under_xvfb.sh), on
# games whose scheduled callback loops for ever through a native that calls
# script (rows.js): an enumeration, a physics iterator, a physics handler,
# node events during a removal, listeners, actions, require, promise jobs.
# A stop holds: on SIGTERM, SIGINT or a closed window the looping call ends
# with one "script stopped" report and the program ends (status 0) within
# two seconds; under --script-time-limit every row's call is stopped once
# and the game goes on to the next. The rows of one signal run as programs
# side by side.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$1
WORK=$2
fail() {
  echo "FAIL: $*"
  show_work_files err 20
  for p in "${PIDS[@]:-}"; do [ -n "$p" ] && kill -KILL "$p" 2>/dev/null; done
  exit 1
}
. "$HERE/../game_window.sh"
enter_fresh_work
require_tool xdotool xdotool
ROWS="enumerate eachBody preSolve removal listeners actions require promise"
declare -A PID
PIDS=()

# makegame DIR ROW: the looping game of one row.
makegame() {
  mkdir -p "$1/script"
  echo 'var cc = cc || {};' >"$1/script/jsb_boot.js"
  { echo "var ROW = '$2';"; cat "$HERE/rows.js"; } >"$1/main.js"
  cp "$HERE/spin_required.js" "$1/"
}
# The line of spin() in a game's main.js (the line every report names).
spinline() { grep -n '^function spin()' "$1/main.js" | cut -d: -f1; }

# start NAME [ARGS...]: starts the game in NAME; sets PID[NAME].
start() {
  local name=$1
  shift
  "$BIN" "$name" "$@" >"$name.out" 2>"$name.err" &
  PID[$name]=$!
  PIDS+=($!)
}
# waitmark NAME MARK: waits (up to 30 s: many programs start at once) for NAME/marks/MARK*.
waitmark() {
  wait_for_mark "${PID[$1]}" "$1" "$2*" 30 || fail "$1: no mark $2"
}
# ended NAME SECONDS: the program ended within SECONDS with status 0.
ended() {
  local name=$1 seconds=$2
  wait_for_end "${PID[$name]}" "$seconds" || fail "$name: still running $seconds s after the stop"
  wait "${PID[$name]}"
  local status=$?
  [ $status = 0 ] || fail "$name: exit status $status, expected 0"
}
reports() { grep -c "script stopped" "$1.err"; }

for mode in TERM INT closed; do
  for row in $ROWS; do makegame $mode-$row $row; start $mode-$row; done
  for row in $ROWS; do waitmark $mode-$row looping; done
  sleep 0.3
  for row in $ROWS; do
    if [ $mode = closed ]; then
      # Up to 30 s: many programs share a loaded machine.
      window=$(wait_for_window 30 "${PID[$mode-$row]}" --pid "${PID[$mode-$row]}") || fail "$mode-$row: no window"
      python3 "$HERE/close_window.py" "$window" || fail "$mode-$row: cannot send the close request"
    else
      kill -$mode "${PID[$mode-$row]}"
    fi
  done
  case $mode in
    closed) reason="the window was closed" closing="closed" ;;
    *) reason="SIG$mode" closing="ended by SIG$mode" ;;
  esac
  for row in $ROWS; do
    name=$mode-$row
    ended $name 2
    [ "$(reports $name)" = 1 ] || fail "$name: $(reports $name) \"script stopped\" reports, expected 1"
    grep -q "^$WORK/$name/main.js:$(spinline $name): script stopped: $reason\$" $name.err ||
      fail "$name: no report \"main.js:$(spinline $name): script stopped: $reason\""
    grep -q "window \".*\" $closing after" $name.err || fail "$name: the usual teardown did not run"
  done
  PIDS=()
done

# A time limit: each row's looping call is stopped once, and the game goes
# on to the next row; then SIGTERM ends it as usual.
n=$(echo $ROWS | wc -w)
makegame limit all
start limit --script-time-limit 0.5
waitmark limit done-
[ -d limit/marks/promise-later ] || fail "limit: the promise job after the stopped one never ran"
[ -d limit/marks/done-$n ] || fail "limit: $(ls limit/marks | grep done) (expected done-$n: one call a row)"
kill -TERM "${PID[limit]}"
ended limit 5
[ "$(reports limit)" = "$n" ] || fail "limit: $(reports limit) \"script stopped\" reports, expected $n"
[ "$(grep -c "main.js:$(spinline limit): script stopped: the script ran longer than 0.5 s\$" limit.err)" = "$n" ] ||
  fail "limit: the reports do not all name the looping line"

echo "PASS"
