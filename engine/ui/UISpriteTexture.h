#pragma once
// How UI widgets put a texture into one of their sprites: a local file
// through the texture cache, or a frame of the sprite frame cache.
#include <string>

#include "2d/CCSprite.h"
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

} // namespace ui
} // namespace cocos2d
