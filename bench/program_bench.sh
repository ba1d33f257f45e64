# The start the benches of the real program share, sourced first thing by
# one (bench/bench_*.sh) before it reads its arguments:
#   bench_help "$@"       with -h or --help, prints the script's leading
#                         comment and ends it;
#   bench_program PATH    the program to time: PATH, or build/lumiverk when
#                         it is empty (ends the script when there is none);
#   bench_under_xvfb "$@" runs the script again, with the same arguments,
#                         under a virtual X server of its own
#                         (tests/under_xvfb.sh); inside it, returns.
# ROOT is the source tree.
ROOT=$(cd "$(dirname "$0")/.." && pwd)

bench_help() {
  case "${1:-}" in
    -h | --help)
      sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"
      exit 0
      ;;
  esac
}

bench_program() {
  local bin
  bin=$(realpath "${1:-$ROOT/build/lumiverk}")
  [ -x "$bin" ] || { echo "no program at $bin (build it first)" >&2; exit 1; }
  echo "$bin"
}

bench_under_xvfb() {
  [ -n "${LV_BENCH_IN_XVFB:-}" ] && return 0
  LV_BENCH_IN_XVFB=1 exec bash "$ROOT/tests/under_xvfb.sh" 1280x800 "$0" "$@"
}
