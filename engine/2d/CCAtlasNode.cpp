#include "2d/CCAtlasNode.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

AtlasNode::~AtlasNode() {
    if (_texture) _texture->release();
}

void AtlasNode::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}
} // namespace cocos2d

