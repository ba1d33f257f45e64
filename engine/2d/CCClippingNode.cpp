// Clipping nodes: their stencil, threshold and inversion, and the stencil
// buffer passes that draw the children only where the stencil is.
#include "2d/CCClippingNode.h"

#include <GL/glew.h>

#include <unordered_map>
#include <vector>

#include "2d/CCNodeTreeDepth.h"
#include "base/CCConsole.h"
#include "base/CCRefHold.h"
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

namespace {
// Which clipping nodes draw each stencil: the way up from a stencil, which
// the depth and cycle checks of the tree need (a stencil has no parent for
// being one). Entries go with the clipping node's stencil; never destroyed,
// so clipping nodes freed at exit still find it.
std::unordered_multimap<const Node*, const Node*>& stencilUsers() {
    static auto* users = new std::unordered_multimap<const Node*, const Node*>();
    return *users;
}

void forgetStencilUser(const Node* stencil, const Node* clip) {
    auto& users = stencilUsers();
    auto range = users.equal_range(stencil);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == clip) {
            users.erase(it);
            return;
        }
    }
}
} // namespace

bool anyStencilInUse() { return !stencilUsers().empty(); }

void clippingNodesDrawing(const Node* node, std::vector<const Node*>& out) {
    auto range = stencilUsers().equal_range(node);
    for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
}

Node* stencilOf(const Node* node) {
    auto* clip = dynamic_cast<const ClippingNode*>(node);
    return clip ? clip->getStencil() : nullptr;
}

ClippingNode::~ClippingNode() {
    if (_stencil) {
        forgetStencilUser(_stencil, this);
        _stencil->release();
    }
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    _alphaThreshold = 1;
    _inverted = false;
    return _stencil == stencil;
}

// A stencil is drawn as a child is: one that would draw this node again
// (this node, an ancestor, a node whose stencils lead back here) or make the
// tree deeper than the walks go is refused, and the old stencil stays.
void ClippingNode::setStencil(Node* value) {
    if (value == _stencil) return;
    switch (stencilRefusal(this, value)) {
    case StencilRefusal::Cycle:
        log("ClippingNode::setStencil: a clipping node cannot be drawn inside its own stencil");
        return;
    case StencilRefusal::TooDeep:
        log("ClippingNode::setStencil: the tree would be deeper than %d levels", kMaxNodeTreeDepth);
        return;
    case StencilRefusal::None:
        break;
    }
    if (value) {
        value->retain();
        stencilUsers().emplace(value, this);
    }
    Node* old = _stencil;
    _stencil = value;
    if (old) {
        forgetStencilUser(old, this);
        old->release();
    }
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
    // The stencil's drawing can flush the renderer and so run script, which
    // may set another stencil or drop this node: both are held until the
    // children have been visited.
    RefHold<ClippingNode> self(this);
    RefHold<Node> stencil(_stencil);
    addStencilPasses(
        renderer, transform, _globalZOrder, _inverted, _alphaThreshold,
        [&]() { stencil.get()->visit(renderer, transform, parentFlags); },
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
