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
# compile commands as they were, with nothing to rebuild.
bash scripts/configure.sh "$BUILD"
if ! ninja -n -C "$BUILD" | grep -q "no work to do"; then
  echo "FAIL: a second configure of $BUILD leaves work to do:" >&2
  ninja -n -d explain -C "$BUILD" 2>&1 | head -20 >&2
  exit 1
fi
# Tests that need a display start their own Xvfb; nothing here needs $DISPLAY.
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" --timeout 300
# The fuzz tests again, under AddressSanitizer.
bash scripts/test-asan.sh
