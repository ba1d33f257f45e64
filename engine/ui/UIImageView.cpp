// The image view: one nine-slice sprite sized to its texture (or its part),
// or to the widget when scale9 is on.
#include "ui/UIImageView.h"

#include <new>

#include "ui/UIScale9Sprite.h"
#include "ui/UISpriteTexture.h"

namespace cocos2d {
namespace ui {

ImageView* ImageView::create() {
    ImageView* v = new (std::nothrow) ImageView();
    // On a failed init the view was never autoreleased, so it is deleted directly.
    if (v && v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

ImageView* ImageView::create(const std::string& imageFileName, TextureResType texType) {
    ImageView* v = new (std::nothrow) ImageView();
    if (v && v->init(imageFileName, texType)) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

Ref* ImageView::createInstance() { return create(); }
Widget* ImageView::createCloneInstance() { return create(); }

bool ImageView::init() {
    if (!Widget::init()) return false;
    _imageRenderer = Scale9Sprite::create();
    // The sprite goes in at z -1, behind any children.
    if (_imageRenderer) addProtectedChild(_imageRenderer, -1, -1);
    keepRenderer(_imageRenderer);
    return true;
}

bool ImageView::init(const std::string& imageFileName, TextureResType texType) {
    if (!init()) return false;
    // A file that does not load still leaves init returning true.
    loadTexture(imageFileName, texType);
    return true;
}

void ImageView::loadTexture(const std::string& fileName, TextureResType texType) {
    // An empty name keeps the current texture.
    if (fileName.empty() || !_imageRenderer) return;
    _textureFile = fileName;
    _imageTexType = texType;
    loadScale9Texture(_imageRenderer, fileName, texType);
    _imageTextureSize = _imageRenderer->getOriginalSize();
    // Without scale9, the widget takes the texture's size. With scale9, only a zero-size widget
    // does, so a 200 by 50 widget loading a 32 by 32 texture stays 200 by 50 and the sprite is
    // sliced to it.
    if (!_scale9Enabled || _contentSize.equals(Size::ZERO)) {
        ProtectedNode::setContentSize(_imageTextureSize);
        _customSize = _imageTextureSize;
    }
    onSizeChanged();
}

void ImageView::setTextureRect(const Rect& rect) {
    _textureRect = rect;
    // The rect is always stored, but it cuts the sprite only with scale9 off and a sprite loaded.
    if (!_imageRenderer || _scale9Enabled || !_imageRenderer->getSprite()) return;
    _imageRenderer->updateWithSprite(_imageRenderer->getSprite(), rect, false, _capInsets);
    _imageTextureSize = _imageRenderer->getOriginalSize();
    onSizeChanged();
}

void ImageView::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    // The content size is left as it is; onSizeChanged resizes only the sprite.
    onSizeChanged();
}

void ImageView::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    if (_imageRenderer) _imageRenderer->setCapInsets(capInsets);
}

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    if (!_imageRenderer) return;
    _imageRenderer->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
    _imageRenderer->setScale9Enabled(_scale9Enabled);
    // The sprite is centred and sliced to the widget with scale9 on; otherwise it keeps the size
    // of the texture or its part.
    _imageRenderer->setPreferredSize(_scale9Enabled ? _contentSize : _imageRenderer->getOriginalSize());
}

Node* ImageView::getVirtualRenderer() { return _imageRenderer; }
// This is the size of the texture or its part, not of the widget.
Size ImageView::getVirtualRendererSize() const { return _imageTextureSize; }

void ImageView::copySpecialProperties(Widget* widget) {
    ImageView* view = dynamic_cast<ImageView*>(widget);
    if (!view) return;
    // The flag is copied before loadTexture, which sizes the widget by it.
    _scale9Enabled = view->_scale9Enabled;
    loadTexture(view->_textureFile, view->_imageTexType);
    setCapInsets(view->_capInsets);
    _textureRect = view->_textureRect;
}

} // namespace ui
} // namespace cocos2d
