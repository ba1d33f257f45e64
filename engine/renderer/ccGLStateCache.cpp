#include "renderer/ccGLStateCache.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

namespace cocos2d {
namespace GL {

namespace {
uint32_t s_attributeFlags = 0;
}

void enableVertexAttribs(uint32_t flags) { s_attributeFlags = flags; }

uint32_t enabledVertexAttribs() { return s_attributeFlags; }

bool contextReady() { return glfwGetCurrentContext() != nullptr && glCreateShader != nullptr && glUseProgram != nullptr; }

} // namespace GL
} // namespace cocos2d
