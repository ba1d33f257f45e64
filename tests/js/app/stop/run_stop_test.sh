#!/usr/bin/env bash
# Runs the real program, under the X server the caller started (tests/under_xvfb.sh),
# once for each way a run ends, and reads its closing line: it names what
# ended the run (the window closed or destroyed by another client, SIGTERM,
# SIGINT, SIGHUP, director.end()), then
# the frames shown and the time, and the program ends with status 0 with
# the save of its last frame and the one its scene's onExit makes. The
# terminal the program runs on closing (on_terminal.py) ends it the same way
# (what it writes after is lost with the terminal); under nohup a hang-up
# changes nothing.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$1
WORK=$2
NAME=StopCauseWindow
fail() {
  echo "FAIL: $*"
  show_work_files log -20
  exit 1
}
. "$HERE/../game_window.sh"
require_tool xdotool xdotool
enter_fresh_work

# A game that draws frames, saves every frame and as its scene exits and,
# when `ending` is set at its top, calls director.end() after its 30th
# frame; "ready" is marked after the 10th.
small_game game "$NAME"
cat >game/body.js <<'JS'
var director = cc.Director.getInstance();
var scene = new cc.Scene();
var frames = 0;
lv._createDirectory('saves');
scene.update = function () {
  ++frames;
  lv._writeToFile({ frames: frames }, 'saves/state.plist');
  if (frames === 10) { console.log('stop test: ready'); lv._createDirectory('marks/ready'); }
  if (ending && frames === 30) director.end();
};
scene.onExit = function () {
  cc.Node.prototype.onExit.call(this);
  lv._writeToFile({ frames: frames, note: 'saved as the game ends' }, 'saves/exit.plist');
};
scene.scheduleUpdate();
director.runWithScene(scene);
JS

# cause | how the run is ended | what the closing line says
while IFS='|' read -r cause how says; do
  rm -rf game/marks game/saves xdg
  { [ "$how" = end ] && echo 'var ending = true;' || echo 'var ending = false;'; cat game/body.js; } >game/main.js
  case $how in
    terminal) python3 "$HERE/on_terminal.py" "$cause.log" "$BIN" game & ;;
    nohup) nohup "$BIN" game >"$cause.log" 2>&1 & ;;
    *) "$BIN" game >"$cause.log" 2>&1 & ;;
  esac
  pid=$!
  for _ in $(seq 1 150); do
    [ -d game/marks/ready ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  case $how in
    TERM|INT|HUP) kill -$how $pid ;;
    terminal) kill -USR1 $pid ;;
    nohup)
      kill -HUP $pid
      sleep 1
      kill -0 $pid 2>/dev/null || fail "$cause: a hang-up ended a program started under nohup"
      kill -TERM $pid
      ;;
    close)
      window=$(xdotool search --name "^$NAME\$" 2>/dev/null | head -1)
      [ -n "$window" ] || { kill -KILL $pid; fail "$cause: no window"; }
      python3 "$HERE/../hung/close_window.py" "$window" || { kill -KILL $pid; fail "$cause: cannot send the close request"; }
      ;;
    destroy)
      # Another client destroys the window outright (no window manager
      # asks the game first): the game ends as for a closed window.
      window=$(xdotool search --name "^$NAME\$" 2>/dev/null | head -1)
      [ -n "$window" ] || { kill -KILL $pid; fail "$cause: no window"; }
      xdotool windowclose "$window" || { kill -KILL $pid; fail "$cause: xdotool cannot destroy the window"; }
      ;;
    end) ;;
  esac
  for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then kill -KILL $pid; fail "$cause: still running 10 s later"; fi
  wait $pid
  status=$?
  [ $status = 0 ] || fail "$cause: exit status $status"
  # The game's saves, the one written every frame and the one its onExit
  # writes, are whole.
  grep -q "</plist>" game/saves/state.plist 2>/dev/null || fail "$cause: the save is not whole: $(head -c 300 game/saves/state.plist 2>&1)"
  grep -q "</plist>" game/saves/exit.plist 2>/dev/null || fail "$cause: no save from onExit"
  if [ "$how" = terminal ]; then
    # The game wrote to its terminal until it closed.
    grep -q "^stop test: ready" "$cause.log" || fail "$cause: nothing came through the terminal: $(head -c 300 "$cause.log")"
    echo "$cause: status 0, saves whole"
    continue
  fi
  lines=$(grep -c "^window \"$NAME\" " "$cause.log")
  [ "$lines" = 1 ] || fail "$cause: $lines closing lines, expected 1"
  grep -Eq "^window \"$NAME\" $says after [0-9]+ frames in [0-9.]+ s \([0-9.]+ frames per second lately\)\$" "$cause.log" ||
    fail "$cause: the closing line is \"$(grep "^window \"$NAME\" " "$cause.log")\", expected \"window \\\"$NAME\\\" $says after N frames ...\""
  if grep -q "X Error" "$cause.log"; then fail "$cause: Xlib's own error message: $(grep -A3 "X Error" "$cause.log")"; fi
  echo "$cause: $(grep "^window \"$NAME\" " "$cause.log")"
done <<'TABLE'
sigterm|TERM|ended by SIGTERM
sigint|INT|ended by SIGINT
sighup|HUP|ended by SIGHUP
terminal closed|terminal|-
sighup under nohup|nohup|ended by SIGTERM
window closed|close|closed
window destroyed|destroy|closed
director.end()|end|ended by director\.end\(\)
TABLE
echo "PASS: each closing line names what ended the run"
