#!/usr/bin/env bash
# Runs the real program, under the X server the caller started and in the
# network of tests/with_name_server.sh, with WebSockets whose host names
# never answer or answer only after 20 s, a dozen at each launch: the game
# restarts itself while they are looked up and its next launch runs at once,
# and SIGTERM, sent while the next launch's lookups wait, ends the program
# within 2.5 s with status 0 and its closing line, whatever the lookups still
# wait for.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$1
WORK=$2
NAME=StopLookups
LOG=$WORK/run.log
fail() {
  echo "FAIL: $*"
  show_work_files log -20
  exit 1
}
. "$HERE/../game_window.sh"
enter_fresh_work
[ -n "${LV_DNS_LOG:-}" ] || fail "run this inside tests/with_name_server.sh"

small_game "$NAME"
cat >"$NAME/main.js" <<'JS'
var fu = cc.FileUtils.getInstance();
var folder = fu.fullPathForFilename('main.js').replace(/main\.js$/, '');
var launch = 1;
while (fu.isDirectoryExist(folder + 'launch-' + launch)) launch++;
lv._createDirectory(folder + 'launch-' + launch);
var sockets = [];
for (var i = 0; i < 6; i++) {
  sockets.push(new WebSocket('ws://never-' + launch + '-' + i + '.test:9/'));
  sockets.push(new WebSocket('wss://slow20000-' + launch + '-' + i + '.test:9/'));
}
var director = cc.Director.getInstance();
var scene = new cc.Scene();
var frames = 0;
scene.update = function () {
  if (++frames !== 10) return;
  if (launch === 1) __restartVM();
  else lv._createDirectory(folder + 'marks/ready');
};
scene.scheduleUpdate();
director.runWithScene(scene);
JS

started=$(now)
stdbuf -oL -eL "$BIN" "$NAME" >"$LOG" 2>&1 &
pid=$!
wait_for_mark $pid "$NAME" ready 30 || { kill -KILL $pid; fail "the launch after the restart did not run within 30 s"; }
echo "restarted and ready after $(since "$started") s"
# Every name of the second launch was asked (its lookups run side by side).
for i in 0 1 2 3 4 5; do
  for name in never-2-$i.test slow20000-2-$i.test; do
    for _ in $(seq 1 50); do grep -q " $name\$" "$LV_DNS_LOG" && break; sleep 0.1; done
    grep -q " $name\$" "$LV_DNS_LOG" || { kill -KILL $pid; fail "$name was not looked up"; }
  done
done
started=$(now)
kill -TERM $pid
ended_within "SIGTERM with lookups waiting" "$started" 2.5 "ended by SIGTERM"
echo "PASS: ended $took s after SIGTERM with a dozen lookups waiting"
