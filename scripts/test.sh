#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$BUILD" -j"$(nproc)"
# Tests that need a display start their own Xvfb; nothing here needs $DISPLAY.
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" --timeout 300
# The fuzz tests again, under AddressSanitizer.
bash scripts/test-asan.sh
