#!/usr/bin/env bash
# Runs the real program, under the X server the caller started (tests/under_xvfb.sh), on
# small games this script makes in a scratch directory, and checks what a game
# developer sees:
#   errors   a syntax error, an uncaught exception at top level and in a
#            scheduled callback, a promise rejection nobody handles, a missing
#            entry or boot script: each is named
#            on standard error (file and line, or the missing file), once per
#            occurrence, and the program keeps running;
#   folders  --help, a bad option, a folder without a game, and the writable
#            directory (local storage) of each game kept apart.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$1
WORK=$2
MODE=$3
fail() {
  echo "FAIL: $*"
  show_work_files err
  exit 1
}

. "$HERE/../game_window.sh"
enter_fresh_work

# makegame DIR: a game folder with a boot script that leaves a mark; the
# caller writes the entry script.
makegame() {
  mkdir -p "$1/script"
  echo "lv._createDirectory('marks/boot');" >"$1/script/jsb_boot.js"
}

# rungame NAME DIR MARK [ARGS...]: starts the program on DIR (".": no folder
# argument, the current directory), waits for
# DIR/marks/MARK, then checks it is still running and stops it with SIGTERM.
# Standard error goes to NAME.err, standard output to NAME.out.
rungame() {
  local name=$1 dir=$2 mark=$3
  shift 3
  # "." runs the program without a folder, in the current directory.
  (if [ "$dir" = . ]; then exec "$BIN" "$@"; else exec "$BIN" "$dir" "$@"; fi) >"$name.out" 2>"$name.err" &
  local pid=$!
  for _ in $(seq 1 150); do
    [ -d "$dir/marks/$mark" ] && break
    kill -0 $pid 2>/dev/null || fail "$name: the program ended early"
    sleep 0.1
  done
  [ -d "$dir/marks/$mark" ] || { kill -KILL $pid; fail "$name: no mark $mark"; }
  sleep 0.5
  kill -0 $pid 2>/dev/null || fail "$name: the program did not keep running"
  kill -TERM $pid
  wait $pid
  local status=$?
  [ $status = 0 ] || fail "$name: exit status $status after SIGTERM"
}

# expect NAME REGEX: NAME.err has a line matching REGEX.
expect() { grep -Eq -- "$2" "$1.err" || fail "$1: no line matching /$2/ on standard error"; }
# count NAME REGEX N: NAME.err has exactly N lines matching REGEX.
count() {
  local n
  n=$(grep -Ec -- "$2" "$1.err")
  [ "$n" = "$3" ] || fail "$1: $n lines matching /$2/, expected $3"
}

errors() {
  # A syntax error in the entry script: file, line and the engine's message;
  # the window stays and frames go on (a schedule of the boot script ticks).
  makegame syntax
  cat >>syntax/script/jsb_boot.js <<'JS'
var ticks = 0;
cc.Director.getInstance().getScheduler().scheduleCallbackForTarget(this, function () {
  if (++ticks === 30) lv._createDirectory('marks/ticking');
});
JS
  printf 'var a = 1;\n\nvar b = (;\n' >syntax/main.js
  rungame syntax syntax ticking
  expect syntax "^$WORK/syntax/main.js:3: SyntaxError: "
  count syntax 'SyntaxError' 1

  # An uncaught exception at top level: the file and line of the throw, the
  # script stack, and what the script did before the throw stays done.
  makegame toplevel
  cat >toplevel/main.js <<'JS'
lv._createDirectory('marks/before');
function explode(what) {
  throw new Error('top level ' + what);
}
explode('boom');
lv._createDirectory('marks/after');
JS
  rungame toplevel toplevel before
  expect toplevel "^$WORK/toplevel/main.js:3: Error: top level boom$"
  expect toplevel "^    explode@$WORK/toplevel/main.js:3:"
  expect toplevel "^    @$WORK/toplevel/main.js:5:"
  count toplevel 'top level boom' 1
  [ ! -d toplevel/marks/after ] || fail "toplevel: the script went on after the throw"

  # A scheduled callback that throws on its first three calls: three reports,
  # one a call, and the schedule goes on (the fourth call leaves a mark).
  makegame scheduled
  cat >scheduled/main.js <<'JS'
var calls = 0;
var target = {};
cc.Director.getInstance().getScheduler().scheduleCallbackForTarget(target, function () {
  calls++;
  if (calls <= 3) throw new TypeError('tick ' + calls + ' failed');
  if (calls === 4) lv._createDirectory('marks/fourth');
});
log('the host log function writes nothing');
(async function later() {
  await null;
  throw new RangeError('async boom');
})();
JS
  rungame scheduled scheduled fourth
  for n in 1 2 3; do
    expect scheduled "^$WORK/scheduled/main.js:5: TypeError: tick $n failed$"
  done
  count scheduled 'tick [0-9]+ failed' 3
  # A rejection nobody handles is an uncaught error too, reported once.
  expect scheduled "^$WORK/scheduled/main.js:11: unhandled promise rejection: RangeError: async boom$"
  expect scheduled "^    later@$WORK/scheduled/main.js:11:"
  count scheduled 'async boom' 1
  if grep -q "writes nothing" scheduled.err scheduled.out; then fail "scheduled: log() wrote something"; fi

  # An entry script (named by config.json) that does not exist: one line
  # naming it; the boot script ran and the program keeps running.
  makegame noentry
  echo '{"init_cfg": {"entry": "src/start.js"}}' >noentry/config.json
  rungame noentry noentry boot
  expect noentry "^$WORK/noentry/src/start.js: file not found$"
  count noentry 'not found' 1

  # No boot script: named in one line; the entry script still runs.
  mkdir -p noboot
  echo "lv._createDirectory('marks/main');" >noboot/main.js
  rungame noboot noboot main
  expect noboot "^$WORK/noboot/script/jsb_boot.js: file not found$"
  count noboot 'not found' 1
}

folders() {
  # --help: the usage on standard output, status 0, no window.
  "$BIN" --help >help.out 2>help.err || fail "--help: exit status $?"
  grep -q '^usage: lumiverk \[GAME_DIR\]$' help.out || fail "--help: no usage line"
  for word in LV_WRITABLE_PATH XDG_DATA_HOME; do
    grep -q "$word" help.out || fail "--help does not mention $word"
  done

  # A bad option and a second folder are refused by name.
  "$BIN" --fullscreen >badopt.out 2>badopt.err
  [ $? = 2 ] || fail "an unknown option: exit status not 2"
  expect badopt 'unknown option "--fullscreen"'
  "$BIN" a b >twodirs.out 2>twodirs.err
  [ $? = 2 ] || fail "two folders: exit status not 2"
  expect twodirs 'unexpected argument "b"'

  # A folder without a game, and one that does not exist: one line, non-zero
  # status, and no data directory made for them.
  mkdir -p empty
  "$BIN" empty >empty.out 2>empty.err
  status=$?
  [ $status != 0 ] || fail "a folder without a game: exit status 0"
  count empty . 1
  expect empty "^lumiverk: no game in $WORK/empty "
  "$BIN" "$WORK/missing" >missing.out 2>missing.err
  [ $? != 0 ] || fail "a missing folder: exit status 0"
  count missing . 1
  expect missing "$WORK/missing"
  [ ! -e "$XDG_DATA_HOME/lumiverk/empty" ] || fail "a data directory was made for a folder without a game"

  # Two games with the same key: each sees only its own value, in a writable
  # directory of its own under $XDG_DATA_HOME/lumiverk/ named after its
  # folder, or after the name config.json gives.
  for g in alpha beta; do
    makegame $g
    cat >$g/main.js <<JS
var before = sys.localStorage.getItem('owner');
sys.localStorage.setItem('owner', '$g');
lv._createDirectory('marks/' + (before ? 'saw-' + before : 'fresh'));
JS
  done
  echo '{"init_cfg": {"name": "Beta: the game"}}' >beta/config.json
  rungame alpha1 alpha fresh
  rungame beta1 beta fresh
  [ -d alpha/marks/fresh ] && [ -d beta/marks/fresh ] || fail "a game saw the other's local storage"
  rm -rf alpha/marks beta/marks
  rungame alpha2 alpha saw-alpha
  rungame beta2 beta saw-beta
  [ -f "$XDG_DATA_HOME/lumiverk/alpha/jsb.sqlite" ] || fail "no $XDG_DATA_HOME/lumiverk/alpha/jsb.sqlite"
  [ -f "$XDG_DATA_HOME/lumiverk/Beta: the game/jsb.sqlite" ] || fail "no data directory named from config.json"
  [ ! -e "$XDG_DATA_HOME/lumiverk/jsb.sqlite" ] || fail "a store was left in the shared data directory"

  # LV_WRITABLE_PATH overrides the choice; the run from the game's own
  # folder (no argument) finds the same game.
  rm -rf alpha/marks
  (cd alpha && LV_WRITABLE_PATH="$WORK/explicit" rungame ../alpha3 . fresh)
  [ -f "$WORK/explicit/jsb.sqlite" ] || fail "LV_WRITABLE_PATH was not used"
}

case "$MODE" in
  errors) errors ;;
  folders) folders ;;
  *) fail "unknown mode $MODE" ;;
esac
echo "PASS: $MODE"
