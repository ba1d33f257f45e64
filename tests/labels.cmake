# Test-only natives of the labels, layers and menus (label effects, gradient
# corner colours, menu touch state), compiled into the script test runner.
target_sources(jsb_test_runner PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/runner/jsb_labels_probes.cpp)

# A game that makes 200 labels of each kind in its entry script, in the real
# program: every row drawn from the glyph pages its labels share.
if(TARGET lumiverk)
  lv_program_test(app/labels SCREEN 640x480 COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/js/app/labels/run_labels_test.sh)
endif()
