# The glyph tests read the pixel tests' fixtures (bitmap font, character map).
if(TARGET unit_tests)
  target_compile_definitions(unit_tests PRIVATE LV_PIXEL_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/js/pixels/fixtures")
endif()

# The pixel tests of labels, particles, tile maps, progress timers, motion
# streaks and grids (pixels read back through the renderer's test natives),
# run under a virtual X server of its own.
lv_gl_js_test(js/pixels/gl_pixels ${CMAKE_CURRENT_SOURCE_DIR}/js/pixels/gl/pixels.js)
# Text in the font's advances, label outline and glow, skeletons and particle
# batches, drawn and read back the same way.
lv_gl_js_test(js/pixels/gl_drawing ${CMAKE_CURRENT_SOURCE_DIR}/js/pixels/gl/drawing.js)
# Glyph pages (large glyphs, thousands of characters, bounded memory, missing
# glyphs), the particle presets and embedded particle images, and labels of
# long texts (what shows drawn, no more; edits drawn as a label made with the
# text; glyphs far along a line drawn where they belong), drawn and read back
# the same way.
foreach(name glyph_pages particle_presets long_text long_text_edits far_glyphs)
  lv_gl_js_test(js/pixels/gl_${name} ${CMAKE_CURRENT_SOURCE_DIR}/js/pixels/gl/${name}.js TIMEOUT 300)
endforeach()
# Text typed into an edit box, a text field given a size and a label text
# field with dimensions, seen through the box: drawn and read back the same way.
lv_gl_js_test(js/pixels/gl_text_fields ${CMAKE_CURRENT_SOURCE_DIR}/js/pixels/gl/text_fields.js)
# What of their text fields show: sideways within a width given them, up and
# down the line being typed whole; all of it without a size.
lv_gl_js_test(js/pixels/gl_text_field_lines ${CMAKE_CURRENT_SOURCE_DIR}/js/pixels/gl/text_field_lines.js)
# A list view of wrapped text lines: each line drawn in rows of its own, and
# the last one at the bottom after a jump made right after it was added.
lv_gl_js_test(js/pixels/gl_wrapped_list ${CMAKE_CURRENT_SOURCE_DIR}/js/pixels/gl/wrapped_list.js)
# A HUD of a score text over a button in the frame loop: the score hops while
# its string grows and lands in its slot above the button.
lv_gl_js_test(js/pixels/gl_hud_hop ${CMAKE_CURRENT_SOURCE_DIR}/js/pixels/gl/hud_hop.js)
# Tile maps of every orientation, and tiles taken as sprites, drawn at whole
# and half points and at scales: each tile shows its own texels only.
lv_gl_js_test(js/pixels/gl_tile_seams ${CMAKE_CURRENT_SOURCE_DIR}/js/pixels/gl/tile_seams.js TIMEOUT 300)
# Rich text of pieces drawn as the one text (their spaces kept), and wrapped
# at a space: drawn and read back the same way.
lv_gl_js_test(js/pixels/gl_rich_text ${CMAKE_CURRENT_SOURCE_DIR}/js/pixels/gl/rich_text.js)
# Cards turned about X and Y (rotations, a 3D RotateBy, orbit cameras, a
# camera of the game's own seen through its mask) drawn in perspective as
# the turned card projects, and the flip transitions part way: drawn as a
# frame draws the running scene and read back the same way.
lv_gl_js_test(js/pixels/gl_turns_3d ${CMAKE_CURRENT_SOURCE_DIR}/js/pixels/gl/turns_3d.js)
lv_gl_js_test(js/pixels/gl_flip_transitions ${CMAKE_CURRENT_SOURCE_DIR}/js/pixels/gl/flip_transitions.js)
