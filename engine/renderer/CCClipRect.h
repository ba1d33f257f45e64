#pragma once
// Rectangular clipping while the render queue is drawn: custom commands of a
// clipping node push the window-pixel box of a rectangle of their own space
// (under the current projection, model-view and viewport) as the scissor box,
// intersected with the box of the clips around it, and pop it on the way
// out, which restores the box (or the disabled test) they found. Only call
// these from a custom command's function, with a GL context current.
#include "math/CCGeometry.h"

namespace cocos2d {
namespace ClipRect {

// Clips what is drawn next to `local` (a rectangle in the space of the
// model-view now loaded) and to every clip pushed before.
void push(const Rect& local);
// Undoes the last push (nothing when none is pushed).
void pop();
// How many pushes are in force.
int depth();
// True when the framebuffer bound now has a stencil buffer.
bool targetHasStencil();

} // namespace ClipRect
} // namespace cocos2d
