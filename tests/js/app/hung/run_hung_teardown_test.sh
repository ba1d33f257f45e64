#!/usr/bin/env bash
# Runs the real program, under the X server the caller started (tests/under_xvfb.sh), on
# games whose ending or whose frame runs long, and ends each with SIGTERM,
# SIGINT, SIGHUP, its terminal closing (../stop/on_terminal.py) or a closed
# window: the program ends with status 0 soon after (the figure is printed;
# the bound is generous for a loaded machine), and the saves are whole.
#   exits    20 nodes on stage whose onExit never returns, after one whose
#            onExit saves: the save is made, one stop ends the rest of the
#            teardown's script, reported once
#   table    a table view with 300 000 cells in view reloading its data when
#            the signal comes: the reload ends at the stop
# The exit handlers below save to the game's local storage (read back from
# its SQLite file after the exit) and live in exits.js, so that a report of
# a stop among them names that file. The teardown's script gets its time
# from when it starts, not from the signal:
#   decode   the frame is decoding a long sound when the signal comes (it
#            ends when the decode does); then onExit saves 3 000 keys and
#            an "exit" key: all of them are written, none of them stopped
#   slow     three exit handlers of 300 ms each, then one that saves the
#            "exit" key: all run
#   never    a saver, then 20 exit handlers that never return: the saver's
#            keys are written, one report, and the program ends within 4 s
#   repeat   the frame is in a repeat of two billion instant actions when
#            the signal comes: it ends at the stop, and the save is whole
#   exitloop a saver, then an exit handler that starts such a repeat itself:
#            it ends when the teardown's time is spent, reported once
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$1
WORK=$2
. "$HERE/../game_window.sh"
enter_fresh_work
require_tool xdotool xdotool

# makegame DIR BODY: a game that saves saves/state.plist every 10 frames and
# runs BODY (script) once at its start; BODY may set `onFrame(frames)` and
# give nodes on stage the exit handlers of exits.js with `onStage(handler)`.
makegame() {
  small_game "$1"
  mkdir -p "$1/saves"
  cp "$HERE/exits.js" "$1/exits.js"
  cat >"$1/main.js" <<JS
var d = cc.Director.getInstance();
var scene = new cc.Scene();
d.runWithScene(scene);
var frames = 0, onFrame = null;
require('exits.js');
function onStage(handler) { var n = new cc.Node(); n.onExit = handler; scene.addChild(n); return n; }
$2
scene.update = function () {
  ++frames;
  if (frames % 10 === 0) lv._writeToFile({ frames: frames, note: 'a save made every ten frames' }, 'saves/state.plist');
  if (onFrame) onFrame(frames);
};
scene.scheduleUpdate();
JS
}

EXITS='
var saver = new cc.Node();
saver.onExit = function () {
  cc.Node.prototype.onExit.call(this);
  lv._writeToFile({ frames: frames, note: "saved as the game ends" }, "saves/exit.plist");
};
scene.addChild(saver);
for (var i = 0; i < 20; i++) {
  var n = new cc.Node();
  n.onExit = function () { cc.Node.prototype.onExit.call(this); for (;;) {} };
  scene.addChild(n);
}
onFrame = function (f) { if (f === 30) lv._createDirectory("marks/ready"); };'

TABLE='
var source = {
  numberOfCellsInTableView: function () { return 300000; },
  cellSizeForTable: function () { return { width: 100, height: 1 / 1024 }; },
  tableCellAtIndex: function (t) { return t.dequeueCell() || new cc.TableViewCell(); }
};
var table = cc.TableView.create(source, { width: 100, height: 300 });
scene.addChild(table);
lv._createDirectory("marks/made-" + table.getContainer().getChildrenCount());
var reloadAt = 0;
onFrame = function (f) {
  if (!reloadAt) reloadAt = f + 15;
  if (f === reloadAt) {
    lv._createDirectory("marks/ready");
    table.reloadData();
    lv._createDirectory("marks/reloaded");
  }
};'

READY='onFrame = function (f) { if (f === 30) lv._createDirectory("marks/ready"); };'
DECODE='
onStage(saveKeys);
var audio = cc.AudioEngine.getInstance();
onFrame = function (f) {
  if (f !== 30) return;
  lv._createDirectory("marks/ready");
  audio.preloadEffect("long.wav");
  lv._createDirectory("marks/decoded");
};'
SLOW="for (var i = 0; i < 3; i++) onStage(slowSaver(i));
onStage(saveExit);
$READY"
NEVER="onStage(saveKeys);
for (var i = 0; i < 20; i++) onStage(neverReturns);
$READY"
REPEAT='
onStage(saveKeys);
var node = new cc.Node();
scene.addChild(node);
onFrame = function (f) {
  if (f !== 30) return;
  node.runAction(cc.Repeat.create(cc.Place.create({ x: 1, y: 2 }), 2147483647));
  lv._createDirectory("marks/ready");
};'
EXITLOOP="onStage(saveKeys);
onStage(startsEndlessRepeat);
onStage(slowSaver(0));
$READY"

# whole FILE: a plist written to its end.
whole() { [ -f "$1" ] && grep -q '</plist>' "$1"; }

# stored NAME KEY...: the values the game NAME left in its local storage
# under each KEY, one a line ("-" for a key it does not hold); "count" as a
# key is the number of keys "key0".."key2999" held with their own value.
stored() {
  local store
  store=$(find "$WORK/xdg" -path "*/$1/jsb.sqlite" | head -1)
  [ -n "$store" ] || { echo "no store"; return; }
  shift
  python3 - "$store" "$@" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for key in sys.argv[2:]:
    if key == 'count':
        rows = db.execute("SELECT key, value FROM data WHERE key LIKE 'key%'").fetchall()
        print(sum(1 for k, v in rows if v == 'value ' + k[3:]))
        continue
    row = db.execute('SELECT value FROM data WHERE key = ?', (key,)).fetchone()
    print(row[0] if row else '-')
PY
}

# A long sound: a WAV header over a hole of 48 MB (no disk is used) that
# the engine decodes whole as an effect, which takes a second or more.
make_long_sound() {
  python3 - "$1" <<'PY'
import struct, sys
frames = 24_000_000
data = frames * 2
fmt = struct.pack('<HHIIHH', 1, 1, 48000, 96000, 2, 16)
body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', data)
with open(sys.argv[1], 'wb') as f:
    f.write(b'RIFF' + struct.pack('<I', len(body) + data) + body)
    f.truncate(8 + len(body) + data)
PY
}

export ALSOFT_DRIVERS=null
# name | the game | how it is ended | seconds allowed after the signal (after
# the decode, for the games that decode) | reports of a stop in exits.js
while IFS='|' read -r name body how allowed exitstops; do
  case $body in
    exits) makegame "$name" "$EXITS" ;;
    table) makegame "$name" "$TABLE" ;;
    decode) makegame "$name" "$DECODE"; make_long_sound "$name/long.wav" ;;
    slow) makegame "$name" "$SLOW" ;;
    never) makegame "$name" "$NEVER" ;;
    repeat) makegame "$name" "$REPEAT" ;;
    exitloop) makegame "$name" "$EXITLOOP" ;;
  esac
  if [ "$how" = terminal ]; then
    # What the program writes to its terminal, all of it until it closes.
    python3 "$HERE/../stop/on_terminal.py" "$name.err" "$BIN" "$name" &
  else
    "$BIN" "$name" >"$name.out" 2>"$name.err" &
  fi
  PID=$!
  wait_for_mark $PID "$name" ready 180 || fail "$name: not ready after 180 s"
  [ "$body" = table ] && { [ -d "$name/marks/made-300000" ] || fail "$name: the table did not show its 300 000 cells ($(ls "$name/marks" | tr '\n' ' '))"; }
  # The signal comes while the frame decodes, or a little after the mark.
  if [ "$body" = decode ]; then sleep 0.1; else sleep 0.3; fi
  case $how in
    TERM|INT|HUP)
      from=$(date +%s.%N)
      kill -$how $PID
      ;;
    terminal)
      from=$(date +%s.%N)
      kill -USR1 $PID
      ;;
    closed)
      window=$(wait_for_window 15 $PID --pid $PID --name "^$name\$") || fail "$name: no window"
      python3 "$HERE/close_window.py" "$window" || fail "$name: cannot send the close request"
      from=$(date +%s.%N)
      ;;
  esac
  if [ "$body" = decode ]; then
    # The decode goes on to its end: the time allowed runs from there.
    for _ in $(seq 1 600); do
      [ -d "$name/marks/decoded" ] && break
      kill -0 $PID 2>/dev/null || break
      sleep 0.05
    done
    decoded=$(echo "$(date +%s.%N) - $from" | bc)
    printf '%s: the decode ended %.2f s after the signal\n' "$name" "$decoded"
    from=$(date +%s.%N)
  fi
  program_ended "$name" "$from" "$allowed"
  whole "$name/saves/state.plist" || fail "$name: the save made every ten frames is not whole"
  if [ "$body" = exits ]; then
    whole "$name/saves/exit.plist" || fail "$name: the save made in onExit is missing or not whole"
    n=$(grep -c "script stopped" "$name.err")
    [ "$n" = 1 ] || fail "$name: $n reports of a stopped script, expected 1"
  fi
  [ "$body" = table ] && [ -d "$name/marks/reloaded" ] && echo "$name: (the reload ended before the signal came)"
  if [ "$exitstops" != - ]; then
    mapfile -t got < <(stored "$name" count exit slow0 slow1 slow2)
    [ "${got[1]}" != - ] || fail "$name: no exit key"
    [ "$body" = slow ] || [ "${got[0]}" = 3000 ] || fail "$name: the exit save wrote ${got[0]} of 3000 keys"
    case $body in
      slow) [ "${got[*]:2}" = "done done done" ] || fail "$name: the slow handlers' keys: ${got[*]:2}" ;;
      # The handler after the endless one is skipped.
      exitloop) [ "${got[2]}" = - ] || fail "$name: a handler after the stop ran" ;;
    esac
    n=$(grep -Ec "exits.js:[0-9]+: script stopped" "$name.err")
    [ "$n" = "$exitstops" ] || fail "$name: $n reports of a stop in an exit handler, expected $exitstops"
    n=$(grep -c "script stopped" "$name.err")
    [ "$n" -le $((exitstops + 1)) ] || fail "$name: $n reports of a stopped script"
  fi
  printf '%s: ended %.2f s after the stop\n' "$name" "$took"
done <<'ROWS'
exits-term|exits|TERM|4|-
exits-closed|exits|closed|4|-
table-term|table|TERM|5|-
decode-term|decode|TERM|4|0
decode-int|decode|INT|4|0
decode-closed|decode|closed|4|0
slow-term|slow|TERM|4|0
slow-int|slow|INT|4|0
slow-closed|slow|closed|4|0
slow-hup|slow|HUP|4|0
slow-terminal|slow|terminal|4|0
never-term|never|TERM|4|1
never-int|never|INT|4|1
never-closed|never|closed|4|1
never-hup|never|HUP|4|1
repeat-term|repeat|TERM|4|0
exitloop-closed|exitloop|closed|4|1
ROWS

echo "PASS"
