#!/bin/sh
# Ends the runner many times with network exchanges in flight; every run
# must end cleanly (an exit that races the network threads crashes).
# Usage: exit_mid_exchange.sh RUNNER WORKDIR JS_DIR RUNS
set -u
runner="$1"; work="$2"; js="$3"; runs="$4"
i=0
while [ $i -lt "$runs" ]; do
  if ! "$runner" --workdir "$work" --search-path "$js" "$js/network/exit_mid_exchange.js" > "$work.log" 2>&1; then
    cat "$work.log"
    echo "run $i of $runs did not end cleanly"
    exit 1
  fi
  i=$((i + 1))
done
echo "$runs runs ended cleanly"
