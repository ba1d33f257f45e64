#!/usr/bin/env bash
# Runs the real program, under the X server the caller started
# (tests/under_xvfb.sh) inside the network of tests/with_name_server.sh,
# whose resolver waits 20 s for an answer and asks twice. The game sends two
# requests to names the name server never answers; SIGTERM while they are
# looked up ends the program (status 0, its closing line) before the
# resolver asks for either name a second time: no lookup holds the exit.
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BIN=$1
WORK=$2
NAME=LookupExitWindow
. "$HERE/../game_window.sh"
[ -n "${LV_DNS_LOG:-}" ] || fail "run it inside tests/with_name_server.sh"
enter_fresh_work

names="never-exit-a.test never-exit-b.test"
small_game game
sed -i "s/\"name\": \"game\"/\"name\": \"$NAME\"/" game/config.json
cat >game/main.js <<JS
var director = cc.Director.getInstance();
var scene = new cc.Scene();
var frames = 0;
var requests = '$names'.split(' ').map(function (name) {
  var x = new XMLHttpRequest();
  x.onreadystatechange = function () { console.log('a request ended: ' + x.status); };
  x.open('GET', 'http://' + name + '/');
  x.send();
  return x;
});
scene.update = function () { if (++frames === 10) lv._createDirectory('marks/ready'); };
scene.scheduleUpdate();
director.runWithScene(scene);
JS

# Both names asked for at least once (the lookups under way).
asked() { grep -c " $1\$" "$LV_DNS_LOG"; }
# Whether the resolver asked for the name again, 10 s or more after its
# first query (its first attempt timed out).
asked_again() {
  awk -v n="$1" '$3 == n { if (first == "") first = $1; else if ($1 >= first + 10) again = 1 } END { exit !again }' "$LV_DNS_LOG"
}

LOG=$WORK/game.err
"$BIN" game >"$LOG" 2>&1 &
pid=$!
PID=$pid
wait_for_mark $pid game ready 30 || fail "the game did not draw its 10th frame"
for _ in $(seq 1 300); do
  all=1
  for n in $names; do [ "$(asked "$n")" -gt 0 ] || all=0; done
  [ $all = 1 ] && break
  sleep 0.1
done
[ $all = 1 ] || fail "the game's lookups never reached the name server: $(cat "$LV_DNS_LOG")"

started=$(now)
kill -TERM $pid
wait_for_end $pid 60 || fail "still running 60 s after SIGTERM"
took=$(since "$started")
wait $pid
status=$?
PID=""
[ $status = 0 ] || fail "exit status $status after SIGTERM"
grep -q "^window \"$NAME\" ended by SIGTERM after" "$LOG" || fail "no closing line \"ended by SIGTERM\""
for n in $names; do
  ! asked_again "$n" || fail "the program lived on until the resolver asked for $n again ($took s after SIGTERM): $(grep " $n\$" "$LV_DNS_LOG" | tr '\n' ';')"
done
grep -q "a request ended" "$LOG" && fail "a request the stop ended called back"
echo "ended $took s after SIGTERM, while both lookups ran"
