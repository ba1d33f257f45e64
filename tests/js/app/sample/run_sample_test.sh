#!/usr/bin/env bash
# Runs the sample game as it is (its own boot script) under the X server the
# caller started (xvfb-run) and checks what it shows a developer: its log
# lines on standard error, a dancer seen moving once Start is clicked (two
# screenshots, the dancer's colour elsewhere), and the ccui slider's knob.
set -uo pipefail
BIN=$1
WORK=$2
GAME=$(cd "$(dirname "$0")/../../../../game" && pwd)
NAME=VurivIdudadirud
fail() { echo "FAIL: $*"; [ -f "$WORK/program.err" ] && sed 's/^/  err: /' "$WORK/program.err"; kill $pid 2>/dev/null; exit 1; }
. "$(dirname "$0")/../game_window.sh"
require_tool xdotool xdotool
require_tool import imagemagick

copy_game
start_game "$WORK/program.out" "$WORK/program.err"
find_game_window
wait_for_lines "$WORK/program.err" "sample game: ready" 1
# The game's cc.log lines reach standard error.
grep -q "^sample game: launch on " "$WORK/program.err" || fail "no launch line on standard error"
grep -q "^sample game: ready" "$WORK/program.err" || fail "no ready line on standard error"
# Start: the top item of the menu in the middle of the window (46 pixels
# above the middle, from the top left).
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
read -r ww wh <<<"$geometry"
[ -n "$ww" ] || fail "no window geometry"
xdotool mousemove --window "$window" $((ww / 2)) $((wh / 2 - 46)) click 1
sleep 1.2
import -window "$window" -depth 8 "$WORK/first.ppm" || fail "no screenshot"
sleep 0.4
import -window "$window" -depth 8 "$WORK/second.ppm" || fail "no second screenshot"
kill $pid 2>/dev/null
wait $pid 2>/dev/null

python3 - "$WORK/first.ppm" "$WORK/second.ppm" <<'PY' || exit 1
import sys
def load(path):
    data = open(path, 'rb').read()
    parts, at = [], 0
    while len(parts) < 4:
        while data[at:at + 1].isspace(): at += 1
        end = at
        while not data[end:end + 1].isspace(): end += 1
        parts.append(data[at:end]); at = end
    w, h = int(parts[1]), int(parts[2])
    return w, h, data[at + 1:]
def near(a, b, tol=24):
    return all(abs(p - q) <= tol for p, q in zip(a, b))
failures = []
(w, h, one), (_, _, two) = load(sys.argv[1]), load(sys.argv[2])
def pixel(px, x, y):  # game coordinates, origin bottom left
    i = ((h - 1 - y) * w + x) * 3
    return tuple(px[i:i + 3])
DANCER = (255, 120, 200)
def dancer_centre(px):
    xs, ys = [], []
    for y in range(0, h, 2):
        for x in range(0, w, 2):
            if near(pixel(px, x, y), DANCER, 20):
                xs.append(x); ys.append(y)
    return (sum(xs) / len(xs), sum(ys) / len(ys), len(xs)) if xs else None
a, b = dancer_centre(one), dancer_centre(two)
if not a or not b:
    failures.append(f'the dancer is not seen: {a}, {b}')
elif abs(a[0] - b[0]) + abs(a[1] - b[1]) < 8:
    failures.append(f'the dancer did not move: {a} then {b}')
# The slider's knob (a white ball, 32 pixels) stands out above and below its
# 16-pixel bar at the bar's left end (0 percent): the panel is at
# (width - 250, 80), the bar's middle 120 pixels into it, 30 up.
kx, ky = w - 250 + 20, 80 + 30
for dy in (12, -12):
    got = pixel(one, kx, ky + dy)
    if not near(got, (255, 255, 255), 40):
        failures.append(f'no knob at ({kx}, {ky + dy}): {got}')
for f in failures: print('FAIL:', f)
sys.exit(1 if failures else 0)
PY
echo "PASS"
