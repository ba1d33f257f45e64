#!/usr/bin/env bash
# Runs the real program under the X server the caller started (tests/under_xvfb.sh) with
# a screen of 1920x1080, and checks: one window named "VurivIdudadirud" of
# 1920x1030 (the screen less 50 pixels) and a data directory named after the
# game's folder (both as the guide says, the game having no config.json), the
# boot and entry scripts run, a
# VM restart relaunches without a second window, frames keep the animation
# interval, no TCP port is opened, the window shows its clear colour, and a
# termination signal ends the program cleanly.
set -uo pipefail
BIN=$1
WORK=$2
SRC=$(cd "$(dirname "$0")" && pwd)
NAME=VurivIdudadirud
fail() { echo "FAIL: $*"; [ -f "$WORK/program.log" ] && sed 's/^/  log: /' "$WORK/program.log"; exit 1; }

rm -rf "$WORK" && mkdir -p "$WORK" && cp -r "$SRC/game/." "$WORK/" || fail "cannot prepare $WORK"
cd "$WORK"
# The game's writable directory stays in the scratch directory.
export XDG_DATA_HOME="$WORK/xdg"
unset LV_WRITABLE_PATH
[ ! -e config.json ] || fail "the test game must run without config.json"
"$BIN" >program.log 2>&1 &
pid=$!

for _ in $(seq 1 100); do
  [ -d marks/launch2 ] && xwininfo -name "$NAME" >/dev/null 2>&1 && break
  kill -0 $pid 2>/dev/null || fail "the program ended early"
  sleep 0.1
done
[ -d marks/boot ] || fail "the boot script did not run"
[ ! -d marks/main_without_boot ] || fail "the entry script ran without the boot script"
[ -d marks/launch1 ] || fail "the entry script did not run"
[ -d marks/launch2 ] || fail "the restart did not relaunch"

info=$(xwininfo -name "$NAME") || fail "no window named $NAME"
width=$(sed -n 's/^ *Width: //p' <<<"$info")
height=$(sed -n 's/^ *Height: //p' <<<"$info")
[ "$width" = 1920 ] && [ "$height" = 1030 ] || fail "window is ${width}x${height}, expected 1920x1030"
# The guide's row for config.json's name gives these defaults.
row=$(grep '^| `name` |' "$SRC/../../../../docs/guide.md") || fail "the guide has no row for config.json's name"
grep -qF "the window's title (default \"$NAME\")" <<<"$row" || fail "the guide does not give the title $NAME: $row"
grep -qF "data directory (default: the game folder's name)" <<<"$row" || fail "the guide does not give the data directory: $row"
writable=$(sed -n 's/.*writable path: //p' program.log | head -1)
[ "$writable" = "$XDG_DATA_HOME/lumiverk/$(basename "$WORK")/" ] || fail "the data directory is \"$writable\", not the folder's name"
windows=$(xwininfo -root -tree | grep -c "\"$NAME\"")
[ "$windows" = 1 ] || fail "$windows windows named $NAME after the restart"

if ss -ltnp 2>/dev/null | grep -q "pid=$pid,"; then fail "the program listens on a TCP port"; fi

sleep 2
import -window "$NAME" shot.png 2>/dev/null || fail "no screenshot"
colour=$(convert shot.png -format '%[pixel:p{20,20}]' info:)
case "$colour" in black|"gray(0)"|"srgb(0,0,0)"|"rgb(0,0,0)") ;; *) fail "the window shows $colour, not its clear colour" ;; esac

kill -TERM $pid
wait $pid
status=$?
[ $status = 0 ] || fail "exit status $status after SIGTERM"
line=$(grep "window \"$NAME\" ended by SIGTERM after" program.log) || fail "no closing line naming SIGTERM"
fps=$(sed -n 's/.*(\([0-9.]*\) frames per second lately).*/\1/p' <<<"$line")
# Paced at 60 frames per second: never above it; a busy machine (a parallel
# test run, software GL) may well fall below, which is no fault of the pacing.
awk -v f="$fps" 'BEGIN { exit !(f >= 5 && f <= 66) }' || fail "$fps frames per second, expected at most about 60"
echo "PASS: ${width}x${height}, $fps frames per second, colour $colour"
