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


#include "platform/CCFileUtils.h"

namespace cocos2d {

bool GLProgram::initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename) {
    FileUtils* fu = FileUtils::getInstance();
    std::string v = fu->getStringFromFile(fu->fullPathForFilename(vShaderFilename));
    std::string f = fu->getStringFromFile(fu->fullPathForFilename(fShaderFilename));
    if (v.empty() || f.empty()) return false;
    return initWithByteArrays(v.c_str(), f.c_str());
}

void GLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) { _floatUniforms[location] = {f1}; }
void GLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2) {
    _floatUniforms[location] = {f1, f2};
}
void GLProgram::setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3) {
    _floatUniforms[location] = {f1, f2, f3};
}
void GLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
    _floatUniforms[location] = {f1, f2, f3, f4};
}

std::vector<GLfloat> GLProgram::getUniformLocationFloats(GLint location) const {
    auto it = _floatUniforms.find(location);
    return it == _floatUniforms.end() ? std::vector<GLfloat>() : it->second;
}

} // namespace cocos2d
