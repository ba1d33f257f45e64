#!/usr/bin/env bash
# Runs a game that makes 200 labels of each kind in its entry script (all in
# one font and size, stacked a kind to a row), under the X server the caller
# started (tests/under_xvfb.sh): every kind is made, the game reaches its frames, and
# each row shows its label's text in red (the stacked labels draw from the
# glyph pages they share), with nothing drawn between the rows.
set -uo pipefail
BIN=$1
WORK=$2
GAME=$(cd "$(dirname "$0")/game" && pwd)
NAME=LabelsWindowTest
fail() { echo "FAIL: $*"; [ -f "$WORK/program.log" ] && sed 's/^/  log: /' "$WORK/program.log" | tail -40; kill $pid 2>/dev/null; exit 1; }
. "$(dirname "$0")/../game_window.sh"
require_tool xdotool xdotool
require_tool import imagemagick

copy_game
start_game "$WORK/program.log" "$WORK/program.log"
find_game_window
wait_for_lines "$WORK/program.log" "^labels: ready" 1
sleep 0.5
shot_until "$WORK/screenshot.ppm" 20 python3 "$(dirname "$0")/../window_shot.py" || fail "no screenshot"
kill $pid 2>/dev/null
wait $pid 2>/dev/null
grep "^labels: " "$WORK/program.log"
for kind in cc.LabelTTF cc.Label ccui.Text ccui.TextField cc.LabelBMFont ccui.RichText; do
  grep -q "^labels: $kind: 200 made" "$WORK/program.log" || fail "no line for $kind"
done
if grep -E "TypeError|Error:|is not a function" "$WORK/program.log"; then fail "a script error was reported"; fi

python3 - "$WORK/screenshot.ppm" "$(dirname "$0")/.." <<'PY' || fail "the rows are not drawn as placed"
import sys
sys.path.insert(0, sys.argv[2])
from window_shot import Shot
shot = Shot(sys.argv[1])
kinds = ['cc.LabelTTF', 'cc.Label', 'ccui.Text', 'ccui.TextField', 'cc.LabelBMFont', 'ccui.RichText']
bad = []
def red(p): return p[0] > 120 and p[1] < 80 and p[2] < 80
def lit(p): return sum(p) > 60
for row, kind in enumerate(kinds):
    y0 = 370 - row * 50
    band = [(x, y) for x in range(0, 300) for y in range(y0 - 12, y0 + 13)]
    # The bitmap font's own image decides its colour: any ink counts there.
    ink = lit if kind == 'cc.LabelBMFont' else red
    reds = sum(1 for x, y in band if ink(shot.pixel(x, y)))
    print(f'{kind}: {reds} red pixels in its row')
    if reds < 60: bad.append(f'{kind}: {reds} red pixels')
    # Between this row and the next: nothing.
    gap = sum(1 for x in range(0, 460) for y in range(y0 - 35, y0 - 18) if lit(shot.pixel(x, y)))
    if gap: bad.append(f'{kind}: {gap} pixels lit below its row')
if bad:
    print('\n'.join(bad)); sys.exit(1)
PY
echo "PASS"
