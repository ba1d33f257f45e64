#!/bin/sh
# Thousands of transfers at once in an address space as tight as a game's:
# the runner's own size when idle plus the 4 000 000 KiB an idle game (3.75 GB
# reserved) has left under `ulimit -v 8000000`. The process must not end on
# a thread or an allocation it cannot have (status 134); every transfer ends
# as many_transfers.js expects. Then the same with few file descriptors
# (few_descriptors.js).
# Usage: many_transfers.sh RUNNER WORKDIR JS_DIR
set -u
runner="$1"; work="$2"; js="$3"
ulimit -n "$(ulimit -Hn)" 2>/dev/null
idle=$("$runner" --workdir "$work" --search-path "$js" "$js/network/address_space.js" |
       sed -n 's/^idle address space: \([0-9]*\) KiB$/\1/p')
if [ -z "$idle" ]; then
  echo "the runner's idle address space could not be read"
  exit 1
fi
limit=$((idle + 4000000))
echo "idle address space $idle KiB; running under ulimit -v $limit"
(ulimit -v "$limit" && exec "$runner" --workdir "$work" --search-path "$js" "$js/network/many_transfers.js")
status=$?
if [ "$status" -ne 0 ]; then
  echo "the runner ended with status $status"
  exit 1
fi
# More transfers than file descriptors: those that cannot start fail.
(ulimit -n 256 && exec "$runner" --workdir "$work" --search-path "$js" "$js/network/few_descriptors.js")
status=$?
if [ "$status" -ne 0 ]; then
  echo "with 256 file descriptors, the runner ended with status $status"
  exit 1
fi
