# Test-only natives of the core hand-written bindings (menu activation, touch,
# key and mouse injection through the director's event dispatcher, table
# counts), compiled into the script test runner.
target_sources(jsb_test_runner PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/runner/jsb_core4_probes.cpp)
