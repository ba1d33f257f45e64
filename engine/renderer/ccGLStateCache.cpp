#include "renderer/ccGLStateCache.h"

namespace cocos2d {
namespace GL {

namespace {
uint32_t s_attributeFlags = 0;
}

void enableVertexAttribs(uint32_t flags) { s_attributeFlags = flags; }

uint32_t enabledVertexAttribs() { return s_attributeFlags; }

} // namespace GL
} // namespace cocos2d
