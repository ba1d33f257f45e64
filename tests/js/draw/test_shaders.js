// Shader programs, the shader cache and program states without a GL context:
// sources, bound attributes and uniform values kept, linking refused.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/draw/shader_cases.js');
assertEq(__draw.hasGLContext(), false);
runShaderCases(false);
