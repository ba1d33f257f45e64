#!/usr/bin/env bash
# The tests' name server ends with the run of tests/with_name_server.sh that
# started it, whatever the command did: a process left behind by every test
# that looks names up would pile up on the machine.
# Usage: check_name_server_ends.sh WORKDIR
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
work=$1
rm -rf "$work" && mkdir -p "$work" || exit 1
work=$(cd "$work" && pwd)
# COMMAND: a lookup, and a child that outlives it holding what it inherited.
bash "$here/with_name_server.sh" "$work" bash -c 'getent hosts quick.test >/dev/null; (sleep 8 >/dev/null 2>&1 &)'
status=$?
[ $status = 77 ] && exit 77
[ $status = 0 ] || { echo "FAIL: with_name_server.sh ended with status $status"; exit 1; }
grep -q " quick.test\$" "$work/queries.log" || { echo "FAIL: the name server saw no query"; exit 1; }
left=$(pgrep -f "name_server.py --log $work/queries.log")
if [ -n "$left" ]; then
  kill $left
  echo "FAIL: the name server outlived its run (process $left)"
  exit 1
fi
echo "the name server ended with its run"
