# Test-only natives of the drawing, shader and event engine objects, compiled
# into the script test runner; and the shader tests that need a GL context,
# run under a virtual X server of its own.
target_sources(jsb_test_runner PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/runner/jsb_draw_probes.cpp)
lv_gl_js_test(js/draw/gl_shaders ${CMAKE_CURRENT_SOURCE_DIR}/js/draw/gl/gl_shaders.js)
# Draw-node shapes drawn and read back: the look of every primitive, colours,
# small and large nodes, nodes changed between and during frames.
lv_gl_js_test(js/draw/gl_draw_node_pixels ${CMAKE_CURRENT_SOURCE_DIR}/js/draw/gl/draw_node_pixels.js TIMEOUT 300)

# The real program drawing 1 000 000 segments in an address space of 8 GiB.
if(TARGET lumiverk)
  lv_program_test(app/big_drawing SCREEN 640x480 TIMEOUT 300
                  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/drawing/run_big_drawing_test.sh)
  # The real program drawing as game code does: two meshes of a GLNode, a draw
  # node under the game's program, a render texture drawing its children.
  lv_program_test(app/game_drawing
                  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/drawing/run_game_drawing_test.sh)
endif()

# A draw node whose allocations fail one at a time, in a binary of its own
# (its operator new fails on request).
add_executable(draw_memory_tests ${CMAKE_CURRENT_SOURCE_DIR}/memory/draw_node_memory_test.cpp)
target_link_libraries(draw_memory_tests PRIVATE lumiverk_core GTest::gtest GTest::gtest_main)
add_test(NAME draw/node_out_of_memory COMMAND draw_memory_tests)
set_tests_properties(draw/node_out_of_memory PROPERTIES TIMEOUT 540)
# Draw-node shapes under programs the game gives the node.
lv_gl_js_test(js/draw/gl_draw_node_game_program ${CMAKE_CURRENT_SOURCE_DIR}/js/draw/gl/draw_node_game_program.js
              TIMEOUT 300)
