#!/bin/bash
# A script test that ends while music streams exits as it passed, with the
# sound device closed. The runner runs streams_at_exit.js:
# - once on OpenAL Soft's wave-file writer, which writes the recording's RIFF
#   length only when the device is closed: it must be there after the exit;
# - RUNS times (four at once) on the silent device, and any run that does
#   not print PASS and exit with status 0 fails the test (the library aborts
#   at exit in a few runs of a hundred while the stream thread still runs).
#   exit_while_streaming.sh RUNNER WORKDIR JSDIR [RUNS]
set -u
runner=$1 work=$2 js=$3 runs=${4:-40}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
bad=0

printf '[general]\nchannels = stereo\nsample-type = int16\nfrequency = 48000\n[wave]\nfile = %s\n' "$work/out.wav" >"$work/openal.conf"
out=$(ALSOFT_CONF="$work/openal.conf" ALSOFT_DRIVERS=wave "$runner" --workdir "$work/wave" --search-path "$js" \
    "$here/streams_at_exit.js" 2>&1)
status=$?
riff=$(od -An -tu4 -j4 -N4 "$work/out.wav" 2>/dev/null | tr -d ' ')
size=$(stat -c %s "$work/out.wav" 2>/dev/null || echo 0)
if [ "$status" -ne 0 ] || ! grep -qx PASS <<<"$out" || [ "$riff" != "$((size - 8))" ]; then
    echo "on the wave-file writer: exit status $status, RIFF length ${riff:-none} for a file of $size bytes" \
        "(the device was not closed unless it is $((size - 8)))"
    tail -n 5 <<<"$out"
    bad=$((bad + 1))
fi

one() {
    local out status
    out=$(ALSOFT_DRIVERS=null "$runner" --workdir "$work/$1" --search-path "$js" "$here/streams_at_exit.js" 2>&1)
    status=$?
    if [ "$status" -ne 0 ] || ! grep -qx PASS <<<"$out"; then
        echo "run $1: exit status $status"
        tail -n 5 <<<"$out"
    fi
}
export -f one
export runner work js here
report=$(seq 1 "$runs" | xargs -P 4 -I{} bash -c 'one {}')
failed=$(grep -c '^run [0-9]*: exit status' <<<"$report")
[ -n "$report" ] && echo "$report"
echo "exit_while_streaming: $failed of $runs runs on the silent device ended badly"
[ "$bad" -eq 0 ] && [ "$failed" -eq 0 ]
