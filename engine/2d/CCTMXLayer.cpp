#include "2d/CCTMXLayer.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

TMXLayer::~TMXLayer() {
    if (_tileSet) _tileSet->release();
}

void TMXLayer::setTileSet(TMXTilesetInfo* info) {
    if (info) info->retain();
    if (_tileSet) _tileSet->release();
    _tileSet = info;
}
} // namespace cocos2d

