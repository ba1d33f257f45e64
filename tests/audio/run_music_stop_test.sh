#!/usr/bin/env bash
# Runs the real program without a sound device, under the X server the
# caller started (xvfb-run), on a game that plays as music a FLAC of 13.5
# hours whose header gives no length (counting its samples takes seconds).
# The game times its playMusic: it returns at once (under a generous bound),
# and its frames go on. A SIGTERM sent while the game makes a second
# playMusic of it ends the program with status 0 within two seconds.
#   run_music_stop_test.sh PROGRAM WORKDIR MAKE_STEADY_FLAC
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$1
WORK=$2
MAKE=$3
PID=""
. "$HERE/../js/app/game_window.sh"
enter_fresh_work
export ALSOFT_DRIVERS=none

game=$WORK/game
mkdir -p "$game/script" || fail "cannot prepare the game"
echo 'var cc = cc || {};' >"$game/script/jsb_boot.js"
"$MAKE" "$game/endless.flac" 2147483648 || fail "cannot write the track"
cat >"$game/main.js" <<'JS'
var d = cc.Director.getInstance();
var scene = new cc.Scene();
d.runWithScene(scene);
var audio = cc.AudioEngine.getInstance();
var frames = 0;
scene.update = function () {
  ++frames;
  if (frames === 10) {
    var t0 = Date.now();
    audio.playMusic('endless.flac', false);
    lv._createDirectory('marks/first-' + (Date.now() - t0) + '-' + (audio.isMusicPlaying() ? 'playing' : 'silent'));
  }
  if (frames === 40) {
    lv._createDirectory('marks/second');
    audio.playMusic('endless.flac', false);
  }
  if (frames > 40 && frames % 30 === 0) lv._createDirectory('marks/frame-' + frames);
};
scene.scheduleUpdate();
JS

"$BIN" "$game" >"$WORK/game.out" 2>"$WORK/game.err" &
PID=$!
for _ in $(seq 1 600); do
  [ -d "$game/marks/second" ] && break
  kill -0 $PID 2>/dev/null || fail "the program ended early"
  sleep 0.1
done
[ -d "$game/marks/second" ] || fail "the game never made its second playMusic"
sleep 0.2
from=$(date +%s.%N)
kill -TERM $PID
for _ in $(seq 1 40); do
  kill -0 $PID 2>/dev/null || break
  sleep 0.05
done
kill -0 $PID 2>/dev/null && fail "still running 2 s after SIGTERM (sent during the second playMusic)"
took=$(echo "$(date +%s.%N) - $from" | bc)
wait $PID
status=$?
PID=""
[ $status = 0 ] || fail "exit status $status, expected 0"
printf 'ended %.2f s after SIGTERM\n' "$took"
first=$(ls "$game/marks" | grep '^first-') || fail "no mark of the first playMusic"
read -r ms state < <(sed -E 's/^first-([0-9]+)-(.*)$/\1 \2/' <<<"$first")
echo "the first playMusic took $ms ms; the track then read $state"
[ "$ms" -lt 250 ] || fail "playMusic held the game's frame for $ms ms"
[ "$state" = playing ] || fail "the track does not play"
grep -q 'ended by SIGTERM' "$WORK/game.err" || fail "the usual teardown did not run"
echo "PASS"
