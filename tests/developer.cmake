# What a game developer meets first: a physics sprite's texture drawn (read
# back under a virtual X server), and the real program stopping games whose
# scripts or engine loops never return (signals, a time limit, a lost display).
target_sources(jsb_test_runner PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/runner/jsb_watchdog_probes.cpp)

lv_gl_js_test(js/developer/physics_sprite_pixels ${CMAKE_CURRENT_SOURCE_DIR}/js/developer/physics_sprite_pixels.js)

if(TARGET lumiverk)
  lv_program_test(app/hung TIMEOUT 180 COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/hung/run_hung_test.sh)
  # A stop holds through every native that calls script in a loop.
  lv_program_test(app/hung_natives TIMEOUT 240
                  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/hung/run_hung_natives_test.sh)
  # A stop holds through the engine's own loops: a repeat of two billion runs.
  lv_program_test(app/hung_actions TIMEOUT 240
                  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/hung/run_hung_actions_test.sh)
  # A frame interval that would never come round (1 / 0, NaN) is taken as 0:
  # frames, updates and keys go on. A long one (a billion seconds) is kept,
  # and keys, a close and the quit signals still come through at once.
  lv_program_test(app/hung_interval TIMEOUT 420
                  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/hung/run_hung_interval_test.sh)
  # One stop ends a teardown whose exit handlers never return, and a table
  # view's reload of 300 000 cells: the program ends soon after SIGTERM. The
  # exit handlers' time runs from when they start: a save of 3 000 keys
  # after a frame held up in a long decode, and slow handlers, all complete;
  # so they do after SIGHUP and after the terminal the game runs on closes.
  lv_program_test(app/hung_teardown TIMEOUT 540
                  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/hung/run_hung_teardown_test.sh)
endif()

# The committed API reference is what the registered bindings give now.
add_test(NAME docs/api_reference
         COMMAND bash -c "rm -rf \"$1\" && RUNNER=\"$2\" bash \"$3/scripts/api-reference.sh\" \"$1\" && diff -ru \"$3/docs/api\" \"$1\" >\"$1.diff\" || { head -40 \"$1.diff\"; echo 'docs/api is stale: run scripts/api-reference.sh and commit it'; exit 1; }"
                 api_reference ${CMAKE_CURRENT_BINARY_DIR}/work/docs/api $<TARGET_FILE:jsb_test_runner> ${CMAKE_SOURCE_DIR})
set_tests_properties(docs/api_reference PROPERTIES TIMEOUT 120)

if(TARGET lumiverk)
  # The sample game as a developer first sees it.
  lv_program_test(app/sample COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/sample/run_sample_test.sh)
endif()

# Every code block of the guide runs as written (tests/js/docs/guide_blocks.js),
# with the network test peers standing for its servers.
add_test(NAME docs/guide
         COMMAND ${CMAKE_COMMAND} -E env LV_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
                 LV_NET_PORTS_FILE=${CMAKE_BINARY_DIR}/net_servers/ports.json
                 $<TARGET_FILE:jsb_test_runner> --workdir ${CMAKE_CURRENT_BINARY_DIR}/work/docs/guide
                 --search-path ${CMAKE_CURRENT_SOURCE_DIR}/js ${CMAKE_CURRENT_SOURCE_DIR}/js/docs/guide_blocks.js)
set_tests_properties(docs/guide PROPERTIES TIMEOUT 120 FIXTURES_REQUIRED lv_net_servers)

if(TARGET lumiverk)
  # The guide's blocks in the real program, in a game made the README's way.
  lv_program_test(app/guide_game TIMEOUT 150 COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/guide/run_guide_game_test.sh
                  ARGS ${CMAKE_BINARY_DIR}/net_servers/ports.json)
  set_tests_properties(app/guide_game PROPERTIES FIXTURES_REQUIRED lv_net_servers)
endif()
