// Clipping nodes: their stencil, threshold and inversion, and the stencil
// buffer passes that draw the children only where the stencil is.
#include "2d/CCClippingNode.h"

#include <GL/glew.h>

#include <vector>

#include "base/lv_core_shells.h"
#include "renderer/CCClipRect.h"
#include "renderer/CCRenderer.h"

namespace cocos2d {

ClippingNode* ClippingNode::create() {
    auto* ret = new (std::nothrow) ClippingNode();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* ret = new (std::nothrow) ClippingNode();
    if (ret && ret->init(stencil)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

ClippingNode::~ClippingNode() {
    if (_stencil) _stencil->release();
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    _alphaThreshold = 1;
    _inverted = false;
    return true;
}

void ClippingNode::setStencil(Node* value) {
    if (value) value->retain();
    if (_stencil) _stencil->release();
    _stencil = value;
}

namespace {
// Nesting depth of the stencil passes being drawn (the stencil bit in use
// is 1 << (depth - 1)), and per clipping level being drawn whether it took
// a stencil bit or clips to its fallback rectangle.
int s_stencilDepth = 0;
std::vector<char> s_levelUsesStencil;
constexpr int kStencilBits = 8;

void stencilTestFor(int depth) {
    if (depth <= 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    GLuint bits = (1u << depth) - 1;  // this level's bit and those around it
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, GLint(bits), bits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}
} // namespace

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, unsigned int parentFlags) {
    if (!_visible) return;
    if (!_stencil || !renderer) {
        // Nothing to clip with: the children are drawn as they are.
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    Mat4 transform = parentTransform * getNodeToParentTransform();
    Node* stencil = _stencil;
    addStencilPasses(
        renderer, transform, _globalZOrder, _inverted, _alphaThreshold,
        [&]() { stencil->visit(renderer, transform, parentFlags); },
        [&]() { Node::visit(renderer, parentTransform, parentFlags); }, nullptr);
}

void ClippingNode::addStencilPasses(Renderer* renderer, const Mat4& transform, float globalZ, bool inverted,
                                    float threshold, const std::function<void()>& visitStencil,
                                    const std::function<void()>& visitContent, const Rect* fallback) {
    const bool hasFallback = fallback != nullptr;
    const Rect box = fallback ? *fallback : Rect::ZERO;

    CustomCommand before;
    before.init(globalZ, transform);
    before.func = [inverted, threshold, hasFallback, box]() {
        if (hasFallback && !ClipRect::targetHasStencil()) {
            // No stencil buffer to draw into: the rectangle clips, and the
            // stencil's own drawing is kept out of the picture.
            s_levelUsesStencil.push_back(0);
            ClipRect::push(box);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            return;
        }
        s_levelUsesStencil.push_back(1);
        int depth = ++s_stencilDepth;
        if (depth > kStencilBits) return;  // out of bits: drawn unclipped
        GLuint bit = 1u << (depth - 1);
        glEnable(GL_STENCIL_TEST);
        // This level's bit starts clear (set when inverted) everywhere...
        glStencilMask(bit);
        glClearStencil(inverted ? 0xFF : 0);
        glClear(GL_STENCIL_BUFFER_BIT);
        // ...and the stencil's fragments flip it, without touching colour.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_NEVER, GLint(bit), bit);
        glStencilOp(inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
        if (threshold < 1) {
            // Only the stencil's fragments more opaque than the threshold count.
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_GREATER, threshold);
        }
    };
    renderer->addCommand(before);

    visitStencil();

    CustomCommand afterStencil;
    afterStencil.init(globalZ, transform);
    afterStencil.func = []() {
        if (!s_levelUsesStencil.empty() && !s_levelUsesStencil.back()) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            return;
        }
        if (s_stencilDepth > kStencilBits) return;
        glDisable(GL_ALPHA_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        stencilTestFor(s_stencilDepth);
    };
    renderer->addCommand(afterStencil);

    visitContent();

    CustomCommand after;
    after.init(globalZ, transform);
    after.func = []() {
        bool usedStencil = s_levelUsesStencil.empty() || s_levelUsesStencil.back();
        if (!s_levelUsesStencil.empty()) s_levelUsesStencil.pop_back();
        if (!usedStencil) {
            ClipRect::pop();
            return;
        }
        if (s_stencilDepth > 0) --s_stencilDepth;
        stencilTestFor(s_stencilDepth < kStencilBits ? s_stencilDepth : kStencilBits);
        if (s_stencilDepth == 0) glStencilMask(0xFF);
    };
    renderer->addCommand(after);
}

} // namespace cocos2d
