#!/bin/sh
# Two processes of the runner writing and reading one store at once.
# Usage: storage_contention.sh RUNNER WORKDIR JS_DIR
set -u
runner="$1"; work="$2"; js="$3"
rm -rf "$work"
"$runner" --workdir "$work" --search-path "$js" "$js/network/storage_seed.js" || exit 1
LV_STORE_ROLE=a "$runner" --workdir "$work" --reuse-workdir --search-path "$js" \
  "$js/network/storage_contention.js" > "$work.a.log" 2>&1 &
a=$!
LV_STORE_ROLE=b "$runner" --workdir "$work" --reuse-workdir --search-path "$js" \
  "$js/network/storage_contention.js" > "$work.b.log" 2>&1 &
b=$!
wait $a; ra=$?
wait $b; rb=$?
cat "$work.a.log" "$work.b.log"
[ $ra -eq 0 ] && [ $rb -eq 0 ]
