#!/usr/bin/env bash
# Sprite frames looked up by name as games do (bench/frames_until_null.js),
# by the script test runner of each build given, one after the other: how
# long an animation's frames take to collect until the answer is null, what
# misses one letter off a frame cost, and how many lines each writes.
# Nothing here is a test.
#
#   bench/bench_frames_until_null.sh [RUNNER = build/tests/jsb_test_runner]...
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  -h | --help) sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"; exit 0 ;;
esac
[ $# -gt 0 ] || set -- "$ROOT/build/tests/jsb_test_runner"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for runner in "$@"; do
  [ -x "$runner" ] || { echo "no test runner at $runner (build it first)" >&2; exit 1; }
  echo "== $runner"
  ALSOFT_DRIVERS=none "$runner" --workdir "$work/run" "$ROOT/bench/frames_until_null.js" 2>&1 | grep -E '^[0-9]+ '
  rm -rf "$work/run"
done
