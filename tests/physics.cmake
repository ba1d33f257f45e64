# Test-only natives of the physics bindings (registry counts), compiled into
# the script test runner; and a start of the runner on a script that uses no
# physics, whose output must not carry the physics library's banner.
target_sources(jsb_test_runner PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/runner/jsb_physics_probes.cpp)

add_test(NAME physics/no_banner_without_a_space
         COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:jsb_test_runner>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/work/physics/no_banner
                 -DSCRIPTS=${CMAKE_CURRENT_SOURCE_DIR}/physics
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/physics/no_banner.cmake)
set_tests_properties(physics/no_banner_without_a_space PROPERTIES TIMEOUT 120)

# The physics debug node as drawn and read back under a virtual X server: the
# shapes where their bodies are, the draw node's rules, spaces changed, freed
# or emptied in the middle of a frame, and a restart.
lv_gl_js_test(js/physics/gl_debug_node_pixels ${CMAKE_CURRENT_SOURCE_DIR}/js/physics/gl/debug_node_pixels.js)
# The physics sprite's and debug node's natives fuzzed, destructively too, in
# frames that are drawn.
lv_gl_js_test(js/physics/gl_nodes_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/js/physics/gl/nodes_fuzz.js TIMEOUT 300)

if(TARGET lumiverk)
  # The real program showing a falling space with a debug node: screenshots
  # of its window at two moments.
  lv_program_test(app/physics_debug SCREEN 640x480
                  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/physics_debug/run_physics_debug_test.sh)
endif()
