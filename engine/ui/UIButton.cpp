// The button: its sprites per state, its title label and its zoom while
// pressed.
#include "ui/UIButton.h"

#include <new>

#include "2d/CCLabel.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UISpriteTexture.h"

namespace cocos2d {
namespace ui {

namespace {
// The three state sprites share one depth below the title's -1, so the title always draws above
// whichever sprite shows.
const int kNormalZ = -2;
const int kPressedZ = -2;
const int kDisabledZ = -2;
const int kTitleZ = -1;
} // namespace

Button::~Button() {}

// Allocation with nothrow, and a failed init deletes the button and returns null.
Button* Button::create() {
    Button* b = new (std::nothrow) Button();
    if (b && b->init()) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType texType) {
    Button* b = new (std::nothrow) Button();
    if (b && b->init(normalImage, selectedImage, disableImage, texType)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

// Both factories give a plain button; copySpecialProperties then fills in the textures and title.
Ref* Button::createInstance() { return create(); }
Widget* Button::createCloneInstance() { return create(); }

// Builds the three state sprites up front, so the texture loaders and size handling find them.
bool Button::init() {
    if (!Widget::init()) return false;
    ensureRenderers();
    setTouchEnabled(true);
    return true;
}

// An empty image name leaves that state's sprite without a texture.
bool Button::init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
                  TextureResType texType) {
    if (!init()) return false;
    loadTextures(normalImage, selectedImage, disableImage, texType);
    return true;
}

// Const because getters may need it; it creates each sprite at most once, leaving only the normal
// one visible.
void Button::ensureRenderers() const {
    Button* self = const_cast<Button*>(this);
    if (!_buttonNormalRenderer) {
        _buttonNormalRenderer = Scale9Sprite::create();
        if (_buttonNormalRenderer) self->addProtectedChild(_buttonNormalRenderer, kNormalZ, -1);
        self->keepRenderer(_buttonNormalRenderer);
    }
    if (!_buttonClickedRenderer) {
        _buttonClickedRenderer = Scale9Sprite::create();
        if (_buttonClickedRenderer) {
            _buttonClickedRenderer->setVisible(false);
            self->addProtectedChild(_buttonClickedRenderer, kPressedZ, -1);
            self->keepRenderer(_buttonClickedRenderer);
        }
    }
    if (!_buttonDisableRenderer) {
        _buttonDisableRenderer = Scale9Sprite::create();
        if (_buttonDisableRenderer) {
            _buttonDisableRenderer->setVisible(false);
            self->addProtectedChild(_buttonDisableRenderer, kDisabledZ, -1);
            self->keepRenderer(_buttonDisableRenderer);
        }
    }
}

// Loads normal, pressed and disabled in that order; each loader skips an empty name.
void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

// An empty name keeps the texture already loaded. The texture's original size is kept and is what
// getVirtualRendererSize reports in every state.
void Button::loadTextureNormal(const std::string& normal, TextureResType texType) {
    if (normal.empty()) return;
    ensureRenderers();
    _normalFileName = normal;
    _normalTexType = texType;
    loadScale9Texture(_buttonNormalRenderer, normal, texType);
    if (_buttonNormalRenderer) _normalTextureSize = _buttonNormalRenderer->getOriginalSize();
    // A button takes the size of its normal texture until given one (a
    // nine-slice button keeps a size it was given).
    if (!_scale9Enabled || _contentSize.equals(Size::ZERO)) {
        ProtectedNode::setContentSize(_normalTextureSize);
        _customSize = _normalTextureSize;
    }
    onSizeChanged();
}

// Storing the name matters: a non-empty pressed name makes the pressed state show this sprite
// instead of zooming the normal one.
void Button::loadTexturePressed(const std::string& selected, TextureResType texType) {
    if (selected.empty()) return;
    ensureRenderers();
    _clickedFileName = selected;
    _pressedTexType = texType;
    loadScale9Texture(_buttonClickedRenderer, selected, texType);
    onSizeChanged();
}

void Button::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
    if (disabled.empty()) return;
    ensureRenderers();
    _disabledFileName = disabled;
    _disabledTexType = texType;
    loadScale9Texture(_buttonDisableRenderer, disabled, texType);
    onSizeChanged();
}

// Stores one inset for all three states, so a later copy keeps them.
void Button::setCapInsets(const Rect& capInsets) {
    setCapInsetsNormalRenderer(capInsets);
    setCapInsetsPressedRenderer(capInsets);
    setCapInsetsDisabledRenderer(capInsets);
}

void Button::setCapInsetsNormalRenderer(const Rect& capInsets) {
    _capInsetsNormal = capInsets;
    if (_buttonNormalRenderer) _buttonNormalRenderer->setCapInsets(capInsets);
}
void Button::setCapInsetsPressedRenderer(const Rect& capInsets) {
    _capInsetsPressed = capInsets;
    if (_buttonClickedRenderer) _buttonClickedRenderer->setCapInsets(capInsets);
}
void Button::setCapInsetsDisabledRenderer(const Rect& capInsets) {
    _capInsetsDisabled = capInsets;
    if (_buttonDisableRenderer) _buttonDisableRenderer->setCapInsets(capInsets);
}

// Re-lays the sprites at once, so they switch between the button's size and their texture's.
void Button::setScale9Enabled(bool enable) {
    _scale9Enabled = enable;
    onSizeChanged();
}

// --- title

Label* Button::getTitleRenderer() const {
    // Made only when first asked for, from the stored title text, font, size and colour, and
    // centred. Colour, size and font setters only store values until then.
    if (!_titleRenderer) {
        _titleRenderer = Label::create();
        if (_titleRenderer) {
            _titleRenderer->setString(_titleText);
            _titleRenderer->setSystemFontName(_titleFontName);
            _titleRenderer->setSystemFontSize(_titleFontSize);
            _titleRenderer->setColor(_titleColor);
            _titleRenderer->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
            const_cast<Button*>(this)->addProtectedChild(_titleRenderer, kTitleZ, -1);
            const_cast<Button*>(this)->keepRenderer(_titleRenderer);
        }
    }
    return _titleRenderer;
}

// Always creates the label, even for empty text.
void Button::setTitleText(const std::string& text) {
    _titleText = text;
    if (Label* l = getTitleRenderer()) l->setString(text);
}

const std::string Button::getTitleText() const { return _titleText; }

void Button::setTitleColor(const Color3B& color) {
    _titleColor = color;
    if (_titleRenderer) _titleRenderer->setColor(color);
}

Color3B Button::getTitleColor() const { return _titleColor; }

void Button::setTitleFontSize(float size) {
    _titleFontSize = size;
    if (_titleRenderer) _titleRenderer->setSystemFontSize(size);
}

float Button::getTitleFontSize() const { return _titleFontSize; }

void Button::setTitleFontName(const std::string& fontName) {
    _titleFontName = fontName;
    if (_titleRenderer) _titleRenderer->setSystemFontName(fontName);
}

const std::string Button::getTitleFontName() const { return _titleFontName; }

// --- states

void Button::showRenderer(Scale9Sprite* shown) {
    // Only the given sprite stays visible; a null one hides all three.
    for (Scale9Sprite* s : {_buttonNormalRenderer, _buttonClickedRenderer, _buttonDisableRenderer})
        if (s) s->setVisible(s == shown);
}

// Resets the zoom on the normal sprite and the title that the pressed state may have set.
void Button::onPressStateChangedToNormal() {
    showRenderer(_buttonNormalRenderer);
    _rendererScale = 1.0f;
    if (_buttonNormalRenderer) _buttonNormalRenderer->setScale(1.0f);
    if (_titleRenderer) _titleRenderer->setScale(1.0f);
}

void Button::onPressStateChangedToPressed() {
    if (_clickedFileName.empty()) {
        // Without a pressed texture the normal one shows, zoomed while pressed.
        showRenderer(_buttonNormalRenderer);
        // With a zoom scale of 0.1 the sprite and title grow to 1.1 while pressed.
        _rendererScale = 1.0f + _zoomScale;
        if (_buttonNormalRenderer) _buttonNormalRenderer->setScale(_rendererScale);
        if (_titleRenderer) _titleRenderer->setScale(_rendererScale);
    } else {
        showRenderer(_buttonClickedRenderer);
        // With a pressed texture, zoom happens only when the pressed action is enabled.
        if (_pressedActionEnabled) {
            _rendererScale = 1.0f + _zoomScale;
            if (_buttonClickedRenderer) _buttonClickedRenderer->setScale(_rendererScale);
            if (_titleRenderer) _titleRenderer->setScale(_rendererScale);
        }
    }
}

void Button::onPressStateChangedToDisabled() {
    // Falls back to the normal sprite when no disabled texture was loaded.
    showRenderer(_disabledFileName.empty() ? _buttonNormalRenderer : _buttonDisableRenderer);
    _rendererScale = 1.0f;
}

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    Vec2 center(_contentSize.width / 2, _contentSize.height / 2);
    for (Scale9Sprite* s : {_buttonNormalRenderer, _buttonClickedRenderer, _buttonDisableRenderer}) {
        if (!s) continue;
        s->setPosition(center);
        // A nine-slice button slices its sprites to its own size; otherwise
        // they keep their texture's.
        s->setScale9Enabled(_scale9Enabled);
        // With nine-slice on and a 200x60 content size every sprite stretches to 200x60; off, each
        // returns to its texture size.
        s->setPreferredSize(_scale9Enabled ? _contentSize : s->getOriginalSize());
    }
    if (_titleRenderer) _titleRenderer->setPosition(center);
}

// The sprite the button shows now.
Node* Button::getVirtualRenderer() {
    // Follows the same choice as the state handlers: no disabled texture means the normal sprite,
    // no pressed texture means the normal sprite while highlighted.
    if (!_bright || !_enabled) return _disabledFileName.empty() ? _buttonNormalRenderer : _buttonDisableRenderer;
    return (_highlight && !_clickedFileName.empty()) ? _buttonClickedRenderer : _buttonNormalRenderer;
}

Size Button::getVirtualRendererSize() const { return _normalTextureSize; }

void Button::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
}

// The nine-slice flag is copied before the textures so the normal loader's size rule sees it. The
// source's content and custom size are set after loading, overriding the texture size the loader
// may apply.
void Button::copySpecialProperties(Widget* widget) {
    Button* button = dynamic_cast<Button*>(widget);
    if (!button) return;
    _scale9Enabled = button->_scale9Enabled;
    loadTextureNormal(button->_normalFileName, button->_normalTexType);
    loadTexturePressed(button->_clickedFileName, button->_pressedTexType);
    loadTextureDisabled(button->_disabledFileName, button->_disabledTexType);
    ProtectedNode::setContentSize(button->getContentSize());
    _customSize = button->_customSize;
    setCapInsetsNormalRenderer(button->_capInsetsNormal);
    setCapInsetsPressedRenderer(button->_capInsetsPressed);
    setCapInsetsDisabledRenderer(button->_capInsetsDisabled);
    // An empty title is skipped so the copy makes no label, while font, size and colour are stored
    // either way.
    if (!button->_titleText.empty()) setTitleText(button->_titleText);
    setTitleFontName(button->_titleFontName);
    setTitleFontSize(button->_titleFontSize);
    setTitleColor(button->_titleColor);
    setPressedActionEnabled(button->_pressedActionEnabled);
    setZoomScale(button->_zoomScale);
    onSizeChanged();
}

} // namespace ui
} // namespace cocos2d
