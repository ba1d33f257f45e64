# The renderer's tests: the test-only natives that read a render texture's
# pixels, and the scenes drawn into render textures, which need a GL context
# and so run under a virtual X server (xvfb-run picks a free display number).
target_sources(jsb_test_runner PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/runner/jsb_render_probes.cpp)
foreach(name render_pixels ui_pixels armature_pixels)
  add_test(NAME js/render/gl_${name}
           COMMAND xvfb-run -a -s "-screen 0 640x480x24"
                   ${CMAKE_COMMAND} -E env LV_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
                   $<TARGET_FILE:jsb_test_runner> --workdir ${CMAKE_CURRENT_BINARY_DIR}/work/js/render/gl_${name}
                   --search-path ${CMAKE_CURRENT_SOURCE_DIR}/js ${CMAKE_CURRENT_SOURCE_DIR}/js/render/gl/${name}.js)
  set_tests_properties(js/render/gl_${name} PROPERTIES TIMEOUT 120 RESOURCE_LOCK xvfb)
endforeach()
