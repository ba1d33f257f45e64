#include "2d/CCMotionStreak.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

MotionStreak::~MotionStreak() {
    if (_texture) _texture->release();
}

void MotionStreak::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}
} // namespace cocos2d

