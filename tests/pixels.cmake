# The glyph tests read the pixel tests' fixtures (bitmap font, character map).
if(TARGET unit_tests)
  target_compile_definitions(unit_tests PRIVATE LV_PIXEL_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/js/pixels/fixtures")
endif()

# The pixel tests of labels, particles, tile maps, progress timers, motion
# streaks and grids (pixels read back through the renderer's test natives),
# run under a virtual X server (xvfb-run picks a free display number).
add_test(NAME js/pixels/gl_pixels
         COMMAND xvfb-run -a -s "-screen 0 640x480x24"
                 ${CMAKE_COMMAND} -E env LV_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
                 $<TARGET_FILE:jsb_test_runner> --workdir ${CMAKE_CURRENT_BINARY_DIR}/work/js/pixels/gl_pixels
                 --search-path ${CMAKE_CURRENT_SOURCE_DIR}/js ${CMAKE_CURRENT_SOURCE_DIR}/js/pixels/gl/pixels.js)
set_tests_properties(js/pixels/gl_pixels PROPERTIES TIMEOUT 120 RESOURCE_LOCK xvfb)
# Text in the font's advances, label outline and glow, skeletons and particle
# batches, drawn and read back the same way.
add_test(NAME js/pixels/gl_drawing
         COMMAND xvfb-run -a -s "-screen 0 640x480x24"
                 ${CMAKE_COMMAND} -E env LV_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
                 $<TARGET_FILE:jsb_test_runner> --workdir ${CMAKE_CURRENT_BINARY_DIR}/work/js/pixels/gl_drawing
                 --search-path ${CMAKE_CURRENT_SOURCE_DIR}/js ${CMAKE_CURRENT_SOURCE_DIR}/js/pixels/gl/drawing.js)
set_tests_properties(js/pixels/gl_drawing PROPERTIES TIMEOUT 120 RESOURCE_LOCK xvfb)
# Glyph pages (large glyphs, thousands of characters, bounded memory, missing
# glyphs) and the particle presets and embedded particle images, drawn and
# read back the same way.
foreach(name glyph_pages particle_presets)
  add_test(NAME js/pixels/gl_${name}
           COMMAND xvfb-run -a -s "-screen 0 640x480x24"
                   ${CMAKE_COMMAND} -E env LV_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
                   $<TARGET_FILE:jsb_test_runner> --workdir ${CMAKE_CURRENT_BINARY_DIR}/work/js/pixels/gl_${name}
                   --search-path ${CMAKE_CURRENT_SOURCE_DIR}/js ${CMAKE_CURRENT_SOURCE_DIR}/js/pixels/gl/${name}.js)
  set_tests_properties(js/pixels/gl_${name} PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb)
endforeach()
