#!/usr/bin/env bash
# Presses keys in a game's window under the X server the caller started
# (tests/under_xvfb.sh) and reads the key code each one gives the keyboard listener: one
# family for every key, the browser's keyCode (Enter 13 from either Enter,
# Delete 46, F1 112, the keypad's digits 96 to 105, ...), each one the API
# reference's table of key codes lists; a key held down gives one press and
# one release, however long it is held.
set -uo pipefail
BIN=$1
WORK=$2
GAME=$(cd "$(dirname "$0")/game" && pwd)
NAME=KeyCodesWindowTest
fail() { echo "FAIL: $*"; [ -f "$WORK/program.log" ] && sed 's/^/  log: /' "$WORK/program.log" | tail -40; [ -n "${pid:-}" ] && kill $pid 2>/dev/null; exit 1; }
. "$(dirname "$0")/../game_window.sh"
require_tool xdotool xdotool

# keysym | key code. The keypad's digit keys are named by their keysyms
# without Num Lock (xdotool would press Num Lock around KP_0 and the like):
# the key is the same, and so is its code.
TABLE=$(cat <<'KEYS'
a|65
z|90
0|48
9|57
Return|13
KP_Enter|13
space|32
Escape|27
BackSpace|8
Tab|9
Insert|45
Delete|46
Home|36
End|35
Prior|33
Next|34
Left|37
Up|38
Right|39
Down|40
F1|112
F5|116
F12|123
KP_Insert|96
KP_End|97
KP_Begin|101
KP_Prior|105
KP_Multiply|106
KP_Add|107
KP_Subtract|109
KP_Delete|110
KP_Divide|111
Shift_L|16
Control_L|17
Alt_L|18
Caps_Lock|20
Num_Lock|144
Scroll_Lock|145
Pause|19
Super_L|91
Menu|93
semicolon|186
equal|187
comma|188
minus|189
period|190
slash|191
grave|192
bracketleft|219
backslash|220
bracketright|221
apostrophe|222
KEYS
)

# The codes the API reference's key table gives ("65 to 90", "37, 38, 39, 40"),
# one a line; every code pressed here is among them.
REFERENCE="$(dirname "$0")/../../../../docs/api/README.md"
documented=$(awk '/^Key codes/ { on = 1; next } on && /^\|/ { rows = 1; print; next } on && rows { exit }' "$REFERENCE" |
    awk -F'|' 'NR > 2 { n = split($3, parts, ","); for (i = 1; i <= n; i++) {
        if (split(parts[i], range, " to ") == 2) { for (c = range[1] + 0; c <= range[2] + 0; c++) print c }
        else if (parts[i] ~ /^ *[0-9]+ *$/) print parts[i] + 0 } }')
[ -n "$documented" ] || fail "no key table in $REFERENCE"
missing=()
while IFS='|' read -r keysym code; do
    grep -qx "$code" <<<"$documented" || missing+=("$keysym gives $code")
done <<<"$TABLE"
[ ${#missing[@]} = 0 ] || fail "the API reference's key table lacks: ${missing[*]}"

copy_game
start_game "$WORK/program.log" "$WORK/program.log"
find_game_window
wait_for_lines "$WORK/program.log" "keys: ready" 1 || fail "the game did not start"
sleep 0.5
focus_window "$window"

# The lines the game has written after the first $1 lines.
since() { tail -n +$(($1 + 1)) "$WORK/program.log" | grep '^keys: \(down\|up\) ' | tr '\n' ' ' | sed 's/ $//'; }
lines() { wc -l <"$WORK/program.log"; }
# Waits until the game has written the lines expected after the first $1.
await() {  # start expected
    for _ in $(seq 1 50); do
        [ "$(since "$1")" = "$2" ] && return 0
        kill -0 $pid 2>/dev/null || fail "the program ended early"
        sleep 0.1
    done
    return 1
}

bad=()
while IFS='|' read -r keysym code; do
    [ -z "$keysym" ] && continue
    before=$(lines)
    xdotool key --window "$window" "$keysym"
    await "$before" "keys: down $code keys: up $code" || bad+=("$keysym: \"$(since "$before")\", expected $code")
done <<<"$TABLE"
# Caps Lock was pressed once: pressed again, it is off.
before=$(lines)
xdotool key --window "$window" Caps_Lock
await "$before" "keys: down 20 keys: up 20" || bad+=("Caps_Lock again: \"$(since "$before")\"")
[ ${#bad[@]} = 0 ] || fail "$(printf '%s\n' "${bad[@]}")"

# A key held for a second and a half: one press, one release (the window
# system's repeats do not reach the listener).
before=$(lines)
xdotool keydown --window "$window" Left
sleep 1.5
xdotool keyup --window "$window" Left
await "$before" "keys: down 37 keys: up 37" || fail "Left held: \"$(since "$before")\", expected one press and one release"

stop_game "$WORK/program.log"
echo "PASS: every key's code in one family"
