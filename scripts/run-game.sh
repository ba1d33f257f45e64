#!/usr/bin/env bash
# Installs what is missing, builds the program and runs a game: the one in
# the folder given (scripts/run-game.sh [GAME_DIR]), else the sample game.
# With no display, the game runs under Xvfb for SECONDS_TO_RUN seconds
# (default 5) and a screenshot of its window is saved as build/screenshot.png.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
GAME_DIR="$(cd "${1:-$ROOT/game}" && pwd)"
cd "$ROOT"
bash scripts/install-deps.sh
BUILD=${BUILD_DIR:-build}
bash scripts/configure.sh "$BUILD"
ninja -C "$BUILD" -j"$(nproc)" lumiverk
BIN="$(cd "$BUILD" && pwd)/lumiverk"
if [ -n "${DISPLAY:-}" ]; then
  exec "$BIN" "$GAME_DIR"
fi
SECONDS_TO_RUN=${SECONDS_TO_RUN:-5}
OUT="$(cd "$BUILD" && pwd)/screenshot.png"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c "
  { exec '$BIN' '$GAME_DIR' & pid=\$!; }
  sleep $SECONDS_TO_RUN
  import -window root '$OUT' || true
  kill \$pid 2>/dev/null; wait \$pid 2>/dev/null || true"
echo "screenshot: $OUT"
