#!/usr/bin/env bash
# The sample game restarted again and again, as a player restarts it: the
# real program in a window (under its own virtual X server), each restart in
# turn from a click in the top-left corner and from the R key. After every
# start has drawn for a while it prints the program's resident memory; the
# summary compares the last start with the fifth (the figure should be flat
# once caches have filled). Nothing here is a test.
#
#   bench/bench_sample_restarts.sh [RESTARTS = 30] [PROGRAM = build/lumiverk]
set -uo pipefail
. "$(dirname "$0")/program_bench.sh"
bench_help "$@"
RESTARTS=${1:-30}
BIN=$(bench_program "${2:-}") || exit 1
bench_under_xvfb "$@"

WORK=$(mktemp -d)
GAME=$ROOT/game
NAME=VurivIdudadirud
fail() { echo "FAIL: $*"; tail -20 "$WORK/program.log"; kill $pid 2>/dev/null; exit 1; }
. "$ROOT/tests/js/app/game_window.sh"
require_tool xdotool xdotool
export ALSOFT_DRIVERS=null
copy_game
start_game "$WORK/program.log" "$WORK/program.log"
find_game_window
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
[ -n "$geometry" ] || fail "no window geometry"

rss_mb() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status"; }
printf '%8s %8s %8s\n' start how "RSS MB"
declare -a RSS
for n in $(seq 0 "$RESTARTS"); do
  if [ "$n" -gt 0 ]; then
    if [ $((n % 2)) = 1 ]; then how=corner; xdotool mousemove --window "$window" 20 20 click 1
    else how=R; xdotool key --window "$window" r; fi
  else
    how=first
  fi
  wait_for_lines "$WORK/program.log" "sample game: ready" $((n + 1)) || fail "start $n did not get ready"
  # Some seconds of play: the frames draw, the explosion goes off, the saves
  # are written.
  sleep 3
  RSS[$n]=$(rss_mb)
  printf '%8d %8s %8s\n' "$n" "$how" "${RSS[$n]}"
done
kill -TERM $pid
wait $pid
if [ "$RESTARTS" -ge 5 ]; then
  awk -v a="${RSS[5]}" -v b="${RSS[$RESTARTS]}" -v n=$((RESTARTS - 5)) -v first="${RSS[0]}" 'BEGIN {
    printf "first start %.1f MB; start 5 %.1f MB; start %d %.1f MB: %+.1f MB over the last %d restarts (%+.2f MB each)\n",
           first, a, n + 5, b, b - a, n, n ? (b - a) / n : 0 }'
fi
rm -rf "$WORK"
