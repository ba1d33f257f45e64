#include "2d/CCDrawNode.h"
#include "base/lv_core_shells.h"

cocos2d::DrawNode* cocos2d::DrawNode::create() {
    auto* ret = new (std::nothrow) DrawNode();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

cocos2d::DrawNode::~DrawNode() {
}


void cocos2d::DrawNode::drawPolygon(Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                                    const Color4F& borderColor) {
    Polygon p;
    if (verts && count > 0) p.vertices.assign(verts, verts + count);
    p.fillColor = fillColor;
    p.borderWidth = borderWidth;
    p.borderColor = borderColor;
    _polygons.push_back(std::move(p));
}
