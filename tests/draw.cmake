# Test-only natives of the drawing, shader and event engine objects, compiled
# into the script test runner; and the shader tests that need a GL context,
# run under a virtual X server (xvfb-run picks a free display number).
target_sources(jsb_test_runner PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/runner/jsb_draw_probes.cpp)
lv_gl_js_test(js/draw/gl_shaders ${CMAKE_CURRENT_SOURCE_DIR}/js/draw/gl/gl_shaders.js)
# Draw-node shapes drawn and read back: the look of every primitive, colours,
# small and large nodes, nodes changed between and during frames.
lv_gl_js_test(js/draw/gl_draw_node_pixels ${CMAKE_CURRENT_SOURCE_DIR}/js/draw/gl/draw_node_pixels.js TIMEOUT 300)

# The real program drawing 1 000 000 segments in an address space of 8 GiB.
if(TARGET lumiverk)
  lv_program_test(app/big_drawing SCREEN 640x480 TIMEOUT 300
                  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/drawing/run_big_drawing_test.sh)
endif()
