# Network tests: the peers they talk to and where the node packages go.
#
# - The node packages ("ws", "socket.io", versions pinned by
#   tests/servers/package-lock.json) are installed once into
#   <build>/node_servers by tests/servers/ensure_node_modules.sh.
# - The script tests of js/network/ share one group of peers (HTTP, WebSocket
#   echo, socket.io) started on free loopback ports by a fixture; they find the
#   ports in the file named by LV_NET_PORTS_FILE.
# - The unit tests start the peers they need themselves (child processes that
#   end with the test process).
set(LV_NODE_ROOT ${CMAKE_BINARY_DIR}/node_servers)
set(LV_NET_SERVERS_DIR ${CMAKE_BINARY_DIR}/net_servers)
set(LV_SERVERS_SRC ${CMAKE_CURRENT_SOURCE_DIR}/servers)

if(TARGET unit_tests)
  target_compile_definitions(unit_tests PRIVATE
    LV_TEST_SERVERS_DIR="${LV_SERVERS_SRC}" LV_NODE_ROOT="${LV_NODE_ROOT}")
endif()

add_test(NAME net_node_modules
         COMMAND sh ${LV_SERVERS_SRC}/ensure_node_modules.sh ${LV_NODE_ROOT})
set_tests_properties(net_node_modules PROPERTIES FIXTURES_SETUP lv_node_modules TIMEOUT 600)

add_test(NAME net_servers_start
         COMMAND python3 ${LV_SERVERS_SRC}/net_servers.py start --dir ${LV_NET_SERVERS_DIR}
                 --node-root ${LV_NODE_ROOT})
set_tests_properties(net_servers_start PROPERTIES
  FIXTURES_SETUP lv_net_servers FIXTURES_REQUIRED lv_node_modules TIMEOUT 120)

add_test(NAME net_servers_stop
         COMMAND python3 ${LV_SERVERS_SRC}/net_servers.py stop --dir ${LV_NET_SERVERS_DIR})
set_tests_properties(net_servers_stop PROPERTIES FIXTURES_CLEANUP lv_net_servers TIMEOUT 60)

file(GLOB LV_NET_JS_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/js/network/test_*.js)
foreach(js ${LV_NET_JS_TESTS})
  file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${js})
  string(REGEX REPLACE "\\.js$" "" name ${rel})
  if(TEST ${name})
    # The TLS peers' CA is trusted in place of the system's (no test reaches
    # beyond loopback).
    set_tests_properties(${name} PROPERTIES
      FIXTURES_REQUIRED lv_net_servers
      ENVIRONMENT "LV_NET_PORTS_FILE=${LV_NET_SERVERS_DIR}/ports.json;SSL_CERT_FILE=${LV_SERVERS_SRC}/tls/ca.crt")
  endif()
endforeach()

# A test driven by js/network/NAME.sh, called with the runner, a scratch
# directory and the script folder, then ARGN.
function(lv_network_sh_test name)
  add_test(NAME js/network/${name}
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/js/network/${name}.sh
                   $<TARGET_FILE:jsb_test_runner> ${CMAKE_CURRENT_BINARY_DIR}/work/js/network/${name}
                   ${CMAKE_CURRENT_SOURCE_DIR}/js ${ARGN})
endfunction()

# TEST talks to the loopback peers (their ports file, their CA trusted), with
# no sound device, and may take TIMEOUT seconds.
function(lv_uses_net_servers test timeout)
  set_tests_properties(${test} PROPERTIES
    TIMEOUT ${timeout} FIXTURES_REQUIRED lv_net_servers
    ENVIRONMENT "LV_NET_PORTS_FILE=${LV_NET_SERVERS_DIR}/ports.json;SSL_CERT_FILE=${LV_SERVERS_SRC}/tls/ca.crt;ALSOFT_DRIVERS=none")
endfunction()

# Two runs of the runner on one fresh scratch directory: js/network/FIRST.js,
# then js/network/SECOND.js reading what the first left.
function(lv_network_two_runs name first second)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/work/js/network/${name})
  set(js ${CMAKE_CURRENT_SOURCE_DIR}/js)
  add_test(NAME js/network/${name}
           COMMAND sh -c "rm -rf '${work}' && \"$0\" --workdir '${work}' --search-path '${js}' '${js}/network/${first}.js' && \"$0\" --workdir '${work}' --reuse-workdir --search-path '${js}' '${js}/network/${second}.js'"
                   $<TARGET_FILE:jsb_test_runner>)
endfunction()

# sys.localStorage keeps its values for a new process: two runs of the runner
# on the same scratch directory, the second reading what the first wrote.
if(TARGET jsb_test_runner)
  lv_network_two_runs(storage_new_process storage_write storage_read)
  set_tests_properties(js/network/storage_new_process PROPERTIES TIMEOUT 120)
endif()

# Two processes write and read one store at once, thousands of keys each.
if(TARGET jsb_test_runner)
  lv_network_sh_test(storage_contention)
  set_tests_properties(js/network/storage_contention PROPERTIES TIMEOUT 240)

  # A store file that cannot be opened: a directory in its place.
  # A store deleted while the game runs: the writes after it are read by the
  # next start.
  lv_network_two_runs(storage_deleted storage_deleted_write storage_deleted_read)
  set_tests_properties(js/network/storage_deleted PROPERTIES TIMEOUT 120)

  lv_network_sh_test(storage_legacy)
  set_tests_properties(js/network/storage_legacy PROPERTIES TIMEOUT 120)

  set(LV_UNOPENABLE_WORK ${CMAKE_CURRENT_BINARY_DIR}/work/js/network/storage_unopenable)
  add_test(NAME js/network/storage_unopenable
           COMMAND sh -c "rm -rf '${LV_UNOPENABLE_WORK}' && mkdir -p '${LV_UNOPENABLE_WORK}/writable/jsb.sqlite' && \"$0\" --workdir '${LV_UNOPENABLE_WORK}' --reuse-workdir --search-path '${CMAKE_CURRENT_SOURCE_DIR}/js' '${CMAKE_CURRENT_SOURCE_DIR}/js/network/storage_unopenable.js'"
                   $<TARGET_FILE:jsb_test_runner>)
  set_tests_properties(js/network/storage_unopenable PROPERTIES TIMEOUT 120)

  # A store that cannot be written still reads.
  lv_network_sh_test(storage_readonly)
  set_tests_properties(js/network/storage_readonly PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
endif()

# The process ends with sockets mid-handshake and mid-exchange, many times
# over (an exit racing the network threads crashed now and then).
if(TARGET jsb_test_runner)
  lv_network_sh_test(exit_mid_exchange 25)
  lv_uses_net_servers(js/network/exit_mid_exchange 300)
endif()

# An update killed mid-download (SIGKILL), then a normal start: the part file
# the killed run left is removed when the update runs again.
if(TARGET jsb_test_runner)
  lv_network_sh_test(assets_killed)
  lv_uses_net_servers(js/network/assets_killed 120)
endif()

# WebSockets while http_proxy, https_proxy and all_proxy name a proxy that
# refuses CONNECT, closes at once or is not there: they reach their server
# (also run under AddressSanitizer).
if(TARGET jsb_test_runner)
  lv_network_sh_test(socket_env_proxy)
  lv_uses_net_servers(js/network/socket_env_proxy 120)
endif()

# Hundreds of requests to a stalled server and of open sockets, and two
# thousand requests in flight at once, under an address-space limit as tight
# as a game's (the network serves them all on a few threads).
if(TARGET jsb_test_runner)
  lv_network_sh_test(many_transfers)
  lv_uses_net_servers(js/network/many_transfers 300)
endif()

# A script test js/network/NAME.js run in a network of its own whose host
# names are looked up at the tests' own name server, with the test peers
# started inside it (tests/with_name_server.sh; skipped where unshare is
# refused).
function(lv_name_server_test name)
  cmake_parse_arguments(T "HOSTS_WITHOUT_LOCALHOST" "RESOLVER_OPTIONS;TIMEOUT;DESCRIPTORS" "ENVIRONMENT" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 240)
  endif()
  set(options)
  if(T_RESOLVER_OPTIONS)
    set(options --resolver-options ${T_RESOLVER_OPTIONS})
  endif()
  if(T_HOSTS_WITHOUT_LOCALHOST)
    list(APPEND options --hosts-without-localhost)
  endif()
  # With DESCRIPTORS, the runner runs under that limit of open files.
  set(limit)
  if(T_DESCRIPTORS)
    set(limit sh -c "ulimit -n ${T_DESCRIPTORS} && exec \"$@\"" sh)
  endif()
  set(work ${CMAKE_CURRENT_BINARY_DIR}/work/js/network/${name})
  add_test(NAME js/network/${name}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/with_name_server.sh --net-servers ${LV_NODE_ROOT} ${options} ${work}
                   ${limit} $<TARGET_FILE:jsb_test_runner> --workdir ${work}/run --max-frames 1000000
                   --search-path ${CMAKE_CURRENT_SOURCE_DIR}/js ${CMAKE_CURRENT_SOURCE_DIR}/js/network/${name}.js)
  set(environment SSL_CERT_FILE=${LV_SERVERS_SRC}/tls/ca.crt ALSOFT_DRIVERS=none ${T_ENVIRONMENT})
  set_tests_properties(js/network/${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT} SKIP_RETURN_CODE 77 FIXTURES_REQUIRED lv_node_modules
    ENVIRONMENT "${environment}")
endfunction()

if(TARGET jsb_test_runner)
  # Slow and dead names hold only their own sockets, and the lookups of
  # closed sockets are dropped.
  lv_name_server_test(slow_names)
  # HTTP names are looked up on the sockets' lookups thread: what a failed
  # lookup says, names of the name server and /etc/hosts, redirects, TLS
  # names, and requests dropped in their lookups (the resolver waits 2 s an
  # attempt, so a lookup that went on would ask again soon).
  lv_name_server_test(http_lookups RESOLVER_OPTIONS "timeout:2 attempts:2")
  # Random mixes of requests, remote images and sockets over every kind of
  # name, dropped at random: each ends as its kind says, and nothing is left.
  lv_name_server_test(http_lookup_mix RESOLVER_OPTIONS "timeout:2 attempts:2" TIMEOUT 300)
  # Sockets ended in every phase, many at once, dropping themselves in their
  # onclose (also run under AddressSanitizer).
  lv_name_server_test(socket_phases)
  # localhost and the names under it are loopback, asked of no name server,
  # on a machine whose hosts file does not name localhost.
  lv_name_server_test(localhost_names HOSTS_WITHOUT_LOCALHOST)
  # Thousands of lookups in flight share a few channels and descriptors
  # (under a limit of 256 open files), a name answered over TCP or never
  # answered there holds no other, and the queries of dropped lookups end
  # with the last lookup of their channel (the resolver asks again after 2 s).
  lv_name_server_test(lookups_in_flight RESOLVER_OPTIONS "timeout:2 attempts:2" DESCRIPTORS 256)
  # International host names over http and https, in redirects and images,
  # in the C locale a game started by a launcher or a service has.
  lv_name_server_test(http_idn ENVIRONMENT LANG=C LC_ALL=C)
endif()

# WebSockets made while the process has no descriptor left fail and say why;
# once descriptors are back, the next socket opens.
if(TARGET jsb_test_runner)
  set(LV_SPENT_WORK ${CMAKE_CURRENT_BINARY_DIR}/work/js/network/spent_descriptors)
  add_test(NAME js/network/spent_descriptors
           COMMAND sh -c "ulimit -n 128 && exec \"$0\" --workdir '${LV_SPENT_WORK}' --search-path '${CMAKE_CURRENT_SOURCE_DIR}/js' '${CMAKE_CURRENT_SOURCE_DIR}/js/network/spent_descriptors.js'"
                   $<TARGET_FILE:jsb_test_runner>)
  set_tests_properties(js/network/spent_descriptors PROPERTIES
    TIMEOUT 120 FIXTURES_REQUIRED lv_net_servers
    ENVIRONMENT "LV_NET_PORTS_FILE=${LV_NET_SERVERS_DIR}/ports.json;ALSOFT_DRIVERS=none")
endif()

# The tests' name server ends with its run (skipped where the machine allows
# no network of a test's own).
add_test(NAME servers/name_server_ends
         COMMAND bash ${LV_SERVERS_SRC}/check_name_server_ends.sh ${CMAKE_CURRENT_BINARY_DIR}/work/servers/name_server_ends)
set_tests_properties(servers/name_server_ends PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)

# Requests dropped while their names are looked up at a name server that
# never answers (abort, a new open, their own time-out, a restart) hold no
# other exchange, in a network of the test's own (skipped where the machine
# allows none).
if(TARGET jsb_test_runner)
  # The resolver waits 20 s for each of two attempts, so a healthy exchange
  # that ends before the dropped name's second attempt did not wait for it.
  lv_name_server_test(lookup_cancel RESOLVER_OPTIONS "timeout:20 attempts:2" TIMEOUT 300)
endif()
