#!/usr/bin/env bash
# The scene of tests/js/app/lookups/run_dropped_lookups_test.sh on any build
# of the program: 500 requests a second to names that never answer, each
# aborted after 0.5 s, beside healthy requests, under an address space of
# 8 GiB and 1024 descriptors, in a network of its own whose name server is
# the tests' (tests/with_name_server.sh, so it needs unshare; the test peers
# start in it) and under a virtual X server. Prints the threads and
# descriptors it held at most, its peak resident memory and address space,
# the game's longest frame and slowest healthy round trip, and how the run
# ended (the test's verdict, which a build that dies fails). Nothing here is
# a test.
#
#   bench/bench_dropped_lookups.sh [PROGRAM = build/lumiverk] [SECONDS = 20] [NODE_ROOT = build/node_servers]
set -uo pipefail
. "$(dirname "$0")/program_bench.sh"
bench_help "$@"
bin=$(bench_program "${1:-}")
seconds=${2:-20}
nodes=$(realpath "${3:-$ROOT/build/node_servers}")
[ -d "$nodes/node_modules" ] || { echo "no node packages in $nodes (ctest -R net_node_modules installs them)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "program: $bin, $seconds s"
bash "$ROOT/tests/with_name_server.sh" --net-servers "$nodes" "$work" \
  bash "$ROOT/tests/under_xvfb.sh" 640x480 \
  bash "$ROOT/tests/js/app/lookups/run_dropped_lookups_test.sh" "$bin" "$work/run" "$seconds" |
  grep -E '^(figures|PASS|FAIL)'
