#include "actions/CCActionGrid.h"
#include "base/lv_core_shells.h"

cocos2d::GridAction::~GridAction() {
}

cocos2d::TiledGrid3DAction::~TiledGrid3DAction() {
}

cocos2d::StopGrid* cocos2d::StopGrid::create() {
    auto* ret = new (std::nothrow) StopGrid();
    if (ret) ret->autorelease();
    return ret;
}

cocos2d::StopGrid::~StopGrid() {
}

cocos2d::Grid3DAction::~Grid3DAction() {
}

cocos2d::ReuseGrid::~ReuseGrid() {
}

