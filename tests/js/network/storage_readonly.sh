#!/bin/sh
# sys.localStorage on a store that cannot be written: a first run writes a
# key, then the store's directory is made read-only (a read-only bind mount
# in a private mount namespace when run as root, whom file modes do not stop;
# file modes otherwise) and a second run reads it back and finds writes
# refused. Usage: storage_readonly.sh RUNNER WORKDIR JSDIR. Exit 77: skipped.
set -e
runner=$1 work=$2 js=$3
rm -rf "$work"
"$runner" --workdir "$work" --search-path "$js" "$js/network/storage_seed.js"
w="$work/writable"
if [ "$(id -u)" != 0 ]; then
  chmod a-w "$w/jsb.sqlite" "$w"
  trap 'chmod u+w "$w" "$w/jsb.sqlite"' EXIT
  "$runner" --workdir "$work" --reuse-workdir --search-path "$js" "$js/network/storage_readonly.js"
elif unshare -m true 2>/dev/null; then
  unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" &&
    exec "$2" --workdir "$3" --reuse-workdir --search-path "$4" "$4/network/storage_readonly.js"' \
    sh "$w" "$runner" "$work" "$js"
else
  echo "skipped: running as root without a private mount namespace"
  exit 77
fi
