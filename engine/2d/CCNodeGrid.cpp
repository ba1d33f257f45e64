#include "2d/CCNodeGrid.h"
#include "base/lv_core_shells.h"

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
    if (_gridTarget) _gridTarget->release();
    if (_nodeGrid) _nodeGrid->release();
}

