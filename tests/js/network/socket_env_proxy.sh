#!/bin/sh
# WebSockets while the environment names a proxy for every scheme
# (socket_env_proxy.js), one runner for each proxy: the HTTP peer, which
# refuses CONNECT ("501 Unsupported method ('CONNECT')"), a peer that closes
# every connection at once, and a port nobody listens on. The runner must end
# normally each time.
# Usage: socket_env_proxy.sh RUNNER WORKDIR JS_DIR (LV_NET_PORTS_FILE set)
set -u
runner="$1"; work="$2"; js="$3"
ports=$(python3 -c 'import json, sys; p = json.load(open(sys.argv[1])); print(p["http"], p["closing"], p["refused"])' \
        "$LV_NET_PORTS_FILE") || { echo "the test peers' ports cannot be read"; exit 1; }
set -- $ports
unset no_proxy NO_PROXY
for proxy in "refusing $1" "closing $2" "absent $3"; do
  set -- $proxy
  url="http://127.0.0.1:$2"
  echo "proxy $1: $url"
  http_proxy=$url https_proxy=$url all_proxy=$url HTTP_PROXY=$url HTTPS_PROXY=$url ALL_PROXY=$url \
    "$runner" --workdir "$work/$1" --search-path "$js" "$js/network/socket_env_proxy.js"
  status=$?
  if [ "$status" -ne 0 ]; then
    echo "with the $1 proxy the runner ended with status $status"
    exit 1
  fi
done
