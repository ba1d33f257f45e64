#!/usr/bin/env bash
# Installs what is missing, builds the program and runs the sample game.
# With no display, the game runs under Xvfb for a few seconds and a
# screenshot of its window is saved as build/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$BUILD" -j"$(nproc)" lumiverk
GAME_DIR="$(pwd)/game"
if [ -n "${DISPLAY:-}" ]; then
  cd "$GAME_DIR" && exec "$OLDPWD/$BUILD/lumiverk"
fi
SECONDS_TO_RUN=${SECONDS_TO_RUN:-5}
OUT="$(pwd)/$BUILD/screenshot.png"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c "
  cd '$GAME_DIR' && { exec '$(pwd)/$BUILD/lumiverk' & pid=\$!; }
  sleep $SECONDS_TO_RUN
  import -window root '$OUT' || true
  kill \$pid 2>/dev/null; wait \$pid 2>/dev/null || true"
echo "screenshot: $OUT"
