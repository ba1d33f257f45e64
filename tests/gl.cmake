# Test-only natives of the GL tests, compiled into the script test runner.
target_sources(jsb_test_runner PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/runner/jsb_gl_probes.cpp)
#
# The GL tests that need a context: each tests/js/gl/gl/*.js runs under a
# virtual X server of its own and makes a hidden
# window's context current with __draw.makeGLContext().
file(GLOB LV_GL_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/js/gl/gl/*.js)
foreach(js ${LV_GL_TESTS})
  get_filename_component(name ${js} NAME_WE)
  lv_gl_js_test(js/gl/${name} ${js} TIMEOUT 300)
endforeach()
