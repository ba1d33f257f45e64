# What every transition draws mid-way and at its end, and grid actions'
# pictures, read back by pixels under a virtual X server of its own.
lv_gl_js_test(js/transitions/gl_transition_pixels ${CMAKE_CURRENT_SOURCE_DIR}/js/transitions/gl/transition_pixels.js)
