#pragma once
// How UI widgets put a texture into one of their sprites: a local file
// through the texture cache, or a frame of the sprite frame cache; and into
// one of their nine-slice sprites, keeping its cap insets.
#include <string>

#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {

// A name of the other kind than the one given (a frame's name loaded as a
// file, a file's as a frame) is logged with the texture type that shows it;
// the load that follows then logs nothing more.
inline void reportOtherTextureType(const std::string& name, Widget::TextureResType type) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    if (!frames) return;
    if (type == Widget::TextureResType::PLIST)
        frames->reportFrameThatIsAnImage(name, "pass texture type 0 to show it");
    else
        frames->reportImageThatIsAFrame(name, "pass texture type 1 to show it");
}

inline void loadSpriteTexture(Sprite* sprite, const std::string& name, Widget::TextureResType type) {
    if (!sprite || name.empty()) return;
    reportOtherTextureType(name, type);
    if (type == Widget::TextureResType::PLIST)
        sprite->setSpriteFrame(name);
    else
        sprite->setTexture(name);
}

// False (the nine-slice sprite unchanged) when the texture does not load.
inline bool loadScale9Texture(Scale9Sprite* target, const std::string& name, Widget::TextureResType type) {
    if (!target || name.empty()) return false;
    Sprite* sprite = Sprite::create();
    if (!sprite) return false;
    loadSpriteTexture(sprite, name, type);
    if (!sprite->getTexture()) return false;
    const Rect& rect = sprite->getTextureRect();
    return target->updateWithSprite(sprite, rect, sprite->isTextureRectRotated(), Vec2::ZERO, rect.size,
                                    target->getCapInsets());
}

} // namespace ui
} // namespace cocos2d
