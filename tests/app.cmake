# Application tests that run the real program under a virtual X server.
if(TARGET lumiverk)
  set(app ${CMAKE_CURRENT_SOURCE_DIR}/js/app)
  lv_program_test(app/window SCREEN 1920x1080 COMMAND bash ${app}/window/run_window_test.sh)
  # Measures the frame rate: runs alone so other tests do not starve it.
  set_tests_properties(app/window PROPERTIES RUN_SERIAL TRUE)

  # What a game developer sees: script errors on standard error, the game
  # folder argument, --help, and each game's own writable directory.
  foreach(mode errors folders)
    lv_program_test(app/program_${mode} TIMEOUT 180 COMMAND bash ${app}/program/run_program_test.sh ARGS ${mode})
  endforeach()

  # The sample game under clicks: the movers reverse, the top-left corner restarts.
  lv_program_test(app/touch COMMAND bash ${app}/touch/run_touch_test.sh)

  # Clicks reach the scene point drawn under them whatever the window's size,
  # the design resolution policy, the frame size and zoom the game sets, and
  # after a restart.
  lv_program_test(app/resize TIMEOUT 240 COMMAND bash ${app}/resize/run_resize_test.sh)

  # The sample game's window as drawn: a screenshot compared region by region
  # with what the game places there.
  lv_program_test(app/screenshot COMMAND bash ${app}/screenshot/run_screenshot_test.sh)

  # A game that restarts itself three times draws the same picture at every
  # launch, screenshots compared pixel for pixel.
  lv_program_test(app/restart_draw SCREEN 640x480 COMMAND bash ${app}/restart/run_restart_draw_test.sh)

  # A restart gives the next game what a first start gives: every setting
  # of the old game undone, its requests made while it is torn down
  # dropped, no release or repeat of a press it never saw, a restart asked
  # for before a frame the script runs itself, and a clean exit after a
  # retain it leaked.
  foreach(mode settings teardown input typing mainloop leak)
    lv_program_test(app/restart_${mode} SCREEN 640x480 TIMEOUT 180
                    COMMAND bash ${app}/restart_fresh/run_restart_fresh_test.sh ARGS ${mode})
  endforeach()

  # Typing into a game's window: text fields and edit boxes under xdotool.
  lv_program_test(app/typing COMMAND bash ${app}/typing/run_typing_test.sh)

  # A paste from a clipboard owner that never answers gives up, and a stop
  # or a closed window ends a paste still waiting.
  lv_program_test(app/paste_silent COMMAND bash ${app}/typing/run_paste_silent_test.sh)

  # Clipboard owners that pace themselves by the game's frames: one that
  # stalls halfway, big ones: the game turns its frames and takes keys all
  # along, the stalled paste is given up, the big text arrives whole, and
  # SIGTERM or a restart drops a paste under way.
  lv_program_test(app/paste_owners TIMEOUT 300 COMMAND bash ${app}/typing/run_paste_owners_test.sh)

  # The key codes the keyboard listener gets, one family for every key.
  lv_program_test(app/keys TIMEOUT 300 COMMAND bash ${app}/keys/run_keys_test.sh)

  # Tracks of one frame looped as music: the calls a game makes from its
  # frames return at once, and the loop is heard.
  lv_program_test(app/music SCREEN 640x480 COMMAND bash ${app}/music/run_music_test.sh)

  # The closing line names what ended the run: the window closed (or
  # destroyed by another client), SIGTERM, SIGINT or director.end().
  lv_program_test(app/stop COMMAND bash ${app}/stop/run_stop_test.sh)

  # SIGTERM while the game's requests wait on a name server that never
  # answers: the program ends while the lookups run (in a network of the
  # test's own; skipped where the machine allows none).
  add_test(NAME app/exit_lookups
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/with_name_server.sh --resolver-options "timeout:20 attempts:2"
                   ${CMAKE_CURRENT_BINARY_DIR}/work/app/exit_lookups_net
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/under_xvfb.sh 640x480
                   bash ${app}/lookups/run_exit_lookups_test.sh
                   $<TARGET_FILE:lumiverk> ${CMAKE_CURRENT_BINARY_DIR}/work/app/exit_lookups)
  set_tests_properties(app/exit_lookups PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
endif()

# 500 requests a second to names that never answer, each aborted after
# 0.5 s, under an address space of 8 GiB and 1024 descriptors, for 20 s:
# at most 100 threads, every healthy request beside them answered, and
# status 0 on SIGTERM (in a network of the test's own, with the test peers;
# skipped where unshare is refused).
if(TARGET lumiverk)
  add_test(NAME app/dropped_lookups
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/with_name_server.sh --net-servers ${CMAKE_BINARY_DIR}/node_servers
                   ${CMAKE_CURRENT_BINARY_DIR}/work/app/dropped_lookups_net
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/under_xvfb.sh 640x480
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/lookups/run_dropped_lookups_test.sh
                   $<TARGET_FILE:lumiverk> ${CMAKE_CURRENT_BINARY_DIR}/work/app/dropped_lookups)
  set_tests_properties(app/dropped_lookups PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77
    FIXTURES_REQUIRED lv_node_modules ENVIRONMENT "ALSOFT_DRIVERS=none")
endif()

# A restart and SIGTERM while WebSocket host names are looked up at a name
# server that never answers (tests/with_name_server.sh; skipped where unshare
# is refused): neither waits for the lookups.
if(TARGET lumiverk)
  add_test(NAME app/stop_lookups
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/with_name_server.sh ${CMAKE_CURRENT_BINARY_DIR}/work/app/stop_lookups_net
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/under_xvfb.sh 640x480
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/stop/run_stop_lookups_test.sh
                   $<TARGET_FILE:lumiverk> ${CMAKE_CURRENT_BINARY_DIR}/work/app/stop_lookups)
  set_tests_properties(app/stop_lookups PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 ENVIRONMENT "ALSOFT_DRIVERS=none")
endif()
