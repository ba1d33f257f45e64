#!/usr/bin/env bash
# Ctrl+V in a text field while the clipboard's owner (clipboard_owner.py)
# hands its text over as an incremental transfer, under the X server the
# caller started (tests/under_xvfb.sh). The game never waits on the owner:
# - an owner that drips one byte every half second: frames go on, a key
#   typed during the drip reaches the listener and the field while the drip
#   goes on, and the paste is given up about a second after Ctrl+V (the owner
#   is asked for no more) with nothing of it in the field, and one log line
#   that says so;
# - an owner that takes a third of a second: the text goes in once whole, after a
#   key typed meanwhile, and not into a field detached meanwhile;
# - owners of the most a paste gives (4 MiB), and of more: the field gets
#   the whole text or, past the most, none of it and a log line with its
#   size against the most, no frame stalls long, and a key typed after them
#   arrives;
# - an owner with no text, and one of Latin-1 text too long once UTF-8: one
#   log line each says why nothing was pasted;
# - a restart while a paste comes ends it, and the new game gets nothing;
# - SIGTERM at points of a big paste (being read, just read): the program
#   ends with status 0 and its closing line, soon.
# The bounds are generous (a loaded machine); bench/bench_paste.sh measures.
set -uo pipefail
BIN=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)
LOG="$WORK/program.log"
. "$HERE/../game_window.sh"
. "$HERE/paste_steps.sh"
pieces() { grep -c '^piece' "$OWNER_OUT"; }
# The longest pause between two frames the game told of since log line $1
# (0 when none).
longest_stall() {
  tail -n +"$(($1 + 1))" "$LOG" | sed -n 's/^typing: stalled \([0-9]*\) ms$/\1/p' | sort -n | tail -1 | grep . || echo 0
}

# The typing game with its text field attached and an owner of the
# clipboard started with ARGS; frames before the paste are no part of it.
start_pasting_game() {  # owner-args...
  start_with_owner "$@"
  sleep 0.5
}

# --- A dripping owner: 40 bytes, one every half second (20 s in all).
start_pasting_game drip "drip-drip-drip-drip-drip-drip-drip-drip-" 0.5
mark=$(wc -l <"$LOG")
started=$(now)
xdotool key --window "$window" ctrl+v
sleep 0.2
xdotool key --window "$window" x
wait_for_state '"field":"x"' 40
took=$(since "$started")
dripped=$(pieces)
last_state | grep -qF '"field":"x"' || fail "the key typed during the drip did not reach the field in $took s"
grep -q asked "$OWNER_OUT" || fail "the owner was never asked"
[ "$dripped" -lt 10 ] || fail "the key reached the field only after $dripped pieces of the drip ($took s)"
echo "ok: a key typed during the drip reached the field $took s after Ctrl+V (owner at piece $dripped)"
# Given up about a second after Ctrl+V: the piece written after the last
# one taken (at 1.5 s) is the last the owner writes.
sleep "$(python3 -c "print(max(0.0, 2.2 - ($(since "$started"))))")"
given_up=$(pieces)
sleep 1.5
[ "$(pieces)" = "$given_up" ] || fail "the paste still took pieces 2.2 s after Ctrl+V ($given_up, then $(pieces))"
[ "$given_up" -le 4 ] || fail "the paste took $given_up pieces, half a second apart, before it was given up"
gone=$(sed -n 's/^gone \([0-9.]*\) s after the request$/\1/p' "$OWNER_OUT")
[ -n "$gone" ] || fail "the paste was never given up"
within "$gone" 1.5 || fail "the paste was given up $gone s after Ctrl+V"
last_state | grep -qF '"field":"x"' || fail "something of the drip reached the field: $(last_state)"
said=$(paste_lines "$mark")
echo "$said" | grep -qxE "paste given up: the clipboard's owner had not handed its whole text over 1 s after Ctrl\+V \([1-4] bytes had come\)" ||
  fail "the log did not say once why the drip was given up: \"$said\""
stall=$(longest_stall "$mark")
[ "$stall" -le 900 ] || fail "a frame came $stall ms after the one before during the drip"
last_state | grep -qF '"keys":3' || fail "the keyboard listener did not get Ctrl, V and x: $(last_state)"
echo "ok: the paste was given up $gone s after Ctrl+V, after $given_up pieces, nothing inserted, frames went on (longest pause $stall ms)"
end_game

# --- A restart while a paste comes ends the paste at once (before the
# second a paste may take), and the new game's field gets nothing.
start_pasting_game drip "drip-drip-drip-drip-drip-drip-drip-drip-" 0.5
mark=$(wc -l <"$LOG")
xdotool key --window "$window" ctrl+v
sleep 0.2
xdotool key --window "$window" F5
wait_for_lines "$LOG" "typing: ready" 2 || fail "the game did not start again after F5"
xdotool mousemove --window "$window" 320 $((height - 400)) click 1
sleep 2
gone=$(sed -n 's/^gone \([0-9.]*\) s after the request$/\1/p' "$OWNER_OUT")
[ -n "$gone" ] || fail "the paste did not end after the restart"
within "$gone" 0.9 || fail "the paste ended $gone s after Ctrl+V, not at the restart"
last_state | grep -qF '"field":""' || fail "the new game's field got something: $(last_state)"
[ -z "$(paste_lines "$mark")" ] || fail "a paste ended by a restart was logged as refused: $(paste_lines "$mark")"
echo "ok: a restart ended the paste $gone s after Ctrl+V, the new game's field got nothing"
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
    *Latin-1*) start_pasting_game latin1 "café" ;;
    *) start_pasting_game drip abc 0.1 ;;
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
  sleep 1.5
  case $what in *Latin-1*) want=1 ;; *) want=4 ;; esac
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
# the most, nothing of it goes in, and one log line says why.
most=$((4 << 20))
start_pasting_game big 1 0
held=0
ending=""
for row in "$most $((256 << 10)) $most" "$most 0 $most" \
           "$((most + 1)) $((256 << 10)) $((most + 1)) at least $((most + 1))" \
           "$((most + 1)) 0 $((most + 1)) $((most + 1))" "$((8 << 20)) $((3 << 20)) 1024 at least $((6 << 20))"; do
  read -r bytes piece claim size <<<"$row"
  kill $owner 2>/dev/null
  wait $owner 2>/dev/null
  start_clipboard_owner "$OWNER_OUT" "$HERE/clipboard_owner.py" big "$bytes" "$piece" "$claim"
  mark=$(wc -l <"$LOG")
  started=$(now)
  xdotool key --window "$window" ctrl+v
  if [ "$bytes" -le "$most" ]; then
    held=$((held + bytes))
    ending=$(python3 -c "import sys; n = int(sys.argv[1]); print(((b'word ' * (n // 5 + 1))[:n - 3] + b'END')[-8:].decode())" "$bytes")
    expected="\"field\":\"[$held characters ending $ending]\""
    wait_for_state "$expected" 200
    took=$(since "$started")
    last_state | grep -qF "$expected" || fail "$row: the paste did not arrive whole in $took s"
  else
    # Given up: the owner is asked for no more, and the field is as it was.
    sleep 1.5
    asked=$(pieces)
    sleep 0.5
    [ "$(pieces)" = "$asked" ] || fail "$row: pieces were still asked for 1.5 s after Ctrl+V"
    [ "$asked" -le 3 ] || fail "$row: the owner wrote $asked pieces before the paste was refused"
    last_state | grep -qF "\"field\":\"[$held characters ending $ending]\"" ||
      fail "$row: something of a paste over the most went in: $(last_state | cut -c1-200)"
    expect_paste_line "$row" "$mark" "paste refused: the clipboard's text is $size bytes, more than the $most (4 MiB) a paste takes" 100
    took="refused after $asked pieces"
  fi
  [ "$bytes" -gt "$most" ] || [ -z "$(paste_lines "$mark")" ] || fail "$row: a whole paste was logged: $(paste_lines "$mark")"
  stall=$(longest_stall "$mark")
  [ "$stall" -le 1500 ] || fail "$row: a frame came $stall ms after the one before around the paste"
  echo "ok: $bytes bytes in pieces of $piece, said to be $claim: $took (longest pause $stall ms)"
done
xdotool key --window "$window" k
expected="\"field\":\"[$((held + 1)) characters ending ${ending:1}k]\""
wait_for_state "$expected" 60 || fail "a key typed after the big pastes did not arrive"
echo "ok: a key typed after them arrived"
end_game

# --- Owners whose clipboard gives the field nothing, each saying why in one
# line: rows of the owner's arguments and the line.
for row in "refuse|paste refused: the clipboard's owner offers no text" \
           "latin1 é 2200000|paste refused: the clipboard's text is 4400000 bytes as UTF-8, more than the $most (4 MiB) a paste takes"; do
  args=${row%%|*}
  line=${row#*|}
  # shellcheck disable=SC2086
  start_pasting_game $args
  mark=$(wc -l <"$LOG")
  xdotool key --window "$window" ctrl+v
  expect_paste_line "$args" "$mark" "$line" 100
  last_state | grep -qF '"field":""' || fail "$args: something was pasted: $(last_state | cut -c1-120)"
  echo "ok: an owner \"$args\": nothing pasted, and the log says \"$line\""
  end_game
done

# --- SIGTERM while a paste of the most is read, or right after: rows of
# the delay after Ctrl+V.
for delay in 0.05 0.2 0.4; do
  start_pasting_game big $most $((256 << 10))
  xdotool key --window "$window" ctrl+v
  sleep "$delay"
  kill -TERM $pid
  ended_within "SIGTERM $delay s into a big paste" "$(now)" 4 "ended by SIGTERM"
  kill $owner 2>/dev/null
  wait $owner 2>/dev/null
  echo "ok: SIGTERM $delay s into a paste of $most bytes ended the program in $took s"
done
echo "PASS: a paste never holds the game up, whatever its owner does"
