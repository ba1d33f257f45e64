# Shared steps of the tests that run a game in a window under the X server
# the caller started (tests/under_xvfb.sh). Sourced after the script has set BIN, WORK,
# GAME and NAME, and fail() where it wants its own; the game's process id is
# $pid. Tests that start their programs themselves use only require_tool,
# wait_for_window, wait_for_mark and wait_for_end.
pid=""

# The failure of a test that runs its game as $PID: the message, the first
# lines of each $WORK/*.err, and the game ended. A test that defined its own
# fail() before sourcing this keeps it.
declare -F fail >/dev/null || fail() {
  echo "FAIL: $*"
  show_work_files err 20
  [ -n "${PID:-}" ] && kill -KILL "$PID" 2>/dev/null
  exit 1
}

# A tool the test needs, with the package that brings it.
require_tool() {  # command package
  command -v "$1" >/dev/null || { echo "FAIL: $1 is missing ($2; scripts/install-deps.sh installs it)"; exit 1; }
}

# An empty $WORK as the current folder, with the games' data kept inside it:
# no game may see the developer's own data directory.
enter_fresh_work() {
  rm -rf "$WORK" && mkdir -p "$WORK" || fail "cannot prepare $WORK"
  cd "$WORK" || fail "cannot enter $WORK"
  export XDG_DATA_HOME="$WORK/xdg"
  unset LV_WRITABLE_PATH
}

# Prints the files $WORK/*.SUFFIX, each line after the file's name; with
# LINES, only the first (or, negative, the last) so many of each.
show_work_files() {  # suffix [lines]
  local f
  for f in "$WORK"/*."$1"; do
    [ -f "$f" ] || continue
    if [ -z "${2:-}" ]; then sed "s|^|  $(basename "$f"): |" "$f"
    elif [ "$2" -lt 0 ]; then tail -n "${2#-}" "$f" | sed "s|^|  $(basename "$f"): |"
    else head -n "$2" "$f" | sed "s|^|  $(basename "$f"): |"; fi
  done
}

# A game folder of its own, DIR, for a main.js the caller writes: the
# smallest boot script, and a config.json naming the game (and its window)
# NAME (DIR when not given), WIDTH x HEIGHT (320x240 when not given).
small_game() {  # dir [name [width height]]
  mkdir -p "$1/script" && echo 'var cc = cc || {};' >"$1/script/jsb_boot.js" || fail "cannot make the game $1"
  cat >"$1/config.json" <<JSON
{ "init_cfg": { "name": "${2:-$1}", "width": ${3:-320}, "height": ${4:-240}, "entry": "main.js" } }
JSON
}

# A fresh copy of the game in $WORK/game.
copy_game() {
  rm -rf "$WORK" && mkdir -p "$WORK" && cp -r "$GAME/." "$WORK/game" || { echo "FAIL: cannot prepare $WORK"; exit 1; }
}

# The copy's boot script with cc.log writing to standard output (the
# game's own boot script leaves it silent).
log_to_stdout() {
  local boot="$WORK/game/script/jsb_boot.js"
  { echo "var cc = cc || {}; cc.log = function () { console.log(Array.prototype.join.call(arguments, ' ')); };"
    cat "$GAME/script/jsb_boot.js"; } >"$boot" || fail "cannot prepare the boot script"
}

# Starts the game, line-buffered so its output can be read while it runs:
# standard output to $1, standard error to $2 (the same file when equal).
start_game() {  # out err
  export XDG_DATA_HOME="$WORK/xdg"
  unset LV_WRITABLE_PATH
  if [ "$1" = "$2" ]; then
    stdbuf -oL -eL "$BIN" "$WORK/game" >"$1" 2>&1 &
  else
    stdbuf -oL -eL "$BIN" "$WORK/game" >"$1" 2>"$2" &
  fi
  pid=$!
}

# Prints the id of the first window that `xdotool search ARGS...` finds,
# searching again until one is there: a loaded machine maps a window late,
# and a search that meets another window going away finds nothing. Gives up
# (false) after SECONDS, or once process OWNER has ended.
wait_for_window() {  # seconds owner search-args...
  local seconds=$1 owner=$2 found
  shift 2
  for _ in $(seq 1 $((seconds * 10))); do
    found=$(timeout 5 xdotool search "$@" 2>/dev/null | head -1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    kill -0 "$owner" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Gives WINDOW the keyboard focus, as a window manager does when its window
# is clicked. Each try is bounded: xdotool's --sync waits for ever when the
# focus moves on before it looks (the window mapped again, a window going
# away), and a try that fails is made again. True once the window had it.
focus_window() {  # window
  local _try
  for _try in 1 2 3; do
    timeout 3 xdotool windowfocus --sync "$1" 2>/dev/null && return 0
    sleep 0.2
  done
  xdotool windowactivate "$1" 2>/dev/null
}

# Sets $window to the game's window, waiting up to twenty seconds for it.
find_game_window() {
  window=$(wait_for_window 20 "$pid" --name "^$NAME\$") && return 0
  kill -0 $pid 2>/dev/null || fail "the program ended early"
  fail "no window named $NAME"
}

# Takes a screenshot of the game's window into FILE, again every half
# second until `CHECK... FILE` passes or SECONDS have gone: a loaded machine
# can show a frame well after the game has said it is ready, and a window
# not drawn yet reads back black. The last screenshot is kept either way, for
# the test's own checks to word what is wrong; false only when there is none
# or the game has ended.
shot_until() {  # file seconds check...
  local file=$1 seconds=$2 _try
  shift 2
  for _try in $(seq 1 $((seconds * 2))); do
    import -window "$window" -depth 8 "$file" 2>/dev/null && "$@" "$file" >/dev/null 2>&1 && return 0
    kill -0 $pid 2>/dev/null || return 1
    sleep 0.5
  done
  import -window "$window" -depth 8 "$file"
}

# Waits up to ten seconds for the file to hold at least `count` lines
# matching the pattern; false when it does not.
wait_for_lines() {  # file pattern count
  for _ in $(seq 1 100); do
    [ "$(grep -c "$2" "$1")" -ge "$3" ] && return 0
    kill -0 $pid 2>/dev/null || fail "the program ended early"
    sleep 0.1
  done
  return 1
}

# Clicks the game's window at (x, y) (from its top left) until the file
# holds a line matching the pattern: three clicks at most, three seconds
# apart (a loaded machine may map the window after the game says it is
# ready, and a click then goes nowhere). False when none did it.
click_until_line() {  # x y file pattern
  local _try _wait
  for _try in 1 2 3; do
    xdotool mousemove --window "$window" "$1" "$2" click 1
    for _wait in $(seq 1 30); do
      grep -q -- "$4" "$3" && return 0
      kill -0 $pid 2>/dev/null || return 1
      sleep 0.1
    done
  done
  return 1
}

# Ends the game with SIGTERM: it must end with status 0 and no script error
# in its log ($1).
stop_game() {  # log
  kill -TERM $pid
  wait $pid
  local status=$?
  [ $status = 0 ] || fail "exit status $status after SIGTERM"
  if grep -E "TypeError|Error:|is not a function" "$1"; then fail "a script error was reported"; fi
}

# Ends the game $pid with SIGTERM: it must end within SECONDS, with status 0
# and its closing line; $pid is "" after.
sigterm_ends() {  # seconds
  kill -TERM $pid
  wait_for_end $pid "$1" || { show_stuck $pid; fail "still running $1 s after SIGTERM"; }
  wait $pid
  local status=$?
  pid=""
  [ $status = 0 ] || fail "exit status $status"
  grep -Eq "^window \"$NAME\" ended by SIGTERM after [0-9]+ frames" program.log || fail "no closing line"
}

# Waits up to SECONDS for the mark DIR/marks/MARK (a folder the game makes
# with lv._createDirectory; MARK may be a pattern such as "first-*") while
# process PID runs. Fails the test when the program ends first; false when
# the time runs out.
wait_for_mark() {  # pid dir mark seconds
  for _ in $(seq 1 $(($4 * 10))); do
    compgen -G "$2/marks/$3" >/dev/null && return 0
    kill -0 "$1" 2>/dev/null || fail "$(basename "$2"): the program ended early"
    sleep 0.1
  done
  return 1
}

# What process PID is doing, for a failure where it seems stuck: its state,
# what each thread waits in, and each thread's stack where gdb is at hand
# (a stop that never came, a frame that never ended, on a machine where it
# cannot be repeated). Printed to standard output, indented.
show_stuck() {  # pid
  local p=$1 t
  [ -r "/proc/$p/status" ] || { echo "  (process $p has ended)"; return 0; }
  echo "  process $p: $(sed -n 's/^State:[[:space:]]*//p' "/proc/$p/status"), $(ls "/proc/$p/task" | wc -l) threads"
  for t in /proc/$p/task/*; do
    echo "  thread ${t##*/} $(cat "$t/comm" 2>/dev/null): $(sed -n 's/^State:[[:space:]]*//p' "$t/status" 2>/dev/null) in $(cat "$t/wchan" 2>/dev/null)"
  done
  command -v gdb >/dev/null || { echo "  (no gdb here for the stacks)"; return 0; }
  timeout 60 gdb -p "$p" -batch -nx -ex 'set pagination off' -ex 'thread apply all bt 20' 2>/dev/null |
    grep -E '^(Thread|#)' | sed 's/^/  /' | head -600
}

# Waits up to SECONDS for process PID to end; false when it still runs.
wait_for_end() {  # pid seconds
  for _ in $(seq 1 $(($2 * 20))); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
  ! kill -0 "$1" 2>/dev/null
}

# Starts python3 SCRIPT ARGS..., a program that takes the clipboard, as
# $owner (its output and errors in OUT), and waits for its line "owner". A
# loaded machine can take seconds to start it; an owner that ends first, or
# never takes the clipboard, fails the test with what it said.
start_clipboard_owner() {  # out script args...
  local out=$1
  shift
  python3 "$@" >"$out" 2>&1 &
  owner=$!
  for _ in $(seq 1 300); do
    grep -q '^owner' "$out" && return 0
    kill -0 $owner 2>/dev/null || break
    sleep 0.1
  done
  grep -q '^owner' "$out" && return 0
  fail "$(basename "$1") ${2:-} did not take the clipboard ($(kill -0 $owner 2>/dev/null && echo "still starting after 30 s" || echo ended)): $(tail -3 "$out" | tr '\n' ' ')"
}

# The program $PID (NAME in messages) ends within SECONDS of now, with
# status 0; sets $took to the seconds from FROM (a time given by now) to its
# end, and PID to "".
program_ended() {  # name from seconds
  local status
  wait_for_end $PID "$3" || { show_stuck $PID; kill -KILL $PID 2>/dev/null; fail "$1: still running $3 s after the stop"; }
  took=$(since "$2")
  wait $PID
  status=$?
  PID=""
  [ $status = 0 ] || fail "$1: exit status $status"
}

now() { date +%s.%N; }
# Seconds from $1 to now.
since() { python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.2f}')" "$1" "$(now)"; }
# Whether $1 seconds is at most $2.
within() { python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) <= float(sys.argv[2]) else 1)" "$1" "$2"; }

# After a stop (WHAT) sent at STARTED, the game $pid ends within SECONDS
# with status 0 and its closing line names how (CLOSING, as "ended by
# SIGTERM"); sets $took to the seconds it took.
ended_within() {  # what started seconds closing
  local what=$1 started=$2 seconds=$3 closing=$4 status
  wait_for_end $pid $((${seconds%.*} + 1))
  took=$(since "$started")
  kill -0 $pid 2>/dev/null && { show_stuck $pid; kill -KILL $pid; fail "$what: still running $took s after it"; }
  wait $pid
  status=$?
  [ $status = 0 ] || fail "$what: exit status $status"
  within "$took" "$seconds" || fail "$what: the program ended $took s after it"
  grep -q "^window \"$NAME\" $closing after" "$LOG" || fail "$what: no closing line \"$closing\""
}
