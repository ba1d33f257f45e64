# Application tests that run the real program: under a virtual X server with
# a 1920x1080 screen (xvfb-run picks a free display number).
if(TARGET lumiverk)
  add_test(NAME app/window
           COMMAND xvfb-run -a -s "-screen 0 1920x1080x24"
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/window/run_window_test.sh
                   $<TARGET_FILE:lumiverk> ${CMAKE_CURRENT_BINARY_DIR}/work/app/window)
  # Measures the frame rate: runs alone so other tests do not starve it.
  set_tests_properties(app/window PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)

  # What a game developer sees: script errors on standard error, the game
  # folder argument, --help, and each game's own writable directory.
  foreach(mode errors folders)
    add_test(NAME app/program_${mode}
             COMMAND xvfb-run -a -s "-screen 0 1280x800x24"
                     bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/program/run_program_test.sh
                     $<TARGET_FILE:lumiverk> ${CMAKE_CURRENT_BINARY_DIR}/work/app/program_${mode} ${mode})
    # One virtual X server starts at a time (xvfb-run -a can pick a busy number).
    set_tests_properties(app/program_${mode} PROPERTIES TIMEOUT 180 RESOURCE_LOCK xvfb)
  endforeach()

  # The sample game under clicks: the movers reverse, the top-left corner restarts.
  add_test(NAME app/touch
           COMMAND xvfb-run -a -s "-screen 0 1280x800x24"
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/touch/run_touch_test.sh
                   $<TARGET_FILE:lumiverk> ${CMAKE_CURRENT_BINARY_DIR}/work/app/touch)
  set_tests_properties(app/touch PROPERTIES TIMEOUT 120 RESOURCE_LOCK xvfb)

  # The sample game's window as drawn: a screenshot compared region by region
  # with what the game places there.
  add_test(NAME app/screenshot
           COMMAND xvfb-run -a -s "-screen 0 1280x800x24"
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/screenshot/run_screenshot_test.sh
                   $<TARGET_FILE:lumiverk> ${CMAKE_CURRENT_BINARY_DIR}/work/app/screenshot)
  set_tests_properties(app/screenshot PROPERTIES TIMEOUT 120 RESOURCE_LOCK xvfb)
endif()

# Typing into a game's window: text fields and edit boxes under xdotool.
if(TARGET lumiverk)
  add_test(NAME app/typing
           COMMAND xvfb-run -a -s "-screen 0 1280x800x24"
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/typing/run_typing_test.sh
                   $<TARGET_FILE:lumiverk> ${CMAKE_CURRENT_BINARY_DIR}/work/app/typing)
  set_tests_properties(app/typing PROPERTIES TIMEOUT 120 RESOURCE_LOCK xvfb)
endif()
