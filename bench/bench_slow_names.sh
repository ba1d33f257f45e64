#!/usr/bin/env bash
# WebSockets to host names that are slow, never answered or answered at
# once, in a network of their own whose name server is the tests' (run by
# tests/with_name_server.sh, so it needs unshare; the test peers start in it):
# when each socket opens or fails, from the scene's start. Four sockets to
# names that take 3 s each, then one to localhost; one to a name that never
# answers, then localhost; a game that tries again every second for 20 s
# against a dead name, then localhost, and how many of its lookups reach the
# name server (while it runs, and after). Lookups are to run side by side:
# every slow name at 3 s, localhost at once. Nothing here is a test.
#
#   bench/bench_slow_names.sh [RUNNER = build/tests/jsb_test_runner] [NODE_ROOT = build/node_servers]
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  -h | --help) sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"; exit 0 ;;
esac
runner=$(realpath "${1:-$ROOT/build/tests/jsb_test_runner}")
nodes=$(realpath "${2:-$ROOT/build/node_servers}")
[ -x "$runner" ] || { echo "no test runner at $runner (build it first)" >&2; exit 1; }
[ -d "$nodes/node_modules" ] || { echo "no node packages in $nodes (ctest -R net_node_modules installs them)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$ROOT/tests/with_name_server.sh" --net-servers "$nodes" "$work" \
  "$runner" --workdir "$work/run" --search-path "$ROOT/tests/js" --max-frames 1000000 \
  "$ROOT/bench/slow_names_scene.js" | grep -E '^(four|a name|reconnect|12 s)'
