#!/usr/bin/env bash
# Writes the script API reference into OUT_DIR (default docs/api) with the
# script test runner of BUILD_DIR (default build): run it after changing a
# binding, and commit the result (the test docs/api_reference compares).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD_DIR:-build}
OUT=$(mkdir -p "${1:-$ROOT/docs/api}" && cd "${1:-$ROOT/docs/api}" && pwd)
RUNNER=${RUNNER:-$ROOT/$BUILD/tests/jsb_test_runner}
[ -x "$RUNNER" ] || RUNNER=$BUILD/tests/jsb_test_runner
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# The rows and engine headers the signatures are read from.
(cd "$ROOT" && find bindings engine host Classes \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) | LC_ALL=C sort) >"$WORK/files"
LV_API_OUT="$OUT" LV_API_SOURCE="$ROOT" LV_API_FILES="$WORK/files" "$RUNNER" --workdir "$WORK/run" "$ROOT/docs/tools/api_reference.js" >/dev/null
