// The scissor stack of rectangular clipping (see CCClipRect.h). Relies on the
// director's matrix stacks and on the GL viewport of the target being drawn.
#include "renderer/CCClipRect.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/CCDirector.h"
#include "math/Mat4.h"

namespace cocos2d {
namespace ClipRect {

namespace {
struct Saved {
    bool enabled;
    GLint box[4];
};
// What each push replaced, innermost last.
std::vector<Saved> s_saved;

// The window-pixel box (x, y, w, h) that covers `local` under the current
// projection and model-view.
void pixelBox(const Rect& local, GLint out[4]) {
    Director* director = Director::getInstance();
    Mat4 mvp = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) *
               director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float xs[2] = {local.getMinX(), local.getMaxX()};
    const float ys[2] = {local.getMinY(), local.getMaxY()};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (float x : xs) {
        for (float y : ys) {
            Vec4 clip = mvp.transformVector(Vec4(x, y, 0, 1));
            float w = clip.w != 0 ? clip.w : 1;
            float px = viewport[0] + (clip.x / w * 0.5f + 0.5f) * viewport[2];
            float py = viewport[1] + (clip.y / w * 0.5f + 0.5f) * viewport[3];
            if (!std::isfinite(px) || !std::isfinite(py)) px = py = 0;
            minX = first ? px : std::min(minX, px);
            maxX = first ? px : std::max(maxX, px);
            minY = first ? py : std::min(minY, py);
            maxY = first ? py : std::max(maxY, py);
            first = false;
        }
    }
    // Pixels whose centres fall inside the rectangle.
    const float limit = 1 << 24;
    auto snap = [limit](float v) { return GLint(std::round(std::max(-limit, std::min(limit, v)))); };
    out[0] = snap(minX);
    out[1] = snap(minY);
    out[2] = std::max(0, snap(maxX) - out[0]);
    out[3] = std::max(0, snap(maxY) - out[1]);
}
} // namespace

void push(const Rect& local) {
    Saved saved{};
    saved.enabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glGetIntegerv(GL_SCISSOR_BOX, saved.box);
    s_saved.push_back(saved);

    GLint box[4];
    pixelBox(local, box);
    if (saved.enabled) {
        // Nested: only what both this rectangle and the clip around it show.
        GLint x0 = std::max(box[0], saved.box[0]);
        GLint y0 = std::max(box[1], saved.box[1]);
        GLint x1 = std::min(box[0] + box[2], saved.box[0] + saved.box[2]);
        GLint y1 = std::min(box[1] + box[3], saved.box[1] + saved.box[3]);
        box[0] = x0;
        box[1] = y0;
        box[2] = std::max(0, x1 - x0);
        box[3] = std::max(0, y1 - y0);
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
}

void pop() {
    if (s_saved.empty()) return;
    Saved saved = s_saved.back();
    s_saved.pop_back();
    glScissor(saved.box[0], saved.box[1], saved.box[2], saved.box[3]);
    if (saved.enabled)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
}

int depth() { return int(s_saved.size()); }

bool targetHasStencil() {
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    return bits > 0;
}

} // namespace ClipRect
} // namespace cocos2d
