#!/bin/sh
# Runs lookup_cancel.js in a network of its own whose name server never
# answers never*.test names (tests/with_name_server.sh, which exits 77 where
# the machine allows no such network), the test peers started inside it.
# Usage: lookup_cancel.sh RUNNER WORKDIR JS_DIR NODE_ROOT
set -u
runner="$1"; work="$2"; js="$3"; nodes="$4"
rm -rf "$work" && mkdir -p "$work" || exit 1
exec bash "$js/../with_name_server.sh" --net-servers "$nodes" --resolver-options "timeout:20 attempts:2" \
  "$work/net" "$runner" --workdir "$work/run" --search-path "$js" "$js/network/lookup_cancel.js"
