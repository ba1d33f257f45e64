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
