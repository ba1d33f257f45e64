#!/usr/bin/env bash
# Ctrl+V in a text field while the clipboard's owner (clipboard_owner.py)
# hands its text over as an incremental transfer, under the X server the
# caller started (tests/under_xvfb.sh). The game never waits on the owner.
# The owners that test it pace themselves by the game's frames (the game
# tells each one): they hold their answer, and pieces of their text, until
# the game has turned more frames since they were asked, so a game that
# waits on its owner within a frame never gets what it waits for.
# - an owner that hands its text over a byte a frame or so and never ends
#   the transfer: a key typed meanwhile reaches the listener and the field,
#   and the paste is given up (the owner is left holding the end) with
#   nothing of it in the field, and one log line that says so, which counts
#   the bytes the owner handed over;
# - an owner that takes a third of a second: the text goes in once whole, after a
#   key typed meanwhile, and not into a field detached meanwhile;
# - owners of the most a paste gives (4 MiB), and of more: the field gets
#   the whole text or, past the most, none of it and a log line with its
#   size against the most, and a key typed after them arrives;
# - an owner with no text, and one of Latin-1 text too long once UTF-8: one
#   log line each says why nothing was pasted;
# - a restart while a paste comes ends it, and the new game gets nothing;
# - SIGTERM at points of a big paste (asked, half read, just read): the
#   program ends with status 0 and its closing line, the paste dropped.
# No check here is of time: the waits are bounds for a loaded machine;
# bench/bench_paste.sh measures how long a paste takes and holds a frame.
set -uo pipefail
BIN=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)
LOG="$WORK/program.log"
. "$HERE/../game_window.sh"
. "$HERE/paste_steps.sh"
pieces() { grep -c '^piece' "$OWNER_OUT"; }
# What the owner said when the paste left it ("gone after ...").
gone_line() { grep '^gone ' "$OWNER_OUT" | tail -1; }
drip="drip-drip-drip-drip-drip-drip-drip-drip-"

# --- An owner that stalls halfway: a byte of its text each frame of the
# game's, then never the end of the transfer. The paste is given up while
# the owner holds the end; the bytes it had handed over were a frame's
# work each, so a game that waits on the owner gets none.
start_with_owner --frames "$LOG" 1 trickle "$drip"
mark=$(wc -l <"$LOG")
xdotool key --window "$window" ctrl+v
wait_for_owner '^asked' 1 200 || fail "the owner was never asked"
xdotool key --window "$window" x
wait_for_state '"field":"x"' 200 || fail "the key typed during the paste did not reach the field"
wait_for_owner '^gone ' 1 1200 || fail "the paste was never given up: a minute after Ctrl+V the owner still holds the end of its transfer"
gone=$(gone_line)
taken=$(echo "$gone" | sed -n 's/^gone after \([0-9]*\) bytes taken.*/\1/p')
frames=$(echo "$gone" | sed -n 's/.* \([0-9]*\) frames after the request.*/\1/p')
[ "$taken" -ge 1 ] ||
  fail "the paste was given up before the owner had handed a byte over, $frames frames after the request: the game turned no frames while the paste waited ($gone)"
last_state | grep -qF '"field":"x"' || fail "something of the paste reached the field: $(last_state)"
said=$(paste_lines "$mark")
[ "$said" = "paste given up: the clipboard's owner had not handed its whole text over 1 s after Ctrl+V ($taken bytes had come)" ] ||
  fail "the log did not say once why the paste was given up, with the $taken bytes the owner handed over: \"$said\""
last_state | grep -qF '"keys":3' || fail "the keyboard listener did not get Ctrl, V and x: $(last_state)"
echo "ok: the paste was given up while its owner held the end, after $taken bytes, one a frame ($frames frames after the request), nothing inserted, a key typed meanwhile arrived"
end_game

# --- A restart while a paste comes ends the paste (an owner that hands its
# text over a byte a frame and never ends): it takes nothing the owner writes
# once the new game has started, says nothing, and the new game's field gets
# nothing.
start_with_owner --frames "$LOG" 1 trickle "$drip"
mark=$(wc -l <"$LOG")
xdotool key --window "$window" ctrl+v
wait_for_owner '^asked' 1 200 || fail "the owner was never asked"
xdotool key --window "$window" F5
wait_for_lines "$LOG" "typing: ready" 2 || fail "the game did not start again after F5"
xdotool mousemove --window "$window" 320 $((height - 400)) click 1
wait_for_owner '^gone ' 1 1200 || fail "the paste did not end after the restart"
wait_for_frames 10 "after the restart"
! grep -q '^taken .*(written in game 2)' "$OWNER_OUT" ||
  fail "the paste went on in the new game: it took $(grep -c '(written in game 2)' "$OWNER_OUT") bytes the owner wrote after the restart"
last_state | grep -qF '"field":""' || fail "the new game's field got something: $(last_state)"
[ -z "$(paste_lines "$mark")" ] || fail "a paste ended by a restart was logged as refused: $(paste_lines "$mark")"
echo "ok: a restart ended the paste ($(gone_line)), the new game's field got nothing"
end_game

# --- An owner that takes a third of a second (three bytes, 0.1 s apart):
# rows of what is done right after Ctrl+V, and what the field then holds.
# The paste goes in once whole, after a key typed meanwhile; a field
# detached meanwhile gets nothing of it, even attached again. An owner that
# knows only Latin-1 (STRING) is asked for it once it refuses UTF-8.
for row in "nothing|abc" "type x|xabc" "detach and attach again|" "nothing, from an owner of Latin-1 only|café"; do
  what=${row%%|*}
  expected=${row#*|}
  case $what in
    *Latin-1*) start_with_owner latin1 "café" ;;
    *) start_with_owner drip abc 0.1 ;;
  esac
  mark=$(wc -l <"$LOG")
  xdotool key --window "$window" ctrl+v
  case $what in
    "type x") xdotool key --window "$window" x ;;
    "detach and attach again")
      xdotool key --window "$window" Escape
      wait_for_lines "$LOG" '"events":"field+ field-"' 1 || fail "$what: Escape did not detach the field"
      xdotool mousemove --window "$window" 320 $((height - 400)) click 1
      wait_for_lines "$LOG" '"events":"field+ field- field+"' 1 || fail "$what: the field was not attached again" ;;
  esac
  case $what in *Latin-1*) want=1 ;; *) want=4 ;; esac
  wait_for_owner '^piece' $want 200 || fail "$what: the owner handed over $(pieces) pieces of $want"
  # What the last piece does comes of it within a frame or two.
  wait_for_frames 10 "$what"
  [ "$(pieces)" = $want ] || fail "$what: the owner handed over $(pieces) pieces of $want"
  last_state | grep -qF "\"field\":\"$expected\"" || fail "$what: the field holds $(last_state | cut -c1-120)"
  [ -z "$(paste_lines "$mark")" ] || fail "$what: a paste that came whole was logged: $(paste_lines "$mark")"
  echo "ok: Ctrl+V, then $what: the field holds \"$expected\""
  end_game
done

# --- Big owners, one after the other into the field, in pieces (an
# incremental transfer) or at once: rows of the owner's bytes, its pieces
# (0: at once), what it says it has, and, past the most, the size the
# refusal names ("at least" when only the pieces or the owner's word tell
# it). A paste of the most a paste gives (4 MiB) arrives whole; a larger
# one is refused, as soon as the owner says its size or once its pieces pass
# the most, nothing of it goes in, and one log line says why. Each owner
# holds its answer, and its second piece, until the game has turned two
# frames more: a game that reads a paste in one go, waiting for the owner,
# gets neither. (How long a frame that lays 4 MiB of text out takes,
# bench/bench_paste.sh measures.)
most=$((4 << 20))
start_with_owner big 1 0
held=0
ending=""
for row in "$most $((256 << 10)) $most" "$most 0 $most" \
           "$((most + 1)) $((256 << 10)) $((most + 1)) at least $((most + 1))" \
           "$((most + 1)) 0 $((most + 1)) $((most + 1))" "$((8 << 20)) $((3 << 20)) 1024 at least $((6 << 20))"; do
  read -r bytes piece claim size <<<"$row"
  kill $owner 2>/dev/null
  wait $owner 2>/dev/null
  start_clipboard_owner "$OWNER_OUT" "$HERE/clipboard_owner.py" --frames "$LOG" 2 big "$bytes" "$piece" "$claim"
  mark=$(wc -l <"$LOG")
  xdotool key --window "$window" ctrl+v
  if [ "$bytes" -le "$most" ]; then
    held=$((held + bytes))
    ending=$(python3 -c "import sys; n = int(sys.argv[1]); print(((b'word ' * (n // 5 + 1))[:n - 3] + b'END')[-8:].decode())" "$bytes")
    expected="\"field\":\"[$held characters ending $ending]\""
    wait_for_state "$expected" 1200 ||
      fail "$row: the paste did not arrive whole (the owner: $(tail -1 "$OWNER_OUT"); the game said: $(paste_lines "$mark"))"
    how="arrived whole"
  else
    # Refused: the owner is asked for no more, and the field is as it was.
    expect_paste_line "$row" "$mark" "paste refused: the clipboard's text is $size bytes, more than the $most (4 MiB) a paste takes" 1200
    if [ "$piece" -gt 0 ]; then
      wait_for_owner '^gone ' 1 200 || fail "$row: the paste was refused, and the owner still hands pieces over"
    fi
    [ "$(pieces)" -le 3 ] || fail "$row: the owner wrote $(pieces) pieces before the paste was refused"
    last_state | grep -qF "\"field\":\"[$held characters ending $ending]\"" ||
      fail "$row: something of a paste over the most went in: $(last_state | cut -c1-200)"
    how="refused after $(pieces) pieces"
  fi
  [ "$bytes" -gt "$most" ] || [ -z "$(paste_lines "$mark")" ] || fail "$row: a whole paste was logged: $(paste_lines "$mark")"
  echo "ok: $bytes bytes in pieces of $piece, said to be $claim: $how"
done
xdotool key --window "$window" k
expected="\"field\":\"[$((held + 1)) characters ending ${ending:1}k]\""
wait_for_state "$expected" 1200 || fail "a key typed after the big pastes did not arrive"
echo "ok: a key typed after them arrived"
end_game

# --- Owners whose clipboard gives the field nothing, each saying why in one
# line: rows of the owner's arguments and the line.
for row in "refuse|paste refused: the clipboard's owner offers no text" \
           "latin1 é 2200000|paste refused: the clipboard's text is 4400000 bytes as UTF-8, more than the $most (4 MiB) a paste takes"; do
  args=${row%%|*}
  line=${row#*|}
  # shellcheck disable=SC2086
  start_with_owner $args
  mark=$(wc -l <"$LOG")
  xdotool key --window "$window" ctrl+v
  expect_paste_line "$args" "$mark" "$line" 1200
  last_state | grep -qF '"field":""' || fail "$args: something was pasted: $(last_state | cut -c1-120)"
  echo "ok: an owner \"$args\": nothing pasted, and the log says \"$line\""
  end_game
done

# --- SIGTERM while a paste of the most comes, or right after: rows of
# what the owner or the field shows first, and how the owner paces itself
# (holding its answer and each piece, or its answer and second piece, for
# two frames of the game's: a stop that waited for the paste would wait for
# ever, or until the paste gave up, frames no longer turned).
for row in "asked|the owner asked, its answer held|--frames-each" "^taken|its first piece taken|--frames-each" \
           "field|the whole text in the field|--frames"; do
  IFS='|' read -r point what pacing <<<"$row"
  what="SIGTERM once $what"
  start_with_owner "$pacing" "$LOG" 2 big $most $((256 << 10))
  mark=$(wc -l <"$LOG")
  xdotool key --window "$window" ctrl+v
  if [ "$point" = field ]; then
    wait_for_state "\"field\":\"[$most characters" 1200 || fail "$what: the paste did not arrive"
  else
    wait_for_owner "$point" 1 1200 || fail "$what: the owner never got there: $(tail -1 "$OWNER_OUT")"
  fi
  mark=$(wc -l <"$LOG")
  started=$(now)
  kill -TERM $pid
  ended_with_paste "$what" "$started" "$mark" "ended by SIGTERM"
  kill $owner 2>/dev/null
  wait $owner 2>/dev/null
  echo "ok: $what: the program ended ($took s), the paste dropped"
done
echo "PASS: a paste never holds the game up, whatever its owner does"
