# Walks of the scene that script drawing interrupts: a render texture's or a
# grid's flush runs cc.GLNode draws that change the tree being visited. Each
# tests/js/walks/gl/*.js runs under a virtual X server (xvfb-run picks a free
# display number) with a hidden window's context; their names (reentry,
# fuzz) put them in the AddressSanitizer stage.
file(GLOB LV_WALK_GL_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/js/walks/gl/*.js)
foreach(js ${LV_WALK_GL_TESTS})
  get_filename_component(name ${js} NAME_WE)
  add_test(NAME js/walks/${name}
           COMMAND xvfb-run -a -s "-screen 0 640x480x24"
                   ${CMAKE_COMMAND} -E env LV_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
                   $<TARGET_FILE:jsb_test_runner> --workdir ${CMAKE_CURRENT_BINARY_DIR}/work/js/walks/${name}
                   --search-path ${CMAKE_CURRENT_SOURCE_DIR}/js ${js})
  set_tests_properties(js/walks/${name} PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb)
endforeach()
