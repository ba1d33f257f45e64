#!/bin/sh
# An update killed mid-download (SIGKILL), then a normal start on the same
# writable folder: assets_killed_first.js runs until its held-back asset's
# part file is on disk and is killed; assets_killed_second.js checks that the
# next update completes and leaves no part file.
# Usage: assets_killed.sh RUNNER WORKDIR JS_DIR
set -u
runner="$1"; work="$2"; js="$3"
rm -rf "$work"
"$runner" --workdir "$work" --search-path "$js" "$js/network/assets_killed_first.js" &
pid=$!
i=0
while [ ! -s "$work/writable/kill-me" ]; do
  i=$((i + 1))
  if [ "$i" -gt 300 ] || ! kill -0 "$pid" 2>/dev/null; then
    echo "the first run never got its transfer under way"
    kill -9 "$pid" 2>/dev/null
    exit 1
  fi
  sleep 0.1
done
kill -9 "$pid"
wait "$pid" 2>/dev/null
exec "$runner" --workdir "$work" --reuse-workdir --search-path "$js" "$js/network/assets_killed_second.js"
