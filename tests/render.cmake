# The renderer's tests: the test-only natives that read a render texture's
# pixels, and the scenes drawn into render textures, which need a GL context
# and so run under a virtual X server of its own.
target_sources(jsb_test_runner PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/runner/jsb_render_probes.cpp)
foreach(name render_pixels ui_pixels armature_pixels autodraw_pixels scroll_view_pixels saves)
  lv_gl_js_test(js/render/gl_${name} ${CMAKE_CURRENT_SOURCE_DIR}/js/render/gl/${name}.js)
endforeach()

# Screenshots asked for just before the process ends are on disk after it.
add_test(NAME js/render/save_on_exit
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/js/render/save_on_exit.sh $<TARGET_FILE:jsb_test_runner>
                 ${CMAKE_CURRENT_BINARY_DIR}/work/js/render/save_on_exit ${CMAKE_CURRENT_SOURCE_DIR}/js)
set_tests_properties(js/render/save_on_exit PROPERTIES TIMEOUT 60)
