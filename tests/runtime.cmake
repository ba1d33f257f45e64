# The development runtime: the upload server fuzzed natively (also under
# AddressSanitizer), and the real program in development mode driven by the
# development client (tests/runtime/devclient.py) under a virtual X server.
add_executable(runtime_upload_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/runtime/upload_fuzz_test.cpp)
target_link_libraries(runtime_upload_fuzz PRIVATE lumiverk_core GTest::gtest GTest::gtest_main)
add_test(NAME runtime/upload_fuzz COMMAND runtime_upload_fuzz WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(runtime/upload_fuzz PROPERTIES TIMEOUT 300)

if(TARGET lumiverk)
  foreach(mode upload console debugger hostile browser noports)
    add_test(NAME runtime/dev_${mode}
             COMMAND xvfb-run -a -s "-screen 0 1280x800x24"
                     python3 ${CMAKE_CURRENT_SOURCE_DIR}/runtime/run_dev_runtime_test.py
                     $<TARGET_FILE:lumiverk> ${CMAKE_CURRENT_BINARY_DIR}/work/runtime/dev_${mode} ${mode})
    set_tests_properties(runtime/dev_${mode} PROPERTIES TIMEOUT 180 RESOURCE_LOCK xvfb)
  endforeach()
endif()
