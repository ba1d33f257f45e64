#!/usr/bin/env bash
# Runs every js block of docs/guide.md, as written, in the real program, in
# a game made the README's way (its minimal boot script defines nothing but
# `cc`), under the X server the caller started (tests/under_xvfb.sh), the blocks that
# talk to a peer against the test servers, once answered and once failing:
# no block, and no callback a block set, may report a script error.
set -uo pipefail
BIN=$1
WORK=$2
PORTS=$3
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../../../.." && pwd)
fail() { echo "FAIL: $*"; [ -f "$WORK/program.err" ] && sed 's/^/  err: /' "$WORK/program.err" | tail -60; exit 1; }
rm -rf "$WORK" && mkdir -p "$WORK" || fail "cannot prepare $WORK"
python3 "$HERE/make_guide_game.py" "$ROOT" "$PORTS" "$WORK/game" || fail "cannot make the game"
export XDG_DATA_HOME="$WORK/xdg" ALSOFT_DRIVERS=null
unset LV_WRITABLE_PATH
timeout 100 "$BIN" "$WORK/game" >"$WORK/program.out" 2>"$WORK/program.err"
status=$?
[ $status = 0 ] || fail "exit status $status"
grep -q "^guide game: every block ran$" "$WORK/program.err" || fail "the blocks did not all run"
grep -q "ended by director.end()" "$WORK/program.err" || fail "the game did not end itself"
# The callbacks of the failing runs ran (their lines), as did the README's
# own scene's.
grep -q "^no scores: status 404$" "$WORK/program.err" || fail "the request's listener did not see the refusal"
grep -q "^no connection$" "$WORK/program.err" || fail "the socket's error handler did not run"
grep -q "^one more second$" "$WORK/program.err" || fail "the README's scene did not run"
if grep -nE "^[^ ]+\.js:[0-9]+: |unhandled promise rejection|script stopped" "$WORK/program.err"; then
    fail "a script error was reported"
fi
echo "PASS"
