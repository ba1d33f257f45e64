# The audio engine heard through OpenAL Soft's wave-file writer: each case
# plays into a recording of its own, which is then measured.
add_executable(audio_listen ${CMAKE_CURRENT_SOURCE_DIR}/audio/audio_listen.cpp)
target_link_libraries(audio_listen PRIVATE lumiverk_core)
add_test(NAME audio/listen COMMAND audio_listen ${CMAKE_CURRENT_BINARY_DIR}/work/audio/listen)
set_tests_properties(audio/listen PROPERTIES TIMEOUT 120)
