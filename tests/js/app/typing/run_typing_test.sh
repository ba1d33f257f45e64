#!/usr/bin/env bash
# Types into a game's window under the X server the caller started
# (tests/under_xvfb.sh): a ccui.TextField, a ccui.EditBox and a cc.TextFieldTTF are
# attached in turn by clicks, and what xdotool types (UTF-8 included) is what
# each one's getString() reads; Backspace deletes the last character, Enter
# ends the input, Escape and a click outside detach, Ctrl+V pastes the
# clipboard (bytes that are not UTF-8 mended into U+FFFD in each of the
# three, 1 000 000 characters held with the game going on), one field is
# attached at a time, and keys still reach the game's keyboard listener. A
# line longer than the edit box shows only inside it, its end in view.
# Typed characters include emoji (four bytes of UTF-8 each);
# scripts/test-asan.sh runs this under AddressSanitizer.
set -uo pipefail
BIN=$1
WORK=$2
GAME=$(cd "$(dirname "$0")/game" && pwd)
NAME=TypingWindowTest
fail() { echo "FAIL: $*"; [ -f "$WORK/program.log" ] && grep -v '^typing: frame ' "$WORK/program.log" | sed 's/^/  log: /' | tail -40; kill $pid 2>/dev/null; exit 1; }
. "$(dirname "$0")/../game_window.sh"
require_tool xdotool xdotool
require_tool xclip xclip

copy_game
start_game "$WORK/program.log" "$WORK/program.log"
find_game_window
wait_for_lines "$WORK/program.log" "typing: ready" 1 || fail "the game did not start"
sleep 0.5
# The last state line holds this text.
expect() {  # what-it-shows fixed-text
    for _ in $(seq 1 60); do
        grep "^typing: {" "$WORK/program.log" | tail -1 | grep -qF -- "$2" && return 0
        kill -0 $pid 2>/dev/null || fail "the program ended early"
        sleep 0.1
    done
    fail "$1: the last state is $(grep '^typing: {' "$WORK/program.log" | tail -1), expected $2"
}
geometry=$(xdotool getwindowgeometry "$window")
size=$(sed -n 's/.*Geometry: //p' <<<"$geometry")
height=${size#*x}
click() { xdotool mousemove --window "$window" "$1" $((height - $2)) click 1; sleep 0.3; }  # game coordinates
# One character at a time: xdotool maps a character missing from the keymap
# (é, 日, ...) to a spare key for its key press, and the game must read the
# press before the next character takes that key.
export LC_ALL=C.UTF-8
type_text() {
    local i
    for ((i = 0; i < ${#1}; i++)); do xdotool type --window "$window" --delay 250 -- "${1:i:1}"; done
    sleep 0.2
}
key() { xdotool key --window "$window" "$@"; sleep 0.3; }
focus_window "$window"

# The text field.
click 320 400
expect "a click on the text field attaches it" '"events":"field+"'
type_text 'Zoé ü 日本'
expect "typed into the text field" '"field":"Zoé ü 日本"'
key BackSpace
expect "Backspace in the text field" '"field":"Zoé ü 日"'
# A character beyond the Basic Multilingual Plane: four bytes of UTF-8,
# handed over without a terminating NUL.
type_text '😀'
expect "an emoji typed into the text field" '"field":"Zoé ü 日😀"'
key BackSpace
expect "Backspace deletes the emoji whole" '"field":"Zoé ü 日"'

# The edit box takes the keyboard: the field is detached.
click 320 240
expect "a click on the edit box attaches it, detaching the field" '"events":"field+ field- box+"'
type_text 'ab€😀'
expect "typed into the edit box" '"box":"ab€😀"'
key BackSpace
expect "Backspace deletes the emoji whole in the edit box" '"box":"ab€"'
expect "nothing more reached the field" '"field":"Zoé ü 日"'
key BackSpace
expect "Backspace in the edit box" '"box":"ab"'
key Return
expect "Enter ends editing" '"events":"field+ field- box+ box- box return"'
type_text 'zz'
expect "after Enter typing goes nowhere" '"box":"ab"'

# The label text field, attached by the game's own touch listener.
click 320 80
type_text 'x日😀'
expect "typed into the TextFieldTTF" '"ttf":"x日😀"'
key BackSpace
expect "Backspace deletes the emoji whole in the TextFieldTTF" '"ttf":"x日"'
key BackSpace
expect "Backspace in the TextFieldTTF" '"ttf":"x"'
# A click outside detaches it.
click 60 320
type_text 'qq'
expect "after a click outside typing goes nowhere" '"ttf":"x","events"'

# Paste, then Escape.
printf 'paste me' | xclip -selection clipboard -i &
clip=$!
sleep 0.3
click 320 400
key ctrl+v
expect "Ctrl+V pastes the clipboard" '"field":"Zoé ü 日paste me"'
key Escape
expect "Escape detaches the field" '"events":"field+ field- box+ box- box return field+ field-"'
type_text 'w'
expect "after Escape typing goes nowhere" '"field":"Zoé ü 日paste me"'

# A paste of bytes that are not UTF-8: each bad sequence becomes U+FFFD, the
# text stays a string, and typing and Backspace go on.
kill $clip 2>/dev/null
printf 'ok\xff\xfe\xc3(' | xclip -selection clipboard -i &
clip=$!
sleep 0.3
click 320 400
key ctrl+v
expect "a paste that is not UTF-8 is mended" '"field":"Zoé ü 日paste meok���("'
type_text 'q'
expect "typing after it" '"field":"Zoé ü 日paste meok���(q"'
key BackSpace
key BackSpace
key BackSpace
expect "Backspace after it deletes a U+FFFD whole" '"field":"Zoé ü 日paste meok��"'
# The same paste into the edit box and the TextFieldTTF (rows of: its name,
# where to click, what it held), typing going on after it.
for row in "box 240 ab" "ttf 80 x"; do
    read -r name y held <<<"$row"
    click 320 "$y"
    key ctrl+v
    expect "a paste that is not UTF-8 is mended in the $name" "\"$name\":\"${held}ok���(\""
    type_text 'é'
    expect "typing after it in the $name" "\"$name\":\"${held}ok���(é\""
done
click 320 400

# A paste of 1 000 000 characters: the field holds them and the game goes on
# (keys typed after it arrive).
kill $clip 2>/dev/null
{ yes 'word ' | tr -d '\n' | head -c 999997; printf END; } >"$WORK/paste.txt"
ending=$(tail -c 8 "$WORK/paste.txt")
xclip -selection clipboard -i <"$WORK/paste.txt" &
clip=$!
sleep 0.5
key ctrl+v
# The field held 19 characters before.
expect "a paste of 1 000 000 characters" "\"field\":\"[1000019 characters ending $ending]\""
type_text 'k'
expect "a key typed after it" "\"field\":\"[1000020 characters ending ${ending:1}k]\""
key BackSpace
expect "Backspace after it" "\"field\":\"[1000019 characters ending $ending]\""

# Keys reached the keyboard listener all along.
keys=$(grep "^typing: {" "$WORK/program.log" | tail -1 | sed -n 's/.*"keys":\([0-9]*\).*/\1/p')
[ "${keys:-0}" -ge 20 ] || fail "only ${keys:-0} key presses reached the keyboard listener"

# A line far longer than the 300 x 50 edit box pasted into it, then a key
# typed: the window shows nothing of it beside the box, and the key typed
# last shows inside it (its end is kept in view).
kill $clip 2>/dev/null
printf '%s' "$(printf 'a long line of words %.0s' $(seq 1 8))" | xclip -selection clipboard -i &
clip=$!
sleep 0.3
click 320 240
key ctrl+v
expect "the long line pasted into the edit box" '"box":"[1'
sleep 0.3
import -window "$window" -depth 8 "$WORK/box-before.ppm" || fail "no screenshot of the edit box"
type_text 'W'
sleep 0.3
import -window "$window" -depth 8 "$WORK/box-after.ppm" || fail "no screenshot of the edit box"
PYTHONPATH="$(dirname "$0")/.." python3 - "$WORK" <<'PY' || fail "the edit box's text is not kept in the box"
import sys
from window_shot import Shot
work = sys.argv[1]
before, after = Shot(f'{work}/box-before.ppm'), Shot(f'{work}/box-after.ppm')
lit = lambda p: sum(p) > 60
# The box spans x 170..470 and y 215..265 (game coordinates); the band of its
# rows beside it is empty scene.
beside = [(x, y) for y in range(215, 266) for x in list(range(0, 165)) + list(range(476, after.w))]
spill = [(x, y) for x, y in beside if lit(after.pixel(x, y)) or lit(before.pixel(x, y))]
inside = [(x, y) for y in range(215, 266) for x in range(170, 471)]
changed = sum(1 for x, y in inside if after.pixel(x, y) != before.pixel(x, y))
problems = []
if spill: problems.append(f'{len(spill)} lit pixels beside the box, the first at {spill[0]}')
if not any(lit(after.pixel(x, y)) for x, y in inside): problems.append('nothing shows in the box')
if changed == 0: problems.append('the key typed last does not show in the box')
for p in problems: print('FAIL:', p)
sys.exit(1 if problems else 0)
PY

kill $clip 2>/dev/null
stop_game "$WORK/program.log"
echo "PASS: typed into the three fields (last state: $(grep '^typing: {' "$WORK/program.log" | tail -1))"
