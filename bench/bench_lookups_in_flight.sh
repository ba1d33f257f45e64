#!/usr/bin/env bash
# Host-name lookups in flight and the memory finished requests hold, on any
# build of the program, in a network of its own whose name server is the
# tests' (tests/with_name_server.sh, so it needs unshare; the test peers
# start in it), under a virtual X server. The game is bench/lookups_scene.js.
#
# In flight: 1 000 requests a second to names that never answer, each
# aborted after IN_FLIGHT / 1 000 s (so IN_FLIGHT lookups in flight), beside
# a request to a fresh name every 100 ms, for SECONDS. Printed: the CPU time
# of the lookups' thread and of the busiest thread (with its name), peak
# resident memory, the most descriptors and threads, the healthy requests'
# round trip (p50 / p99, those sent after the program's first 2 s), the
# longest frame, and how soon SIGTERM ends the program with its lookups in
# flight.
#
# Memory: 1 000 requests a second to names without an address, each aborted
# after 1 s, for MEMORY_SECONDS: resident memory every 20 s (its growth from
# 60 s to the end is what counts), with no collection asked for, and with
# __jsc__.garbageCollect() every 2 s for reference.
#
# Nothing here is a test.
#
#   bench/bench_lookups_in_flight.sh [PROGRAM = build/lumiverk] [IN_FLIGHT... = 1000 5000 10000]
# (IN_FLIGHT 0 runs only the memory scene).
# Environment: SECONDS_PER_SCENE (29), MEMORY_SECONDS (200; 0 skips),
# DESCRIPTORS (ulimit -n, the hard limit), NODE_ROOT (build/node_servers).
set -uo pipefail
. "$(dirname "$0")/program_bench.sh"
bench_help "$@"

if [ "${LV_IN_LOOKUPS_BENCH:-}" != 1 ]; then
  bin=$(bench_program "${1:-}")
  shift || true
  nodes=$(realpath "${NODE_ROOT:-$ROOT/build/node_servers}")
  [ -d "$nodes/node_modules" ] || { echo "no node packages in $nodes (ctest -R net_node_modules installs them)" >&2; exit 1; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  echo "program: $bin; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
  [ $# -gt 0 ] || set -- 1000 5000 10000
  LV_IN_LOOKUPS_BENCH=1 bash "$ROOT/tests/with_name_server.sh" --net-servers "$nodes" "$work" \
    bash "$ROOT/tests/under_xvfb.sh" 640x480 bash "$0" "$bin" "$work/run" "$@"
  exit $?
fi

bin=$1
work=$2
shift 2
scene_seconds=${SECONDS_PER_SCENE:-29}
memory_seconds=${MEMORY_SECONDS:-200}
descriptors=${DESCRIPTORS:-$(ulimit -Hn)}
port=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["http"])' "$LV_NET_PORTS_FILE") || exit 1

# CPU ticks of each thread of $1: "tid ticks name" lines (utime and
# stime, the 14th and 15th fields of its stat, the 12th and 13th after the
# name in parentheses).
thread_ticks() {
  awk '{ o = index($0, "("); c = match($0, /\) [A-Za-z] /)
         name = substr($0, o + 1, c - o - 1); gsub(/ /, "_", name)
         split(substr($0, c + 2), f, " "); print $1, f[12] + f[13], name }' /proc/$1/task/*/stat 2>/dev/null
}

# UDP datagrams the network's sockets had no room for (the name server's
# and the program's): a query or answer lost so costs a resolver time-out.
udp_dropped() {
  awk '/^Udp:/ { if (!h) { for (i = 1; i <= NF; i++) n[$i] = i; h = 1 } else print $(n["RcvbufErrors"]) }' /proc/net/snmp
}

# The longest frame of each second of the scene after the first two (the
# program's start): their median and the longest of all.
frames() {
  grep '^scene: ' "$log" | sed 's/^scene: \([0-9]*\).*longest frame \([0-9]*\) ms/\2 \1/' | awk '$2 >= 2' | sort -n |
    awk '{a[NR] = $1; s[NR] = $2} END { printf "longest frame of each second: median %d ms, at most %d ms (second %d)", a[int((NR + 1) / 2)], a[NR], s[NR] }'
}

# Runs one scene: RATE HOLD_MS PREFIX SECONDS GC_MS; leaves $pid running
# after "scene done" (or ends the bench).
run_scene() {
  local dir=$work/$3-$2-$5
  rm -rf "$dir" && mkdir -p "$dir/game/script" || exit 1
  echo 'var cc = cc || {};' >"$dir/game/script/jsb_boot.js"
  echo '{ "init_cfg": { "name": "LookupsBench", "width": 320, "height": 240, "entry": "main.js" } }' >"$dir/game/config.json"
  sed -e "s/@HTTP_PORT@/$port/" -e "s/@RATE@/$1/" -e "s/@HOLD_MS@/$2/" -e "s/@HEALTHY_MS@/100/" \
      -e "s/@PREFIX@/$3/" -e "s/@SECONDS@/$4/" -e "s/@GC_MS@/$5/" "$ROOT/bench/lookups_scene.js" >"$dir/game/main.js"
  log=$dir/game.log
  (cd "$dir" && export XDG_DATA_HOME="$dir/xdg" && ulimit -n "$descriptors" && exec stdbuf -oL -eL "$bin" game) >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 1 600); do
    grep -q '^scene: ' "$log" && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  grep -q '^scene: ' "$log" || { echo "the game did not start: $(tail -5 "$log" | tr '\n' '|')"; kill -KILL $pid; exit 1; }
}

end_program() {
  local t0 t1 status
  t0=$(date +%s%N)
  kill -TERM $pid
  for _ in $(seq 1 300); do kill -0 $pid 2>/dev/null || break; sleep 0.01; done
  t1=$(date +%s%N)
  kill -0 $pid 2>/dev/null && { kill -KILL $pid; echo "SIGTERM did not end it in 3 s"; }
  wait $pid
  status=$?
  echo "  SIGTERM: status $status after $(((t1 - t0) / 1000000)) ms"
}

for inflight in "$@"; do
  [ "$inflight" = 0 ] && continue
  hold=$inflight  # at 1 000 a second, each held inflight ms
  echo "== $inflight lookups in flight (1000 a second to names never answered, each aborted after $((hold / 1000)) s), $scene_seconds s, ulimit -n $descriptors"
  run_scene 1000 "$hold" never "$scene_seconds" 0
  before=$(thread_ticks $pid)
  fds=0
  threads=0
  while ! grep -q '^scene done' "$log"; do
    kill -0 $pid 2>/dev/null || { echo "the program ended: $(tail -5 "$log" | tr '\n' '|')"; break; }
    d=$(ls /proc/$pid/fd 2>/dev/null | wc -l)
    t=$(awk '/^Threads:/ {print $2}' /proc/$pid/status 2>/dev/null)
    [ "$d" -gt $fds ] && fds=$d
    [ "${t:-0}" -gt $threads ] && threads=$t
    sleep 0.2
  done
  after=$(thread_ticks $pid)
  hz=$(getconf CLK_TCK)
  join <(sort <<<"$before") <(sort <<<"$after") | awk -v hz=$hz '{printf "%s %.1f %s\n", $1, ($4 - $2) / hz, $5}' |
    sort -k2 -n -r >"$work/cpu"
  lookups=$(awk '$3 == "lv-lookups" {print $2 " s"}' "$work/cpu")
  busiest=$(head -1 "$work/cpu" | awk '{print $2 " s (" $3 ", thread " $1 ")"}')
  second=$(sed -n 2p "$work/cpu" | awk '{print $2 " s (" $3 ", thread " $1 ")"}')
  echo "  CPU over the run: lookups thread ${lookups:-(not named)}, busiest $busiest, next $second"
  echo "  peak resident $(awk '/^VmHWM:/ {printf "%.0f MiB", $2 / 1024}' /proc/$pid/status), $fds descriptors and $threads threads at most"
  grep '^healthy trips: ' "$log" | sed 's/^healthy trips: //' | tr ' ' '\n' | sort -n |
    awk '{a[NR] = $1} END { if (NR) printf "  healthy requests: %d timed, p50 %d ms, p99 %d ms, slowest %d ms\n", NR, a[int(NR * 0.5 + 0.5)], a[int(NR * 0.99 + 0.5)], a[NR]; else print "  healthy requests: none answered" }'
  echo "  $(grep -c '^healthy request failed' "$log") healthy requests failed; $(frames);" \
       "UDP datagrams dropped for want of room in the network so far: $(udp_dropped)"
  end_program
done

if [ "$memory_seconds" -gt 0 ]; then
  for gc in 0 2000; do
    if [ $gc = 0 ]; then what="no collection asked for"; else what="a collection every 2 s"; fi
    echo "== memory: 1000 requests a second to names without an address, each aborted after 1 s, $memory_seconds s, $what"
    run_scene 1000 1000 nx "$memory_seconds" $gc
    line="  resident:"
    next=0
    start=$(date +%s)
    while ! grep -q '^scene done' "$log"; do
      kill -0 $pid 2>/dev/null || { echo "the program ended: $(tail -5 "$log" | tr '\n' '|')"; break; }
      now=$(($(date +%s) - start))
      if [ $now -ge $next ]; then
        line="$line ${now}s $(awk '/^VmRSS:/ {printf "%.0f", $2 / 1024}' /proc/$pid/status)"
        next=$((next + 20))
      fi
      sleep 0.5
    done
    line="$line end $(awk '/^VmRSS:/ {printf "%.0f", $2 / 1024}' /proc/$pid/status) MiB"
    echo "$line"
    echo "  sent: $(grep '^scene: ' "$log" | tail -1 | sed 's/^scene: [0-9.]* s, \([0-9]*\) sent.*/\1/'); $(grep -c '^healthy request failed' "$log") healthy requests failed; $(frames)"
    end_program
  done
fi
