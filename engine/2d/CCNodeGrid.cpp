#include "2d/CCNodeGrid.h"

#include <vector>

#include "2d/CCGrid.h"
#include "2d/CCRenderTexture.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCRefHold.h"
#include "base/lv_core_shells.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"
#include "math/CCIntConversion.h"

namespace {
// Targets drawn inside targets (a node grid of a game inside the scene a
// transition shows through its grid) are drawn this many deep at most: node
// grids whose targets hold other node grids, each drawing the whole again,
// cannot make the walk grow without end.
constexpr int kMaxNestedTargets = 2;
int s_nestedTargets = 0;
} // namespace

cocos2d::NodeGrid* cocos2d::NodeGrid::create() {
    auto* ret = new (std::nothrow) NodeGrid();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

void cocos2d::NodeGrid::setGrid(GridBase* grid) {
    if (grid) grid->retain();
    if (_nodeGrid) _nodeGrid->release();
    _nodeGrid = grid;
}

void cocos2d::NodeGrid::setTarget(Node* target) {
    if (target == this) return;
    if (target) target->retain();
    if (_gridTarget) _gridTarget->release();
    _gridTarget = target;
}

cocos2d::NodeGrid::~NodeGrid() {
    if (_gridTexture) _gridTexture->release();
    if (_gridTarget) _gridTarget->release();
    if (_nodeGrid) _nodeGrid->release();
}


void cocos2d::NodeGrid::draw(Renderer* renderer, const Mat4& transform, unsigned int flags) {
    Node::draw(renderer, transform, flags);
    if (!_gridTarget || _gridTarget->getParent() == this || s_nestedTargets >= kMaxNestedTargets) return;
    // The target's walk can run script that drops it or this node.
    RefHold<NodeGrid> self(this);
    RefHold<Node> target(_gridTarget);
    ++s_nestedTargets;
    target.get()->visit(renderer, transform, flags);
    --s_nestedTargets;
}

void cocos2d::NodeGrid::visit(Renderer* renderer, const Mat4& parentTransform, unsigned int parentFlags) {
    if (!_visible || _visiting) return;
    RefHold<NodeGrid> self(this);
    _visiting = true;
    drawThroughGrid(renderer, parentTransform, parentFlags);
    _visiting = false;
}

void cocos2d::NodeGrid::drawThroughGrid(Renderer* renderer, const Mat4& parentTransform, unsigned int parentFlags) {
    if (!renderer || !_nodeGrid || !_nodeGrid->isActive() || !renderer->isDrawing()) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    Director* director = Director::getInstance();
    Size win = director->getWinSizeInPixels();
    int w = clampToInt32(win.width, 0), h = clampToInt32(win.height, 0);
    if (w <= 0 || h <= 0) return;
    if (!_gridTexture || _gridTexture->getSprite()->getTexture()->getPixelsWide() != w ||
        _gridTexture->getSprite()->getTexture()->getPixelsHigh() != h) {
        RenderTexture* texture = RenderTexture::create(w, h);
        if (!texture) return;
        texture->retain();
        if (_gridTexture) _gridTexture->release();
        _gridTexture = texture;
    }
    // The capture flushes the renderer around the walk, which runs script
    // drawing: it may drop this node (held by visit), take its grid away or
    // set another, or make a new texture. What is used after the walk is
    // held, and the grid is read again after it.
    RefHold<RenderTexture> capture(_gridTexture);
    // The node as it would be drawn, into the texture...
    capture.get()->beginWithClear(0, 0, 0, 0);
    Node::visit(renderer, parentTransform, parentFlags);
    capture.get()->end();
    // ...then the mesh over the window, in world space, when there is still
    // a grid to show it through.
    RefHold<GridBase> grid(_nodeGrid);
    if (!grid.get() || !grid.get()->isActive()) return;
    Sprite* shown = capture.get()->getSprite();
    Texture2D* texture = shown ? shown->getTexture() : nullptr;
    GLuint name = texture ? texture->getName() : 0;
    std::vector<V3F_C4B_T2F> verts;
    std::vector<unsigned short> indices;
    grid.get()->mesh(verts, indices, Size(float(w), float(h)));
    if (!name || indices.empty()) return;
    // The mesh is in pixels; world points may be fewer (a content scale).
    Size points = director->getWinSize();
    Mat4 scale;
    Mat4::createScale(points.width / float(w), points.height / float(h), 1, &scale);
    TrianglesCommand::Triangles triangles;
    triangles.verts = verts.data();
    triangles.vertCount = ssize_t(verts.size());
    triangles.indices = indices.data();
    triangles.indexCount = ssize_t(indices.size());
    TrianglesCommand command;
    command.init(_globalZOrder, name, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, triangles,
                 director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW) * scale);
    renderer->addCommand(command);
}
