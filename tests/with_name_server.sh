#!/usr/bin/env bash
# with_name_server.sh [--net-servers NODE_ROOT] [--resolver-options OPTS]
#                     [--hosts-without-localhost] WORKDIR COMMAND [ARGS...]
#
# Runs COMMAND in a network of its own where host names are looked up at the
# tests' name server (servers/name_server.py: slow<MS>*.test answers after MS
# ms, never*.test never, nx*.test has no address, servfail*.test and
# refused*.test fail so, garbled*.test, short*.test and badrecord*.test
# answer what cannot be read, other *.test names answer 127.0.0.1 at once). It is a private network
# and mount namespace (unshare): only a loopback interface, /etc/resolv.conf
# bind-mounted to one that names 127.0.0.1, so every resolver that reads it
# (the C library's, the program's c-ares lookups) asks our server and nothing
# beyond the machine, /etc/hosts bind-mounted to the machine's with one name
# more, hosts-file.example (127.0.0.1), which only the hosts file knows, and
# the system's trust store (libcurl's bundle) to the machine's with the test
# peers' authority (servers/tls/ca.crt) added, so that HTTPS to them is
# checked as the program checks any peer.
# X servers started inside keep their sockets in a /tmp/.X11-unix of the
# namespace's own.
#
# With --net-servers, the test peers (servers/net_servers.py) start inside the
# same network first. COMMAND gets:
#   LV_DNS_LOG         the name server's log (one line per query)
#   LV_NET_PORTS_FILE  the peers' ports.json (with --net-servers)
# --resolver-options adds an "options" line to resolv.conf (default: none, so
# the C library's own timeout of 5 s and 2 attempts hold, as on a player's
# machine). --hosts-without-localhost leaves out of the hosts file every line
# that names localhost, as on a machine whose hosts file does not have it.
#
# Where the machine does not let us make namespaces (not root, or unshare
# refused in a container), prints why and exits 77, which the tests declare as
# their skip code.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${LV_IN_NAME_SERVER_NS:-}" != 1 ]; then
  if ! command -v unshare >/dev/null || ! unshare -mn true 2>/dev/null; then
    echo "SKIP: with_name_server.sh: this machine does not let the test make a network and mount namespace (unshare -mn), so no name server of ours can stand in for the system's" >&2
    exit 77
  fi
  LV_IN_NAME_SERVER_NS=1 exec unshare -mn -- bash "$0" "$@"
fi

net_root=
options=
no_localhost=
while [ $# -gt 0 ]; do
  case $1 in
    --net-servers) net_root=$(cd "$2" && pwd) || exit 1; shift 2 ;;
    --resolver-options) options=$2; shift 2 ;;
    --hosts-without-localhost) no_localhost=1; shift ;;
    *) break ;;
  esac
done
work=$1
shift
mkdir -p "$work"
work=$(cd "$work" && pwd)

ip link set lo up || { echo "with_name_server.sh: cannot bring up loopback" >&2; exit 1; }
{
  echo "nameserver 127.0.0.1"
  [ -n "$options" ] && echo "options $options"
} >"$work/resolv.conf"
mount --bind "$work/resolv.conf" /etc/resolv.conf || {
  echo "SKIP: with_name_server.sh: cannot bind-mount /etc/resolv.conf in the private namespace" >&2
  exit 77
}
{
  if [ -n "$no_localhost" ]; then grep -v -w -i localhost /etc/hosts; else cat /etc/hosts; fi
  echo "127.0.0.1 hosts-file.example"
} >"$work/hosts"
mount --bind "$work/hosts" /etc/hosts || {
  echo "SKIP: with_name_server.sh: cannot bind-mount /etc/hosts in the private namespace" >&2
  exit 77
}
bundle=/etc/ssl/certs/ca-certificates.crt
if [ -f "$bundle" ]; then
  cat "$bundle" "$here/servers/tls/ca.crt" >"$work/ca-certificates.crt"
  mount --bind "$work/ca-certificates.crt" "$bundle" || {
    echo "with_name_server.sh: cannot bind-mount $bundle in the private namespace" >&2
    exit 1
  }
fi
# An X server started in here (tests/under_xvfb.sh) finds every display
# number free, the names of the others' sockets being in their own network;
# on the shared /tmp/.X11-unix it would replace the socket file of the
# server outside with its number, and that server, rebuilding the file as it
# resets between two games, can stop taking new clients. Ours go in a
# folder of this namespace's own.
mkdir -p /tmp/.X11-unix 2>/dev/null
mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix || {
  echo "with_name_server.sh: cannot give the namespace its own /tmp/.X11-unix" >&2
  exit 1
}

export LV_DNS_LOG=$work/queries.log
: >"$LV_DNS_LOG"
fifo=$work/name_server.ready
rm -f "$fifo"
mkfifo "$fifo"
exec 4> >(exec python3 "$here/servers/name_server.py" --log "$LV_DNS_LOG" >"$fifo" 2>"$work/name_server.err")
name_server=$!
# It ends as its standard input closes; one that does not (a child of
# COMMAND holding that pipe) is not left behind.
end_name_server() {
  exec 4>&-
  for i in $(seq 1 100); do
    kill -0 "$name_server" 2>/dev/null || return 0
    [ $i = 50 ] && kill "$name_server" 2>/dev/null
    sleep 0.1
  done
  kill -KILL "$name_server" 2>/dev/null
}
trap end_name_server EXIT
if ! timeout 30 head -n1 "$fifo" | grep -q READY; then
  echo "with_name_server.sh: the name server did not start:" >&2
  cat "$work/name_server.err" >&2
  exit 1
fi

stop_net() { :; }
if [ -n "$net_root" ]; then
  python3 "$here/servers/net_servers.py" start --dir "$work/net" --node-root "$net_root" >/dev/null ||
    exit 1
  export LV_NET_PORTS_FILE=$work/net/ports.json
  stop_net() { python3 "$here/servers/net_servers.py" stop --dir "$work/net"; }
fi

"$@"
status=$?
stop_net
exit $status
