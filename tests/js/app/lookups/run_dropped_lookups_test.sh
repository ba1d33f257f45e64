#!/usr/bin/env bash
# Runs the real program, under the X server the caller started and in the
# network of tests/with_name_server.sh (with the test peers), with an address
# space of 8 GiB and 1024 file descriptors: a game that sends 500 requests a
# second to names that never answer and aborts each after 0.5 s, beside
# healthy requests to 127.0.0.1 and to a name of /etc/hosts
# (dropped_lookups_game.js). For 20 s the program lives, never holds more
# than 100 threads (counted from /proc every 0.2 s) and every healthy
# request succeeds; SIGTERM then ends it with status 0 and its closing
# line. What it measured (threads, descriptors, memory, the game's longest
# frame and slowest healthy round trip) is printed; bench/
# bench_dropped_lookups.sh runs it against any build.
#
#   run_dropped_lookups_test.sh PROGRAM WORK [SECONDS = 20]
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$1
WORK=$2
SECONDS_TO_RUN=${3:-20}
NAME=DroppedLookups
LOG=$WORK/game.log
. "$HERE/../game_window.sh"
[ -n "${LV_DNS_LOG:-}" ] && [ -n "${LV_NET_PORTS_FILE:-}" ] ||
  fail "run it inside tests/with_name_server.sh --net-servers"
enter_fresh_work

port=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["http"])' "$LV_NET_PORTS_FILE") ||
  fail "no HTTP peer in $LV_NET_PORTS_FILE"
small_game game
sed -i "s/\"name\": \"game\"/\"name\": \"$NAME\"/" game/config.json
sed "s/@HTTP_PORT@/$port/" "$HERE/dropped_lookups_game.js" >game/main.js

(ulimit -v $((8 * 1024 * 1024)) && ulimit -n 1024 && exec stdbuf -oL -eL "$BIN" game) >"$LOG" 2>&1 &
pid=$!
PID=$pid
# The 20 s count from the game's first report: a loaded machine can take
# seconds to start it.
for _ in $(seq 1 600); do
  grep -q '^scene: ' "$LOG" && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
grep -q '^scene: ' "$LOG" || fail "the game did not run its scene: $(tail -5 "$LOG" | tr '\n' '|')"
threads=0
descriptors=0
samples=0
start=$SECONDS
while [ $((SECONDS - start)) -lt "$SECONDS_TO_RUN" ]; do
  status=$(cat /proc/$pid/status 2>/dev/null) || break
  t=$(awk '/^Threads:/ {print $2}' <<<"$status")
  d=$(ls /proc/$pid/fd 2>/dev/null | wc -l)
  [ "${t:-0}" -gt $threads ] && threads=$t
  [ "$d" -gt $descriptors ] && descriptors=$d
  samples=$((samples + 1))
  sleep 0.2
done
kill -0 $pid 2>/dev/null || { PID=""; wait $pid; fail "the program ended by itself (status $?) after $samples samples: $(tail -5 "$LOG" | tr '\n' '|')"; }
peak=$(awk '/^VmHWM:/ {print $2 / 1024 " MiB"}' /proc/$pid/status)
size=$(awk '/^VmPeak:/ {print $2 / 1024 " MiB"}' /proc/$pid/status)
started=$(now)
kill -TERM $pid
program_ended "SIGTERM" "$started" 30
grep -q "^window \"$NAME\" ended by SIGTERM after" "$LOG" || fail "no closing line \"ended by SIGTERM\""

last=$(grep '^scene: ' "$LOG" | tail -1)
sent=$(sed -n 's/^scene: \([0-9]*\) dropped.*/\1/p' <<<"$last")
ok=$(sed -n 's/.*healthy \([0-9]*\) ok.*/\1/p' <<<"$last")
echo "figures: $threads threads at most, $descriptors descriptors at most, peak resident $peak, peak address space $size"
echo "figures: $sent dropped requests sent, $ok healthy requests answered"
grep '^scene: ' "$LOG" | awk '{for (i = 1; i <= NF; i++) { if ($(i+1) == "frame") f = $(i+2); if ($(i+1) == "healthy" && $(i+2) == "trip") t = $(i+3) } if (f > lf) lf = f; if (t > lt) lt = t }
  END { print "figures: longest frame " lf " ms, slowest healthy round trip " lt " ms (over every second of the run)" }'
[ "$threads" -le 100 ] || fail "$threads threads (at most 100 allowed)"
failed=$(grep -c '^healthy request failed' "$LOG")
[ "$failed" = 0 ] || fail "$failed healthy requests failed: $(grep -m3 '^healthy request failed' "$LOG" | tr '\n' '|')"
[ "${sent:-0}" -ge 5000 ] || fail "only ${sent:-0} dropped requests were sent"
[ "${ok:-0}" -gt 0 ] || fail "no healthy request was answered"
grep -q 'MOZ_CRASH\|out of memory' "$LOG" && fail "$(grep -m1 'MOZ_CRASH\|out of memory' "$LOG")"
echo "PASS: $SECONDS_TO_RUN s of 500 dropped lookups a second, $threads threads at most, every healthy request answered, status 0 on SIGTERM"
