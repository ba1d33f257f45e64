# The development runtime: the upload server fuzzed natively (also under
# AddressSanitizer), and the real program in development mode driven by the
# development client (tests/runtime/devclient.py) under a virtual X server.
add_executable(runtime_upload_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/runtime/upload_fuzz_test.cpp)
target_link_libraries(runtime_upload_fuzz PRIVATE lumiverk_core GTest::gtest GTest::gtest_main)
add_test(NAME runtime/upload_fuzz COMMAND runtime_upload_fuzz WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(runtime/upload_fuzz PROPERTIES TIMEOUT 300)

if(TARGET lumiverk)
  foreach(mode upload console debugger hostile browser noports)
    lv_program_test(runtime/dev_${mode} TIMEOUT 180
                    COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/runtime/run_dev_runtime_test.py ARGS ${mode})
  endforeach()
endif()
