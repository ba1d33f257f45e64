#!/usr/bin/env bash
# Runs a game that restarts its VM three times under the X server the caller
# started (tests/under_xvfb.sh) and takes a screenshot of every launch once it has drawn
# (shot-1.ppm .. shot-4.ppm are kept): each launch shows the square, the
# label, the sprite, the particles and the ccui panel where the game puts
# them, and every later launch draws the first one's picture pixel for pixel,
# whatever the launch before left in the engine's caches, and finds none of
# the names that launch cached.
set -uo pipefail
BIN=$1
WORK=$2
GAME=$(cd "$(dirname "$0")/game" && pwd)
BALL=$(cd "$(dirname "$0")/../../../../game/res" && pwd)/ball.png
NAME=RestartDrawTest
LAUNCHES=4
fail() { echo "FAIL: $*"; [ -f "$WORK/program.log" ] && sed 's/^/  log: /' "$WORK/program.log" | tail -40; kill $pid 2>/dev/null; exit 1; }
. "$(dirname "$0")/../game_window.sh"
require_tool xdotool xdotool
require_tool import imagemagick

copy_game
mkdir -p "$WORK/game/res" && cp "$BALL" "$WORK/game/res/" || fail "cannot copy the sprite's image"
start_game "$WORK/program.log" "$WORK/program.log"
find_game_window
for n in $(seq 1 $LAUNCHES); do
  wait_for_lines "$WORK/program.log" "restart draw: launch $n drawn" 1 || fail "launch $n did not draw"
  # A few more frames: the screenshot holds what the frames after the
  # message drew.
  sleep 0.3
  import -window "$window" -depth 8 "$WORK/shot-$n.ppm" || fail "no screenshot of launch $n"
  touch "$WORK/game/go-$n"
done
kill $pid 2>/dev/null
wait $pid 2>/dev/null
grep -q "Drawing is off" "$WORK/program.log" && fail "the window's drawing was off"
grep -q "found the last launch's" "$WORK/program.log" && fail "a launch found what the last one cached: $(grep "found the last launch's" "$WORK/program.log" | head -3)"

PYTHONPATH="$(dirname "$0")/.." python3 - "$WORK" $LAUNCHES <<'PY' || exit 1
import sys
from window_shot import Shot, near
work, launches = sys.argv[1], int(sys.argv[2])

RED, WHITE, GREEN, BLUE, CLEAR = (255, 0, 0), (255, 255, 255), (0, 255, 0), (0, 0, 255), (0, 0, 0)
# (what, point or box in game coordinates (origin bottom left), colour):
# a point must have the colour, a box must hold it somewhere.
EXPECTED = [
    ('the square', (60, 60), RED),
    ('the sprite', (160, 60), WHITE),
    ('the particles', (260, 60), GREEN),
    ('the ccui panel', (325, 155), BLUE),
    ('the label', (140, 165, 260, 195), WHITE),
    ('the ccui text', (355, 170, 385, 190), WHITE),
    ('the background', (600, 400), CLEAR),
    ('the background between square and sprite', (115, 60), CLEAR),
]

failures = []
shots = []
for n in range(1, launches + 1):
    shot = Shot(f'{work}/shot-{n}.ppm')
    shots.append((shot.w, shot.h, shot.px))
    pixel = shot.pixel
    for what, where, colour in EXPECTED:
        if len(where) == 2:
            got = pixel(*where)
            if not near(got, colour):
                failures.append(f'launch {n}: {what} at {where} is {got}, expected {colour}')
        else:
            x0, y0, x1, y1 = where
            if not any(near(pixel(x, y), colour, 40) for x in range(x0, x1) for y in range(y0, y1)):
                failures.append(f'launch {n}: {what} is nowhere in {where}')

w1, h1, first = shots[0]
for n, (w, h, px) in enumerate(shots[1:], start=2):
    if (w, h) != (w1, h1):
        failures.append(f'launch {n}: the window is {w}x{h}, the first was {w1}x{h1}')
        continue
    differing = [i // 3 for i in range(0, len(px), 3) if not near(px[i:i + 3], first[i:i + 3], 8)]
    if differing:
        x, y = differing[0] % w, h - 1 - differing[0] // w
        failures.append(f'launch {n}: {len(differing)} pixels differ from the first launch, the first at '
                        f'({x}, {y}): {tuple(px[differing[0] * 3:differing[0] * 3 + 3])}, '
                        f'was {tuple(first[differing[0] * 3:differing[0] * 3 + 3])}')
for f in failures: print('FAIL:', f)
sys.exit(1 if failures else 0)
PY
echo "PASS: $LAUNCHES launches drew the same picture"
