# Application tests that run the real program: under a virtual X server with
# a 1920x1080 screen (xvfb-run picks a free display number).
if(TARGET lumiverk)
  add_test(NAME app/window
           COMMAND xvfb-run -a -s "-screen 0 1920x1080x24"
                   bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/window/run_window_test.sh
                   $<TARGET_FILE:lumiverk> ${CMAKE_CURRENT_BINARY_DIR}/work/app/window)
  # Measures the frame rate: runs alone so other tests do not starve it.
  set_tests_properties(app/window PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
endif()
