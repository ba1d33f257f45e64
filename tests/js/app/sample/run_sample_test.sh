#!/usr/bin/env bash
# Runs the sample game as it is (its own boot script) under the X server the
# caller started (tests/under_xvfb.sh), its sound recorded by OpenAL Soft's wave-file
# writer, and checks what it shows a developer: its log lines on standard
# error, a dancer seen moving once Start is clicked (two screenshots, the
# dancer's colour elsewhere), and the ccui slider's knob. Then the game
# restarts from a click in its top-left corner and again from the R key, and
# each new start draws the first scene again (a screenshot after each); after
# the restarts the ccui button's click is heard, and a name typed into the
# name field (R keys among its letters, which do not restart the game) is
# logged cut to the field's ten characters and drawn inside the window.
set -uo pipefail
BIN=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)
GAME=$(cd "$HERE/../../../../game" && pwd)
NAME=VurivIdudadirud
fail() { echo "FAIL: $*"; [ -f "$WORK/program.err" ] && sed 's/^/  err: /' "$WORK/program.err" | tail -40; kill $pid 2>/dev/null; exit 1; }
. "$HERE/../game_window.sh"
require_tool xdotool xdotool
require_tool import imagemagick

copy_game
cat >"$WORK/openal.conf" <<CONF || fail "cannot write the sound configuration"
[general]
channels = stereo
sample-type = int16
frequency = 44100
hrtf = false
[wave]
file = $WORK/heard.wav
CONF
export ALSOFT_CONF="$WORK/openal.conf" ALSOFT_DRIVERS=wave
start_game "$WORK/program.out" "$WORK/program.err"
find_game_window
wait_for_lines "$WORK/program.err" "sample game: ready" 1 || fail "the game did not get ready"
# The game's cc.log lines reach standard error.
grep -q "^sample game: launch on " "$WORK/program.err" || fail "no launch line on standard error"
grep -q "^sample game: ready" "$WORK/program.err" || fail "no ready line on standard error"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
read -r ww wh <<<"$geometry"
[ -n "$ww" ] || fail "no window geometry"
click() { xdotool mousemove --window "$window" "$1" $((wh - $2)) click 1; }  # game coordinates
shot() { import -window "$window" -depth 8 "$WORK/$1.ppm" || fail "no screenshot $1"; }

# A loaded machine can show the window's first frame well after the game
# says it is ready: the clicks wait until the first scene is on the screen,
# and each restart's screenshot waits for it too.
shown_scene() { shot_until "$WORK/$1.ppm" 20 python3 "$HERE/../sample_pixels.py"; }
shown_scene shown || fail "no screenshot of the first scene"

# Start: the top item of the menu in the middle of the window (46 pixels
# above the middle).
click $((ww / 2)) $((wh / 2 + 46))
sleep 1.2
shot first
sleep 0.4
shot second

# A restart from the top-left corner, then one from the R key: each start
# draws the first scene.
click 20 $((wh - 20))
wait_for_lines "$WORK/program.err" "sample game: ready" 2 || fail "a click in the top-left corner did not restart the game"
sleep 1.5
shown_scene after_corner || fail "no screenshot after the restart from the corner"
xdotool key --window "$window" r
wait_for_lines "$WORK/program.err" "sample game: ready" 3 || fail "the R key did not restart the game"
sleep 1.5
shown_scene after_key || fail "no screenshot after the restart from the R key"

# Sound after the restarts: the ccui button plays res/click.wav. What was
# recorded before the click (nothing where the device opens with the first
# sound) is left out of the listening.
sleep 0.3
heard_before=$(stat -c %s "$WORK/heard.wav" 2>/dev/null || echo 0)
click $((ww - 130)) 164
wait_for_lines "$WORK/program.err" "sample game: ui button clicked" 1 || fail "a click on the ccui button did not reach it"
sleep 0.8

# Typing after the restarts: a click on the name field, then a name longer
# than the field takes.
click $((ww - 130)) 230
sleep 0.3
xdotool type --window "$window" --delay 60 "Rory Ringwood-Mortimer"
wait_for_lines "$WORK/program.err" '^sample game: name "Rory Ringw"$' 1 || fail "the typed name was not read back as \"Rory Ringw\""
sleep 0.5
shot name
[ "$(grep -c "^sample game: ready" "$WORK/program.err")" = 3 ] || fail "an R typed into the name field restarted the game"
kill -TERM $pid
wait $pid
status=$?
[ $status = 0 ] || fail "exit status $status after SIGTERM"
if grep -E "TypeError|Error:|is not a function" "$WORK/program.err"; then fail "a script error was reported"; fi

PYTHONPATH="$HERE/.." python3 - "$WORK" "$heard_before" <<'PY' || exit 1
import struct, sys
work, heard_before = sys.argv[1], int(sys.argv[2])
from sample_pixels import Shot, near, scene_failures
failures = []
one, two = Shot(f'{work}/first.ppm'), Shot(f'{work}/second.ppm')
w, h = one.w, one.h
DANCER = (255, 120, 200)
def dancer_centre(shot):
    xs, ys = [], []
    for y in range(0, h, 2):
        for x in range(0, w, 2):
            if near(shot.pixel(x, y), DANCER, 20):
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
    got = one.pixel(kx, ky + dy)
    if not near(got, (255, 255, 255), 40):
        failures.append(f'no knob at ({kx}, {ky + dy}): {got}')

# Each restart draws the first scene again.
for name in ('after_corner', 'after_key'):
    failures += scene_failures(Shot(f'{work}/{name}.ppm'))

# The typed name's light pixels, in the rows of the name field (centred
# 230 up), lie over the panel's width (from 250 to 10 left of the right edge).
name = Shot(f'{work}/name.ppm')
xs = [x for y in range(218, 243) for x in range(w - 400, w)
      if min(name.pixel(x, y)) > 200]
if not xs:
    failures.append('the typed name is not seen')
elif min(xs) < w - 250 or max(xs) > w - 10:
    failures.append(f'the typed name spans x {min(xs)} to {max(xs)}, outside {w - 250} to {w - 10}')

# The click's sound: 16-bit stereo samples after the data chunk's header,
# silent until the click and loud after it.
data = open(f'{work}/heard.wav', 'rb').read()
start = data.find(b'data') + 8
if start < 8:
    failures.append('the recording has no data chunk')
else:
    cut = max(start, heard_before - (heard_before - start) % 4)
    def loudest(chunk):
        chunk = chunk[:len(chunk) - len(chunk) % 2]
        return max((abs(s) for s in struct.unpack(f'<{len(chunk) // 2}h', chunk)), default=0)
    before, after = loudest(data[start:cut]), loudest(data[cut:])
    if before > 100:
        failures.append(f'something was heard before the click (peak {before})')
    if after < 1000:
        failures.append(f'the click was not heard after the restarts (peak {after} in {len(data) - cut} bytes)')
for f in failures: print('FAIL:', f)
sys.exit(1 if failures else 0)
PY
echo "PASS"
