#!/usr/bin/env bash
# Installs what is missing, builds everything (warnings are errors) and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD=${BUILD_DIR:-build}
bash scripts/configure.sh "$BUILD"
ninja -C "$BUILD" -j"$(nproc)"
# The game and the tests share this build: configuring again must leave the
# compile commands as they were, with nothing to rebuild. (A dry run cannot
# tell: it would always re-check the source globs and so re-run CMake.)
bash scripts/configure.sh "$BUILD"
again=$(ninja -C "$BUILD" -d explain 2>&1)
if ! grep -q "no work to do" <<<"$again"; then
  echo "FAIL: a second configure of $BUILD left work to do:" >&2
  grep -E "explain|Building|Linking" <<<"$again" | head -20 >&2
  exit 1
fi
# Tests that need a display start their own Xvfb; nothing here needs $DISPLAY.
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" --timeout 300
# The fuzz tests again, under AddressSanitizer.
bash scripts/test-asan.sh
