#!/usr/bin/env bash
# Builds the script test runner and the reader fuzz with AddressSanitizer and
# runs under them the fuzz tests (every bound native called with random
# arguments and receivers, arguments that call back destructively included;
# file readers fed mutated files), the re-entry and re-entrancy tests, the
# exit-with-roots test, the exit-mid-exchange test, sockets ended in every
# phase of their life while they drop themselves (and, in the unit tests,
# sockets deleted while their connections end), sockets while the
# environment names a proxy that refuses, closes or is not there,
# requests, remote images and sockets over every kind of host name dropped
# at random during their lookups and redirects (network/http_lookup_mix),
# the network restarts
# (transfers, sockets, asset managers and remote images cut off by a VM
# reset: network/test_remote_image_restart among the *_restart) and the real
# program with text typed into its window (emoji included), looping
# one-frame tracks as music (the stream thread reads outside its lock, and
# tracks are let go while a piece is read), and restarted with its settings
# changed, requests made while it is torn down, input held across the
# restart, a retain leaked at exit and a restart asked for from main.js
# before its first frame (as the runner's launches and the program). The
# network ones
# bring up their loopback peers through their CTest fixture.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${ASAN_BUILD_DIR:-build-asan}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address -fno-omit-frame-pointer" \
  -DCMAKE_C_FLAGS="-fsanitize=address -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" >/dev/null
ninja -C "$BUILD" -j"${ASAN_JOBS:-$(nproc)}" jsb_test_runner readers_fuzz runtime_upload_fuzz lumiverk unit_tests
# The engine library is not instrumented; leaks at exit are its own business.
# The program tests start the game through stdbuf, whose preloaded library
# comes before the sanitizer's runtime: that order is harmless here.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:verify_asan_link_order=0
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" -R 'fuzz|reentry|reentrancy|roots_at_exit|exit_mid_exchange|network/socket_phases|network/socket_env_proxy|network/http_lookup_mix|WebSocketClient\.SocketsDeletedWhileTheirConnectionsEnd|network/test_.*_(reset|restart)$|app/typing|app/music|app/restart_(settings|teardown|input|leak|mainloop)|restart_hand_ons' --timeout 600
