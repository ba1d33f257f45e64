#include "2d/CCGrid.h"
#include "base/lv_core_shells.h"

cocos2d::GridBase::~GridBase() {
}

cocos2d::TiledGrid3D::~TiledGrid3D() {
}

cocos2d::Grid3D::~Grid3D() {
}

