#!/usr/bin/env bash
# Runs the sample game under the X server the caller started (xvfb-run),
# takes a screenshot of its window and compares regions of it with what the
# game places there: the clear colour where nothing is, the batch-drawn row
# of balls along the bottom, the panel behind the menu, and each mover's
# colour somewhere in its column. The picture is kept as screenshot.ppm.
set -uo pipefail
BIN=$1
WORK=$2
GAME=$(cd "$(dirname "$0")/../../../../game" && pwd)
NAME=VurivIdudadirud
fail() { echo "FAIL: $*"; [ -f "$WORK/program.log" ] && sed 's/^/  log: /' "$WORK/program.log"; kill $pid 2>/dev/null; exit 1; }
. "$(dirname "$0")/../game_window.sh"
require_tool xdotool xdotool
require_tool import imagemagick

copy_game
log_to_stdout
start_game "$WORK/program.log" "$WORK/program.log"
find_game_window
wait_for_lines "$WORK/program.log" "sample game: ready" 1
grep -q "sample game: ready" "$WORK/program.log" || fail "the game did not get ready"
sleep 1.5
import -window "$window" -depth 8 "$WORK/screenshot.ppm" || fail "no screenshot"
kill $pid 2>/dev/null
wait $pid 2>/dev/null

# Regions in the game's own coordinates (origin bottom left; the design size
# is the window's, which the program fits to the screen).
python3 - "$WORK/screenshot.ppm" <<'PY' || exit 1
import sys
data = open(sys.argv[1], 'rb').read()
# P6 header: magic, width, height, maxval, then RGB bytes
parts, at = [], 0
while len(parts) < 4:
    while data[at:at + 1].isspace(): at += 1
    if data[at:at + 1] == b'#':
        at = data.index(b'\n', at); continue
    end = at
    while not data[end:end + 1].isspace(): end += 1
    parts.append(data[at:end]); at = end
at += 1
assert parts[0] == b'P6', parts
w, h = int(parts[1]), int(parts[2])
px = data[at:]
def pixel(x, y):  # game coordinates
    i = ((h - 1 - y) * w + x) * 3
    return tuple(px[i:i + 3])
def near(a, b, tol=24):
    return all(abs(p - q) <= tol for p, q in zip(a, b))
failures = []
def check(label, x, y, expected):
    got = pixel(x, y)
    if not near(got, expected):
        failures.append(f'{label} at ({x}, {y}) is {got}, expected {expected}')
colours = {px[i:i + 3] for i in range(0, len(px), 3 * 97)}
if len(colours) < 3: failures.append(f'the screenshot is (nearly) one colour: {sorted(colours)[:4]}')
CLEAR, GROUND, PANEL = (0, 80, 96), (240, 200, 60), (24, 24, 48)
cx, cy = w // 2, h // 2
check('background left of the panel', cx - 170, cy, CLEAR)  # clear of mover 1's column
check('background above the ground', 20, 90, CLEAR)
for g in range(8):
    x = int(w * (g + 0.5) / 8)
    check(f'ground ball {g} centre', x, 40, GROUND)
    check(f'between ground balls {g}', x + w // 16, 40, CLEAR)
check('panel, lower left', cx - 125, cy - 95, PANEL)
check('panel, upper right', cx + 125, cy + 95, PANEL)
check('just below the panel', cx - 125, cy - 110, CLEAR)
movers = [(255, 80, 80), (80, 255, 80), (120, 120, 255), (255, 255, 255), (255, 140, 0)]
for i, colour in enumerate(movers):
    if i == 2: continue  # its column runs under the panel
    x = int(w * (i + 1) / 6)
    if not any(near(pixel(x, y), colour, 16) for y in range(0, h)):
        failures.append(f'mover {i} ({colour}) is nowhere in its column x={x}')
for f in failures: print('FAIL:', f)
sys.exit(1 if failures else 0)
PY
grep -q "Drawing is off" "$WORK/program.log" && { echo "FAIL: the window's drawing was off"; exit 1; }
echo "PASS"
