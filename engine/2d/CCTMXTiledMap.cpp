#include "2d/CCTMXTiledMap.h"
#include "base/lv_core_shells.h"

cocos2d::TMXTiledMap::~TMXTiledMap() {
}

