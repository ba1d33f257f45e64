# The glyph tests read the pixel tests' fixtures (bitmap font, character map).
if(TARGET unit_tests)
  target_compile_definitions(unit_tests PRIVATE LV_PIXEL_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/js/pixels/fixtures")
endif()
