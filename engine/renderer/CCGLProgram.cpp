#include "renderer/CCGLProgram.h"
#include "base/lv_core_shells.h"

cocos2d::GLProgram::~GLProgram() {
}

namespace cocos2d {

const char* GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";

bool GLProgram::initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray) {
    if (!vShaderByteArray || !fShaderByteArray) return false;
    _vertexSource = vShaderByteArray;
    _fragmentSource = fShaderByteArray;
    return true;
}

Uniform* GLProgram::getUniform(const std::string& name) {
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? nullptr : &it->second;
}

VertexAttrib* GLProgram::getVertexAttrib(const std::string& name) {
    auto it = _vertexAttribs.find(name);
    return it == _vertexAttribs.end() ? nullptr : &it->second;
}
} // namespace cocos2d

