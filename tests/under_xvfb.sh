#!/usr/bin/env bash
# under_xvfb.sh WxH COMMAND [ARGS...]: runs COMMAND under an X server of its
# own (a virtual framebuffer of WxH pixels, 24 bits deep), which is stopped
# when COMMAND ends; exits with COMMAND's status.
#
# The server picks its own free display number and tells it on a descriptor
# (-displayfd), so any number of these start side by side without racing for
# a display: tests that need a window run in parallel like the others.
set -uo pipefail
screen=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/lv-xvfb.XXXXXX")
cleanup() {
  [ -n "${XPID:-}" ] && kill "$XPID" 2>/dev/null && wait "$XPID" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
exec 3>"$dir/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp >"$dir/xvfb.log" 2>&1 3>&3 &
XPID=$!
exec 3>&-
for _ in $(seq 1 300); do
  [ -s "$dir/display" ] && break
  kill -0 "$XPID" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$dir/display" ]; then
  echo "under_xvfb.sh: the X server did not start:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -1 "$dir/display")"
unset XAUTHORITY
"$@"
status=$?
exit $status
