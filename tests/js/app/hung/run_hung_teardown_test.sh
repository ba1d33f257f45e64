#!/usr/bin/env bash
# Runs the real program, under the X server the caller started (xvfb-run), on
# games whose ending or whose frame runs long, and ends each with SIGTERM (or
# a closed window): the program ends with status 0 soon after (the figure is
# printed; the bound is generous for a loaded machine), and the saves are
# whole.
#   exits    20 nodes on stage whose onExit never returns, after one whose
#            onExit saves: the save is made, one stop ends the rest of the
#            teardown's script, reported once
#   table    a table view with 300 000 cells in view reloading its data when
#            the signal comes: the reload ends at the stop
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$1
WORK=$2
. "$HERE/../game_window.sh"
enter_fresh_work
require_tool xdotool xdotool

# makegame DIR BODY: a game that saves saves/state.plist every 10 frames and
# runs BODY (script) once at its start; BODY may set `onFrame(frames)`.
makegame() {
  mkdir -p "$1/script" "$1/saves"
  echo 'var cc = cc || {};' >"$1/script/jsb_boot.js"
  cat >"$1/config.json" <<JSON
{ "init_cfg": { "name": "$1", "width": 320, "height": 240, "entry": "main.js" } }
JSON
  cat >"$1/main.js" <<JS
var d = cc.Director.getInstance();
var scene = new cc.Scene();
d.runWithScene(scene);
var frames = 0, onFrame = null;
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

# whole FILE: a plist written to its end.
whole() { [ -f "$1" ] && grep -q '</plist>' "$1"; }

# name | the game | how it is ended | seconds allowed after the signal
while IFS='|' read -r name body how allowed; do
  case $body in exits) makegame "$name" "$EXITS" ;; table) makegame "$name" "$TABLE" ;; esac
  "$BIN" "$name" >"$name.out" 2>"$name.err" &
  PID=$!
  for _ in $(seq 1 1800); do
    [ -d "$name/marks/ready" ] && break
    kill -0 $PID 2>/dev/null || fail "$name: the program ended early"
    sleep 0.1
  done
  [ -d "$name/marks/ready" ] || fail "$name: not ready after 180 s"
  [ "$body" = table ] && { [ -d "$name/marks/made-300000" ] || fail "$name: the table did not show its 300 000 cells ($(ls "$name/marks" | tr '\n' ' '))"; }
  sleep 0.3
  case $how in
    TERM)
      from=$(date +%s.%N)
      kill -TERM $PID
      ;;
    closed)
      window=$(wait_for_window 15 $PID --pid $PID --name "^$name\$") || fail "$name: no window"
      python3 "$HERE/close_window.py" "$window" || fail "$name: cannot send the close request"
      from=$(date +%s.%N)
      ;;
  esac
  for _ in $(seq 1 $((allowed * 20))); do
    kill -0 $PID 2>/dev/null || break
    sleep 0.05
  done
  kill -0 $PID 2>/dev/null && fail "$name: still running $allowed s after the stop"
  took=$(echo "$(date +%s.%N) - $from" | bc)
  wait $PID
  status=$?
  PID=""
  [ $status = 0 ] || fail "$name: exit status $status"
  whole "$name/saves/state.plist" || fail "$name: the save made every ten frames is not whole"
  if [ "$body" = exits ]; then
    whole "$name/saves/exit.plist" || fail "$name: the save made in onExit is missing or not whole"
    n=$(grep -c "script stopped" "$name.err")
    [ "$n" = 1 ] || fail "$name: $n reports of a stopped script, expected 1"
  fi
  [ "$body" = table ] && [ -d "$name/marks/reloaded" ] && echo "$name: (the reload ended before the signal came)"
  printf '%s: ended %.2f s after the stop\n' "$name" "$took"
done <<'ROWS'
exits-term|exits|TERM|3
exits-closed|exits|closed|3
table-term|table|TERM|5
ROWS

echo "PASS"
