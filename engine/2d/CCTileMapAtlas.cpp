#include "2d/CCTileMapAtlas.h"
#include "base/lv_core_shells.h"

cocos2d::TileMapAtlas::~TileMapAtlas() {
}

