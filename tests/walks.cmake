# Walks of the scene that script drawing interrupts: a render texture's or a
# grid's flush runs cc.GLNode draws that change the tree being visited. Each
# tests/js/walks/gl/*.js runs under a virtual X server of its own
# with a hidden window's context; their names (reentry,
# fuzz) put them in the AddressSanitizer stage.
file(GLOB LV_WALK_GL_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/js/walks/gl/*.js)
foreach(js ${LV_WALK_GL_TESTS})
  get_filename_component(name ${js} NAME_WE)
  lv_gl_js_test(js/walks/${name} ${js} TIMEOUT 300)
endforeach()
