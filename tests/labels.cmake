# Test-only natives of the labels, layers and menus (label effects, gradient
# corner colours, menu touch state), compiled into the script test runner.
target_sources(jsb_test_runner PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/runner/jsb_labels_probes.cpp)
