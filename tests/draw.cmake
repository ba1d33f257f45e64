# Test-only natives of the drawing, shader and event engine objects, compiled
# into the script test runner; and the shader tests that need a GL context,
# run under a virtual X server (xvfb-run picks a free display number).
target_sources(jsb_test_runner PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/runner/jsb_draw_probes.cpp)
add_test(NAME js/draw/gl_shaders
         COMMAND xvfb-run -a -s "-screen 0 640x480x24"
                 ${CMAKE_COMMAND} -E env LV_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
                 $<TARGET_FILE:jsb_test_runner> --workdir ${CMAKE_CURRENT_BINARY_DIR}/work/js/draw/gl_shaders
                 --search-path ${CMAKE_CURRENT_SOURCE_DIR}/js ${CMAKE_CURRENT_SOURCE_DIR}/js/draw/gl/gl_shaders.js)
set_tests_properties(js/draw/gl_shaders PROPERTIES TIMEOUT 120)
