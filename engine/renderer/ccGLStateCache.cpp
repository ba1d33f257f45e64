#include "renderer/ccGLStateCache.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

namespace cocos2d {
namespace GL {

namespace {
uint32_t s_attributeFlags = 0;
bool s_windowSystemUp = false;
}

void enableVertexAttribs(uint32_t flags) { s_attributeFlags = flags; }

uint32_t enabledVertexAttribs() { return s_attributeFlags; }

bool contextReady() {
    return s_windowSystemUp && glfwGetCurrentContext() != nullptr && glCreateShader != nullptr &&
           glUseProgram != nullptr;
}

void setWindowSystemUp(bool up) { s_windowSystemUp = up; }

bool windowSystemUp() { return s_windowSystemUp; }

} // namespace GL
} // namespace cocos2d
