# The audio engine heard through OpenAL Soft's wave-file writer: each case
# plays into a recording of its own, which is then measured.
add_executable(audio_listen ${CMAKE_CURRENT_SOURCE_DIR}/audio/audio_listen.cpp)
target_link_libraries(audio_listen PRIVATE lumiverk_core)
add_test(NAME audio/listen COMMAND audio_listen ${CMAKE_CURRENT_BINARY_DIR}/work/audio/listen)
set_tests_properties(audio/listen PROPERTIES TIMEOUT 120)

# A script test that ends while music streams, run by the runner once on the
# wave-file writer and 40 times on the silent device: every run passes,
# exits with status 0 and has closed the device.
add_test(NAME audio/exit_while_streaming
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/audio/exit_while_streaming.sh $<TARGET_FILE:jsb_test_runner>
                 ${CMAKE_CURRENT_BINARY_DIR}/work/audio/exit_while_streaming ${CMAKE_CURRENT_SOURCE_DIR}/js 40)
set_tests_properties(audio/exit_while_streaming PROPERTIES TIMEOUT 300)

# Long sound calls and a stop: playMusic of a track of 13.5 hours whose
# header gives no length returns at once, and SIGTERM during a second one,
# or during an effect's decode of minutes of sound, ends the program within
# three seconds.
add_executable(make_steady_flac ${CMAKE_CURRENT_SOURCE_DIR}/audio/make_steady_flac.cpp)
if(TARGET lumiverk)
  lv_program_test(audio/stops SCREEN 640x480 COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/audio/run_stop_test.sh
                  ARGS $<TARGET_FILE:make_steady_flac>)
endif()
