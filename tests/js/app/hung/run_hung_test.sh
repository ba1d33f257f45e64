#!/usr/bin/env bash
# Runs the real program, under the X server the caller started (tests/under_xvfb.sh), on
# games whose scripts never return, and checks that they can be stopped:
# SIGTERM, SIGINT and closing the window stop the running script, report
# where it was ("file:line: script stopped: SIGTERM" and the script stack)
# and end the program with its usual teardown and status 0, within seconds;
# --script-time-limit stops one overlong call and the game goes on; a lost
# display ends the program with one line and status 1, not a crash.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$1
WORK=$2
fail() {
  echo "FAIL: $*"
  show_work_files err
  exit 1
}
. "$HERE/../game_window.sh"
enter_fresh_work
require_tool xdotool xdotool

# makegame DIR: a game whose scheduled callback, on its 20th call, leaves
# the mark "looping" and then never returns.
makegame() {
  mkdir -p "$1/script"
  echo 'var cc = cc || {};' >"$1/script/jsb_boot.js"
  cat >"$1/main.js" <<'JS'
var calls = 0;
// One line: in compiled code the engine places a loop at its function's line.
function spin() { for (;;) {} }
cc.Director.getInstance().getScheduler().scheduleCallbackForTarget(this, function () {
  if (++calls !== 20) return;
  lv._createDirectory('marks/looping');
  spin();
});
JS
}

# start NAME DIR MARK [ARGS...]: starts the program, waits for DIR/marks/MARK;
# sets PID.
start() {
  local name=$1 dir=$2 mark=$3
  shift 3
  "$BIN" "$dir" "$@" >"$name.out" 2>"$name.err" &
  PID=$!
  wait_for_mark $PID "$dir" "$mark" 15 && return 0
  show_stuck $PID
  kill -KILL $PID
  fail "$name: no mark $mark"
}

# ends NAME SECONDS STATUS: the program ends within SECONDS with STATUS.
ends() {
  local name=$1 seconds=$2 want=$3
  if ! wait_for_end $PID "$seconds"; then
    show_stuck $PID
    kill -KILL $PID
    fail "$name: still running $seconds s later"
  fi
  wait $PID
  local status=$?
  [ $status = "$want" ] || fail "$name: exit status $status, expected $want"
}

expect() { grep -Eq -- "$2" "$1.err" || fail "$1: no line matching /$2/ on standard error"; }
count() {
  local n
  n=$(grep -Ec -- "$2" "$1.err")
  [ "$n" = "$3" ] || fail "$1: $n lines matching /$2/, expected $3"
}

# A quit signal while a scheduled callback loops for ever.
for sig in TERM INT; do
  makegame sig$sig
  start sig$sig sig$sig looping
  sleep 0.5
  kill -$sig $PID
  ends sig$sig 5 0
  expect sig$sig "^$WORK/sig$sig/main.js:3: script stopped: SIG$sig$"
  expect sig$sig "^    spin@$WORK/sig$sig/main.js:3:"
  count sig$sig "script stopped" 1
  # The usual teardown ran: the engine closed the window, naming the signal.
  expect sig$sig "window \".*\" ended by SIG$sig after"
done

# Closing the window while a callback loops for ever.
makegame closed
start closed closed looping
window=$(wait_for_window 15 $PID --name '^VurivIdudadirud$') || { kill -KILL $PID; fail "closed: no window"; }
sleep 0.5
python3 "$HERE/close_window.py" "$window" || { kill -KILL $PID; fail "closed: cannot send the close request"; }
ends closed 5 0
expect closed "^$WORK/closed/main.js:3: script stopped: the window was closed$"
expect closed 'window ".*" closed after'

# A time limit: the overlong call is stopped and reported, the game goes on
# (its callback keeps being called), and SIGTERM ends it as usual.
makegame limit
cat >>limit/main.js <<'JS'
var later = 0;
cc.Director.getInstance().getScheduler().scheduleCallbackForTarget({}, function () {
  if (calls > 20 && ++later === 30) lv._createDirectory('marks/after');
});
JS
start limit limit after --script-time-limit 1
kill -TERM $PID
ends limit 5 0
expect limit "^$WORK/limit/main.js:3: script stopped: the script ran longer than 1 s$"
count limit "script stopped" 1

# config.json's limit does the same.
makegame configured
echo '{"init_cfg": {"scriptTimeLimit": 0.5}}' >configured/config.json
sed -i 's/  spin();/  spin();\n  lv._createDirectory("marks\/unreachable");/' configured/main.js
cat >>configured/main.js <<'JS'
cc.Director.getInstance().getScheduler().scheduleCallbackForTarget({}, function () {
  if (calls > 20) lv._createDirectory('marks/after');
});
JS
start configured configured after
kill -TERM $PID
ends configured 5 0
expect configured "script stopped: the script ran longer than 0.5 s$"
[ ! -d configured/marks/unreachable ] || fail "configured: the stopped script went on"

# A bad limit on the command line is refused by name.
"$BIN" limit --script-time-limit soon >badlimit.out 2>badlimit.err
[ $? = 2 ] || fail "a bad --script-time-limit: exit status not 2"
expect badlimit 'script-time-limit needs a number of seconds'

# The display goes away under a running game (here: while it loops, and
# while it runs normally): one line, status 1, no crash.
for what in looping running; do
  makegame lost$what
  [ $what = running ] && sed -i 's/  spin();//' lost$what/main.js
  exec 3>"$WORK/display.$what"
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
  XPID=$!
  exec 3>&-
  for _ in $(seq 1 50); do [ -s "$WORK/display.$what" ] && break; sleep 0.1; done
  [ -s "$WORK/display.$what" ] || fail "no private X server"
  DISPLAY=":$(head -1 "$WORK/display.$what")" start lost$what lost$what looping
  # A write to the dead server's socket must fail into Xlib's handler, not
  # end the program by SIGPIPE (status 141, no line): the program ignores
  # SIGPIPE from the start, whether or not the game opened a socket.
  ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$PID/status)
  (( (0x$ignored >> 12) & 1 )) || { kill -KILL $PID $XPID; fail "lost$what: SIGPIPE is not ignored (SigIgn $ignored)"; }
  sleep 0.3
  kill -KILL $XPID
  wait $XPID 2>/dev/null
  # A looping game notices when the watchdog looks at its window.
  ends lost$what 5 1
  expect lost$what '^lumiverk: lost the connection to the display :[0-9]+; the game ends$'
  if grep -Eq 'XIO|Segmentation|core dumped' lost$what.err; then fail "lost$what: a crash or Xlib's own message"; fi
done

echo "PASS"
