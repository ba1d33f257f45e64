#include "2d/CCMenuItem.h"
#include "base/lv_core_shells.h"

cocos2d::MenuItem::~MenuItem() {
}

cocos2d::MenuItemSprite::~MenuItemSprite() {
    if (_disabledImage) _disabledImage->release();
    if (_normalImage) _normalImage->release();
    if (_selectedImage) _selectedImage->release();
}

void cocos2d::MenuItemSprite::setDisabledImage(Node* value) {
    if (value) value->retain();
    if (_disabledImage) _disabledImage->release();
    _disabledImage = value;
}

void cocos2d::MenuItemSprite::setNormalImage(Node* value) {
    if (value) value->retain();
    if (_normalImage) _normalImage->release();
    _normalImage = value;
}

void cocos2d::MenuItemSprite::setSelectedImage(Node* value) {
    if (value) value->retain();
    if (_selectedImage) _selectedImage->release();
    _selectedImage = value;
}

cocos2d::MenuItemImage::~MenuItemImage() {
}

namespace cocos2d {

MenuItemLabel::~MenuItemLabel() {
    if (_label) _label->release();
}

void MenuItemLabel::setLabel(Node* label) {
    if (label) label->retain();
    if (_label) _label->release();
    _label = label;
}
} // namespace cocos2d

cocos2d::MenuItemAtlasFont::~MenuItemAtlasFont() {
}

cocos2d::MenuItemFont::~MenuItemFont() {
}

cocos2d::MenuItemToggle::~MenuItemToggle() {
}

