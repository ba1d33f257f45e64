# Test-only natives of the action tests (grid vertices and tiles, sprite
# frames, animations built from frames), compiled into the script test runner.
target_sources(jsb_test_runner PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/runner/jsb_action_probes.cpp)
