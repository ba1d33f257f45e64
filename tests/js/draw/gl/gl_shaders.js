// Shader programs compiled and linked through GL (run under a virtual X
// server): locations from the linked program, compile and link logs.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/draw/shader_cases.js');
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
runShaderCases(true);
