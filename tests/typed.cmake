# Test-only natives that watch the JIT's typed calls of bound natives,
# compiled into the script test runner.
target_sources(jsb_test_runner PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/runner/jsb_typed_call_probes.cpp)
