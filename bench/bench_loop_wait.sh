#!/usr/bin/env bash
# The application's loop between frames, in the real program (under its own
# virtual X server): for each frame interval, the pace it keeps (frames a
# second, the spread of the frames' delta times) and the CPU time it takes,
# then how soon a key typed reaches the game's listener, and how soon a
# close request and SIGTERM end the program. The loop is to keep 60 frames a
# second to the frame and see a key, a close or a signal within a tenth of a
# second whatever the interval. Nothing here is a test.
#
#   bench/bench_loop_wait.sh [PROGRAM = build/lumiverk]
#   LV_BENCH_INTERVALS="1 / 60,1e9" bench/bench_loop_wait.sh   (some intervals)
set -uo pipefail
. "$(dirname "$0")/program_bench.sh"
bench_help "$@"
BIN=$(bench_program "${1:-}") || exit 1
bench_under_xvfb "$@"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
export XDG_DATA_HOME="$WORK/xdg" ALSOFT_DRIVERS=null
. "$ROOT/tests/js/app/game_window.sh"
require_tool xdotool xdotool
export LV_CLOSE_WINDOW_DIR="$ROOT/tests/js/app/hung"

# makegame DIR INTERVAL FRAMES: sets the interval (a script expression) on
# its 10th frame (mark "set"); with FRAMES, logs the delta times of that
# many frames after 30 more (marks "steady" and "done"); each key pressed
# leaves the mark "key-N-at-MS" (its listener's time, in ms since 1970).
makegame() {
  small_game "$1"
  cat >"$1/main.js" <<JS
var d = cc.Director.getInstance();
var scene = new cc.Scene();
d.runWithScene(scene);
var frames = 0, dts = [], wanted = $3, keys = 0;
scene.update = function (dt) {
  ++frames;
  if (frames === 10) { d.setAnimationInterval($2); lv._createDirectory('marks/set'); }
  if (!wanted || frames <= 40) { if (frames === 40) lv._createDirectory('marks/steady'); return; }
  if (dts.length < wanted) dts.push(dt * 1000);
  if (dts.length !== wanted) return;
  wanted = 0;
  var sum = 0, max = 0, sq = 0;
  dts.forEach(function (v) { sum += v; if (v > max) max = v; });
  var mean = sum / dts.length;
  dts.forEach(function (v) { sq += (v - mean) * (v - mean); });
  console.log('pace: ' + (1000 / mean).toFixed(2) + ' ' + mean.toFixed(3) + ' ' + Math.sqrt(sq / dts.length).toFixed(3) + ' ' + max.toFixed(3));
  lv._createDirectory('marks/done');
};
scene.scheduleUpdate();
var listener = cc.EventListenerKeyboard.create();
listener._onKeyPressed = function () { lv._createDirectory('marks/key-' + (++keys) + '-at-' + Date.now()); };
d.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
JS
}

waitmark() {  # dir mark seconds
  for _ in $(seq 1 $(($3 * 100))); do [ -d "$1/marks/$2" ] && return 0; sleep 0.01; done
  return 1
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# What the window system does for the game: a key typed (XTest) and how
# long until its listener ran (the time in its mark), or a close
# request (WM_DELETE_WINDOW) or SIGTERM and how long until the process is
# gone. Milliseconds, "-" when nothing came within 5 s.
act() {  # what window pid dir
  python3 - "$@" <<'PY'
import ctypes, os, signal, sys, time
what, window, pid, folder = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
x = ctypes.CDLL("libX11.so.6")
xt = ctypes.CDLL("libXtst.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XFlush.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
def gone():
    try:
        os.kill(pid, 0)
        return os.path.exists('/proc/%d' % pid) and open('/proc/%d/stat' % pid).read().split()[2] == 'Z'
    except OSError:
        return True
if what.startswith('key'):
    x.XStringToKeysym.restype = ctypes.c_ulong
    x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xt.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    code = x.XKeysymToKeycode(d, x.XStringToKeysym(b"a"))
    marks = os.path.join(folder, 'marks')
    xt.XTestFakeKeyEvent(d, code, 1, 0)
    xt.XTestFakeKeyEvent(d, code, 0, 0)
    x.XFlush(d)
    sent = time.time()
    while time.time() - sent < 5:
        for name in os.listdir(marks):
            if name.startswith(what + '-at-'):
                print('%.0f' % max(0.0, int(name.split('-at-')[1]) - sent * 1000))
                sys.exit(0)
        time.sleep(0.001)
    print('-')
    sys.exit(0)
if what == 'close':
    sys.path.insert(0, os.environ['LV_CLOSE_WINDOW_DIR'])
    from close_window import send_close
    send_close(window)
else:
    os.kill(pid, signal.SIGTERM)
sent = time.time()
while time.time() - sent < 5:
    if gone():
        print('%.1f' % ((time.time() - sent) * 1000))
        sys.exit(0)
    time.sleep(0.001)
print('-')
PY
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }

printf '%-10s %8s %9s %8s %8s %6s %9s %9s %9s\n' interval "frames/s" "dt ms" "sd ms" "max ms" "CPU %" "key ms" "close ms" "TERM ms"
n=0
# The intervals, comma-separated (script expressions).
IFS=',' read -ra INTERVALS <<<"${LV_BENCH_INTERVALS:-1 / 60,1 / 30,1,1e6,1e9}"
for interval in "${INTERVALS[@]}"; do
  n=$((n + 1))
  # The pace (for the intervals a few seconds show) and the CPU time.
  frames=0
  case $interval in "1 / 60") frames=300 ;; "1 / 30") frames=150 ;; esac
  pace="- - - -"
  cpu="-"
  for end in close TERM; do
    game="g$n$end"
    makegame "$game" "$interval" "$frames"
    "$BIN" "$game" >"$game.out" 2>"$game.err" &
    pid=$!
    waitmark "$game" set 30 || { echo "$game: the game did not start"; kill -KILL $pid; exit 1; }
    window=""
    for _ in $(seq 1 100); do
      window=$(xdotool search --pid $pid --name "^$game\$" 2>/dev/null | head -1)
      [ -n "$window" ] && break
      sleep 0.1
    done
    if [ "$end" = close ]; then
      if [ "$frames" -gt 0 ]; then
        waitmark "$game" steady 30
        t0=$(date +%s.%N); c0=$(cpu_ticks $pid)
        waitmark "$game" done 30
        t1=$(date +%s.%N); c1=$(cpu_ticks $pid)
        pace=$(sed -n 's/.*pace: //p' "$game.err" | head -1)
      else
        sleep 0.3
        t0=$(date +%s.%N); c0=$(cpu_ticks $pid)
        sleep 3
        t1=$(date +%s.%N); c1=$(cpu_ticks $pid)
      fi
      cpu=$(echo "scale=1; ($c1 - $c0) * 100 / $(getconf CLK_TCK) / ($t1 - $t0)" | bc)
      focus_window "$window"
      keys=""
      for k in 1 2 3 4 5; do
        keys="$keys $(act "key-$k" "$window" $pid "$game")"
        sleep 0.05
      done
      key=$(tr ' ' '\n' <<<"$keys" | grep -v '^$' | median)
      close=$(act close "$window" $pid "$game")
    else
      term=$(act TERM "$window" $pid "$game")
    fi
    for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    kill -KILL $pid 2>/dev/null
    wait $pid 2>/dev/null
  done
  read -r fps dt sd max <<<"$pace"
  printf '%-10s %8s %9s %8s %8s %6s %9s %9s %9s\n' "${interval// /}" "$fps" "$dt" "$sd" "$max" "$cpu" "$key" "$close" "$term"
done
echo "(key: the median of five keys typed, from the key sent to its listener's mark; close and TERM: from the request or the signal to the process gone, its teardown included)"
