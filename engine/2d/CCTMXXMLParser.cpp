#include "2d/CCTMXXMLParser.h"
#include "base/lv_core_shells.h"

cocos2d::TMXTilesetInfo::~TMXTilesetInfo() {
}

cocos2d::TMXLayerInfo::~TMXLayerInfo() {
}

cocos2d::TMXMapInfo::~TMXMapInfo() {
}

