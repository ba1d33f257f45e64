#pragma once
// The GL state the engine keeps between draws.
#include <cstdint>

namespace cocos2d {
namespace GL {

enum {
    VERTEX_ATTRIB_FLAG_NONE = 0,
    VERTEX_ATTRIB_FLAG_POSITION = 1 << 0,
    VERTEX_ATTRIB_FLAG_COLOR = 1 << 1,
    VERTEX_ATTRIB_FLAG_TEX_COORD = 1 << 2,
    VERTEX_ATTRIB_FLAG_POS_COLOR_TEX = (VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_COLOR | VERTEX_ATTRIB_FLAG_TEX_COORD),
};

// Enables the vertex attributes whose bits are set and disables the others
// (kept as state; the draws of this engine read it).
void enableVertexAttribs(uint32_t flags);
uint32_t enabledVertexAttribs();

// True when a GL context is current on this thread and its entry points are
// loaded (the window's, or one a harness made); without one, shader programs
// keep their sources and settings but compile and link nothing.
bool contextReady();

// Puts the current context's state back to what a new context has: every
// capability (tests, blending, culling) at its initial setting, the blend,
// depth, stencil, mask, pixel-store and rasterisation settings, the viewport
// and scissor box over the whole framebuffer, and nothing bound (program,
// buffers, framebuffer, textures of every unit, vertex arrays); no error is
// left pending. For a context that outlives a game (a restart keeps the
// window): the next game finds what a first start finds. Needs
// contextReady().
void restoreContextDefaults();

// Whether the window system is initialised, told by whoever starts it (the
// window, or a harness) and by the window that shuts it down. While it is
// not, no context can be current and contextReady() asks it nothing: a call
// into a window system that is gone only fails (and says so in the log).
void setWindowSystemUp(bool up);
bool windowSystemUp();

} // namespace GL
} // namespace cocos2d
