#!/usr/bin/env bash
# Configures the build directory (default build/) the one way every script
# does, so that the game, the tests and CI share one build: the same options
# give the same compile commands, and a second configure rebuilds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-${BUILD_DIR:-build}}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLV_WERROR=ON >/dev/null
