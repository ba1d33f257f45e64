#!/usr/bin/env bash
# Ctrl+V in the real program (under its own virtual X server) into a text
# field, from clipboard owners (tests/js/app/typing/clipboard_owner.py): one
# that drips ten bytes, one every half second (given up about a second after
# Ctrl+V), and big ones (the most a paste gives, 4 MiB, in pieces and at
# once, and more, which is refused: 8 MiB, 4 MiB and a byte, and 8 MiB said
# to be 1 KiB, read until its pieces pass the most). For each: when the
# paste ended (the field's text, or the owner left: the paste given up or
# refused), the longest pause between two frames from Ctrl+V to the first frame
# a second later, and the resident memory at its peak above the game's
# before Ctrl+V; then how soon SIGTERM ends the program right after a big
# Ctrl+V. A paste is to hold no frame more than half a second and cost at
# most a few hundred MiB. Nothing here is a test.
#
#   bench/bench_paste.sh [PROGRAM = build/lumiverk]
set -uo pipefail
. "$(dirname "$0")/program_bench.sh"
bench_help "$@"
BIN=$(bench_program "${1:-}") || exit 1
bench_under_xvfb "$@"
WORK=$(mktemp -d)
OWNER=""
trap 'kill $pid $OWNER 2>/dev/null; rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
export ALSOFT_DRIVERS=null
NAME=bench_paste
GAME=$WORK/game
. "$ROOT/tests/js/app/game_window.sh"
require_tool xdotool xdotool
require_tool python3 python3
fail() { echo "bench_paste: $*"; exit 1; }
owner_program=$ROOT/tests/js/app/typing/clipboard_owner.py

# A text field attached from the start; every pause of more than 20 ms
# between two frames is logged, and so is the field's length when it
# changes.
mkdir -p "$GAME/script" && echo 'var cc = cc || {};' >"$GAME/script/jsb_boot.js"
cat >"$GAME/config.json" <<JSON
{ "init_cfg": { "name": "$NAME", "width": 640, "height": 480, "entry": "main.js" } }
JSON
cat >"$GAME/main.js" <<'JS'
var director = cc.Director.getInstance();
var scene = new cc.Scene();
var field = ccui.TextField.create('paste here', 'Arial', 24);
field.setPosition(320, 240);
scene.addChild(field);
field.addEventListener(function (sender, type) {
    if (type === 2) console.log('field ' + sender.getStringLength());
});
var keyboard = cc.EventListenerKeyboard.create();
keyboard._onKeyPressed = function (code) { console.log('key ' + code); };
director.getEventDispatcher().addEventListenerWithSceneGraphPriority(keyboard, scene);
var last = 0, frames = 0;
scene.update = function () {
    var now = Date.now();
    if (last && now - last > 20) console.log('pause ' + (now - last));
    last = now;
    if (++frames % 30 === 0) console.log('frame ' + frames);
};
scene.scheduleUpdate();
director.runWithScene(scene);
field.attachWithIME();
console.log('ready');
JS

now() { date +%s.%N; }
since() { python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.2f}')" "$1" "$(now)"; }
LOG=$WORK/program.log
start() {
  stdbuf -oL -eL "$BIN" "$GAME" >"$LOG" 2>&1 &
  pid=$!
  find_game_window
  wait_for_lines "$LOG" "^ready" 1 || fail "the game did not start"
  focus_window "$window"
  sleep 0.5
}
take_owner() {  # owner-args...
  [ -n "$OWNER" ] && { kill $OWNER 2>/dev/null; wait $OWNER 2>/dev/null; }
  python3 "$owner_program" "$@" >"$WORK/owner.out" &
  OWNER=$!
  for _ in $(seq 1 50); do grep -q owner "$WORK/owner.out" && break; sleep 0.1; done
  grep -q owner "$WORK/owner.out" || fail "the owner did not take the clipboard"
}
kib() { awk -v f="$1:" '$1 == f {print $2}' "/proc/$pid/status"; }
# One paste: Ctrl+V, then up to 3 s for the field to say its length (or
# the owner to stop being asked), and a second more for the frames after.
paste_case() {  # what owner-args...
  local what=$1
  shift
  take_owner "$@"
  sleep 0.3
  echo 5 >"/proc/$pid/clear_refs" 2>/dev/null
  local idle mark started ended="" pieces
  idle=$(kib VmRSS)
  mark=$(wc -l <"$LOG")
  started=$(now)
  xdotool key --window "$window" ctrl+v
  for _ in $(seq 1 60); do
    if tail -n +"$((mark + 1))" "$LOG" | grep -q '^field '; then ended="pasted in $(since "$started") s"; break; fi
    if grep -q '^gone ' "$WORK/owner.out"; then ended="owner left at $(since "$started") s"; break; fi
    sleep 0.05
  done
  [ -z "$ended" ] && ended="nothing pasted"
  sleep 1
  # A game that the paste holds up shows its pause at its next frame.
  local after
  after=$(wc -l <"$LOG")
  for _ in $(seq 1 600); do
    tail -n +"$((after + 1))" "$LOG" | grep -q '^frame ' && break
    sleep 0.05
  done
  pieces=$(grep -c '^piece' "$WORK/owner.out")
  local longest peak
  longest=$(tail -n +"$((mark + 1))" "$LOG" | sed -n 's/^pause //p' | sort -n | tail -1)
  peak=$(kib VmHWM)
  printf '  %-34s %-22s longest pause %5s ms, memory +%4d MiB at the peak (owner wrote %s pieces)\n' "$what" \
    "$ended" "${longest:-<20}" $(((peak - idle) / 1024)) "$pieces"
}

echo "bench_paste: Ctrl+V into a ccui.TextField of the program ($(basename "$BIN"))"
start
paste_case "drip, a byte every 0.5 s (5 s)" drip "drip-drip-" 0.5
paste_case "4 MiB in pieces of 256 KiB" big $((4 << 20)) $((256 << 10))
kill $pid; wait $pid 2>/dev/null
start
paste_case "4 MiB at once" big $((4 << 20)) 0
paste_case "8 MiB in pieces (refused)" big $((8 << 20)) $((256 << 10))
paste_case "8 MiB at once (refused)" big $((8 << 20)) 0
paste_case "4 MiB + 1 in pieces (refused)" big $(((4 << 20) + 1)) $((256 << 10))
paste_case "8 MiB said 1 KiB, 3 MiB pieces" big $((8 << 20)) $((3 << 20)) 1024
kill $pid; wait $pid 2>/dev/null

# SIGTERM right after Ctrl+V, and once the paste is in.
for delay in 0.1 0.3; do
  start
  take_owner big $((4 << 20)) $((256 << 10))
  sleep 0.3
  xdotool key --window "$window" ctrl+v
  sleep "$delay"
  kill -TERM $pid
  started=$(now)
  wait $pid
  status=$?
  printf '  SIGTERM %s s after Ctrl+V of 4 MiB: ended in %s s (status %d)\n' "$delay" "$(since "$started")" $status
done
