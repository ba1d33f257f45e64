#!/usr/bin/env bash
# Runs the real program under the X server the caller started (tests/under_xvfb.sh) on
# games whose frames make a long sound call, and sends SIGTERM while
# it runs: the program ends with status 0 within three seconds (the figure is
# printed), with its usual closing line.
# - music: without a sound device, playMusic of a FLAC of 13.5 hours whose
#   header gives no length (counting its samples takes seconds). Its first
#   playMusic reads a few blocks of the track on the game's thread (counting
#   it there would read it all; the kernel's count of the bytes that thread
#   has read is taken before and after the call) and the track reads
#   playing. SIGTERM comes during the second one.
#   (bench/bench_audio_silent times playMusic of such a track.)
# - effect: on the silent device, preloadEffect of a FLAC of 38 minutes (its
#   decode takes seconds): the stop ends the decode, and the one report of
#   the stop names the audio engine as what ran long.
#   run_stop_test.sh PROGRAM WORKDIR MAKE_STEADY_FLAC
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$1
WORK=$2
MAKE=$3
PID=""
. "$HERE/../js/app/game_window.sh"
enter_fresh_work

# makegame NAME FRAMES CLAIMED FIRST SECOND: a game playing track.flac (of
# FRAMES stereo frames, its header claiming CLAIMED) that calls FIRST on its
# 10th frame or once the test has made the mark "go" after the game's mark
# "ready" (then the mark first-STATE), and SECOND 30 frames later (after the
# mark "second").
makegame() {
  local game=$WORK/$1
  mkdir -p "$game/script" || fail "$1: cannot prepare the game"
  echo 'var cc = cc || {};' >"$game/script/jsb_boot.js"
  "$MAKE" "$game/track.flac" "$2" "$3" || fail "$1: cannot write the track"
  cat >"$game/main.js" <<JS
var d = cc.Director.getInstance();
var scene = new cc.Scene();
d.runWithScene(scene);
var audio = cc.AudioEngine.getInstance();
var fu = cc.FileUtils.getInstance();
var marks = fu.fullPathForFilename('main.js').replace(/main\.js\$/, '') + 'marks/';
var frames = 0, first = 0;
scene.update = function () {
  ++frames;
  if (frames === 10) lv._createDirectory('marks/ready');
  if (frames >= 10 && !first && fu.isDirectoryExist(marks + 'go')) {
    first = frames;
    $4;
    lv._createDirectory('marks/first-' + (audio.isMusicPlaying() ? 'playing' : 'silent'));
  }
  if (first && frames === first + 30) {
    lv._createDirectory('marks/second');
    $5;
  }
};
scene.scheduleUpdate();
JS
}

# name | ALSOFT_DRIVERS | frames | claimed | first call | second call
while IFS='|' read -r name drivers frames claimed first second; do
  makegame "$name" "$frames" "$claimed" "$first" "$second"
  game=$WORK/$name
  ALSOFT_DRIVERS=$drivers "$BIN" "$game" >"$WORK/$name.out" 2>"$WORK/$name.err" &
  PID=$!
  # The bytes the game's thread reads in its first call (the second comes
  # 30 frames after it).
  wait_for_mark $PID "$game" ready 60 || { show_stuck $PID; fail "$name: the game never made its 10th frame"; }
  before=$(awk '/^rchar:/ {print $2}' /proc/$PID/task/$PID/io 2>/dev/null)
  mkdir -p "$game/marks/go"
  read_on_main=""
  if wait_for_mark $PID "$game" 'first-*' 60 && [ -n "$before" ]; then
    after=$(awk '/^rchar:/ {print $2}' /proc/$PID/task/$PID/io 2>/dev/null)
    [ -n "$after" ] && read_on_main=$((after - before))
  fi
  if ! wait_for_mark $PID "$game" second 60; then
    echo "$name: marks made: $(ls "$game/marks" 2>/dev/null | tr '\n' ' ')"
    show_stuck $PID
    fail "$name: the game never made its second call"
  fi
  sleep 0.3
  from=$(date +%s.%N)
  kill -TERM $PID
  wait_for_end $PID 3 || { show_stuck $PID; fail "$name: still running 3 s after SIGTERM (sent during its second call)"; }
  took=$(echo "$(date +%s.%N) - $from" | bc)
  wait $PID
  status=$?
  PID=""
  [ $status = 0 ] || fail "$name: exit status $status, expected 0"
  printf '%s: ended %.2f s after SIGTERM\n' "$name" "$took"
  grep -q 'ended by SIGTERM' "$WORK/$name.err" || fail "$name: the usual teardown did not run"
  mark=$(ls "$game/marks" | grep '^first-') || fail "$name: no mark of the first call"
  state=${mark#first-}
  size=$(stat -c %s "$game/track.flac")
  echo "$name: the game's thread read ${read_on_main:-?} bytes in its first call (the track has $size); the music then read $state"
  case $name in
    music)
      [ "$state" = playing ] || fail "music: the track does not play"
      [ -n "${read_on_main:-}" ] || fail "music: the bytes read by the game's thread could not be counted"
      [ "$read_on_main" -lt $((size / 4)) ] || fail "music: the first call read $read_on_main bytes of the $size of the track on the game's thread"
      ;;
    effect)
      n=$(grep -c 'script stopped' "$WORK/$name.err")
      [ "$n" = 1 ] || fail "effect: $n \"script stopped\" reports, expected 1"
      grep -q 'main.js:[0-9]*: script stopped: SIGTERM (in a cc.AudioEngine)$' "$WORK/$name.err" ||
        fail "effect: the report does not name the audio engine"
      ;;
  esac
done <<'TABLE'
music|none|2147483648|0|audio.playMusic('track.flac', false)|audio.playMusic('track.flac', false)
effect|null|100000000|100000000|audio.getEffectsVolume()|audio.preloadEffect('track.flac')
TABLE
echo "PASS"
