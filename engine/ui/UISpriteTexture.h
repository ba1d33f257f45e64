#pragma once
// How UI widgets put a texture into one of their sprites: a local file
// through the texture cache, or a frame of the sprite frame cache; and into
// one of their nine-slice sprites, keeping its cap insets.
#include <string>

#include "2d/CCSprite.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {

inline void loadSpriteTexture(Sprite* sprite, const std::string& name, Widget::TextureResType type) {
    if (!sprite || name.empty()) return;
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
