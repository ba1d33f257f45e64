# Test-only natives of the GL tests, compiled into the script test runner.
target_sources(jsb_test_runner PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/runner/jsb_gl_probes.cpp)
#
# The GL tests that need a context: each tests/js/gl/gl/*.js runs under a
# virtual X server (xvfb-run picks a free display number) and makes a hidden
# window's context current with __draw.makeGLContext().
file(GLOB LV_GL_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/js/gl/gl/*.js)
foreach(js ${LV_GL_TESTS})
  get_filename_component(name ${js} NAME_WE)
  add_test(NAME js/gl/${name}
           COMMAND xvfb-run -a -s "-screen 0 640x480x24"
                   ${CMAKE_COMMAND} -E env LV_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
                   $<TARGET_FILE:jsb_test_runner> --workdir ${CMAKE_CURRENT_BINARY_DIR}/work/js/gl/${name}
                   --search-path ${CMAKE_CURRENT_SOURCE_DIR}/js ${js})
  # One virtual X server starts at a time (xvfb-run -a can pick a busy number).
  set_tests_properties(js/gl/${name} PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb)
endforeach()
