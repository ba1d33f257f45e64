#!/usr/bin/env bash
# Runs a game that loops tracks of one frame (at 768 kHz and at 48 kHz) as
# music, under the X server the caller started (tests/under_xvfb.sh), its sound
# recorded by OpenAL Soft's wave-file writer. The game calls playMusic, and
# isMusicPlaying, pauseMusic and resumeMusic from its frames: each reads back
# what was asked, the frames keep coming, and the loop is heard. The loop is
# read from its file once and repeated from memory: the whole run makes a
# few thousand read calls at most (the program's start takes most), where
# reading the file each time round (768 000 times a second) would make
# hundreds of thousands and hold the calls for hundreds of milliseconds
# (bench/bench_audio_hostile times the calls).
set -uo pipefail
BIN=$1
WORK=$2
GAME=$(cd "$(dirname "$0")/game" && pwd)
NAME=MusicLoopWindowTest
fail() { echo "FAIL: $*"; [ -f "$WORK/program.log" ] && sed 's/^/  log: /' "$WORK/program.log" | tail -40; kill $pid 2>/dev/null; exit 1; }
. "$(dirname "$0")/../game_window.sh"

copy_game
mkdir -p "$WORK/game/res"
# One 16-bit mono frame at a quarter of full scale.
python3 - "$WORK/game/res" <<'PY' || fail "cannot write the tracks"
import struct, sys
for rate, name in ((768000, 'frame768k.wav'), (48000, 'frame48k.wav')):
    data = struct.pack('<h', 8192)
    fmt = struct.pack('<HHIIHH', 1, 1, rate, rate * 2, 2, 16)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(data)) + data
    open(f'{sys.argv[1]}/{name}', 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
PY
cat >"$WORK/openal.conf" <<CONF || fail "cannot write the sound configuration"
[general]
channels = stereo
sample-type = int16
frequency = 48000
hrtf = false
[wave]
file = $WORK/heard.wav
CONF
export ALSOFT_CONF="$WORK/openal.conf" ALSOFT_DRIVERS=wave
start_game "$WORK/program.log" "$WORK/program.log"
find_game_window
# 180 frames take three seconds at 60 frames a second. The process's read
# calls are read from /proc while it runs; the last count is nearly its
# whole run.
reads=0
for _ in $(seq 1 600); do
  kill -0 $pid 2>/dev/null || break
  r=$(awk '/^syscr:/ {print $2}' /proc/$pid/io 2>/dev/null)
  [ -n "$r" ] && reads=$r
  sleep 0.1
done
if kill -0 $pid 2>/dev/null; then fail "the game's 180 frames did not come within 60 s"; fi
wait $pid
status=$?
[ $status = 0 ] || fail "exit status $status"
grep -q "^music: done" "$WORK/program.log" || fail "the game did not finish its tracks"
if grep -E "TypeError|Error:|is not a function" "$WORK/program.log"; then fail "a script error was reported"; fi

while read -r track; do
  line=$(grep "^music: $track: " "$WORK/program.log") || fail "no line for $track"
  echo "$line"
  wrong=$(sed -nE 's/.*: 90 frames; wrong states ([0-9]+)$/\1/p' <<<"$line")
  [ -n "$wrong" ] || fail "$track: the line does not read as expected: $line"
  [ "$wrong" = 0 ] || fail "$track: isMusicPlaying read the wrong state on $wrong frames"
done <<'TRACKS'
res/frame768k.wav
res/frame48k.wav
TRACKS
echo "the program made $reads read calls"
[ "$reads" -gt 0 ] || fail "the program's read calls could not be counted (/proc/$pid/io)"
[ "$reads" -lt 20000 ] || fail "the program made $reads read calls: the loops are read from their files each time round"

# The loop is heard: the steady level of the frame (a quarter of full scale,
# mono, so about 0.18 in each channel) fills most of the recording.
python3 - "$WORK/heard.wav" <<'PY' || exit 1
import struct, sys
data = open(sys.argv[1], 'rb').read()
start = data.find(b'data') + 8
if start < 8:
    print('FAIL: the recording has no data chunk'); sys.exit(1)
body = data[start:len(data) - (len(data) - start) % 4]
samples = struct.unpack(f'<{len(body) // 2}h', body)
level = sum(1 for s in samples[0::2] if 4000 < s < 8000)
print(f'heard the loop for {level / 48000:.2f} s of {len(samples) // 2 / 48000:.2f} s recorded')
if level < 48000 * 2:
    print('FAIL: the loop was heard for less than 2 s'); sys.exit(1)
PY
echo "PASS: the calls read back what was asked while a one-frame loop plays from memory, and it is heard"
