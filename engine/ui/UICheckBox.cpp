// The check box: its five sprites and the toggle on a touch that ends on it.
#include "ui/UICheckBox.h"

#include <new>

#include "ui/UISpriteTexture.h"

namespace cocos2d {
namespace ui {

// Releases the target retained by addEventListenerCheckBox; the sprites are protected children and
// are not released here.
CheckBox::~CheckBox() {
    if (_checkBoxEventListener) _checkBoxEventListener->release();
}

// Allocates without throwing, then autoreleases only when init succeeds; on failure the half-built
// box is deleted, and deleting a null pointer does nothing.
CheckBox* CheckBox::create() {
    CheckBox* c = new (std::nothrow) CheckBox();
    if (c && c->init()) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

CheckBox* CheckBox::create(const std::string& backGround, const std::string& backGroundSelected,
                           const std::string& cross, const std::string& backGroundDisabled,
                           const std::string& frontCrossDisabled, TextureResType texType) {
    CheckBox* c = new (std::nothrow) CheckBox();
    if (c && c->init(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType)) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

// Passes empty names for the selected and disabled looks; the loaders skip empty names, so only
// the background and cross sprites get made.
CheckBox* CheckBox::create(const std::string& backGround, const std::string& cross, TextureResType texType) {
    return create(backGround, "", cross, "", "", texType);
}

Ref* CheckBox::createInstance() { return create(); }
// Gives an empty box; copySpecialProperties then fills in the model's state.
Widget* CheckBox::createCloneInstance() { return create(); }

// Starts unselected with touch on, so a touch that ends on the box reaches releaseUpEvent and
// toggles it.
bool CheckBox::init() {
    if (!Widget::init()) return false;
    setSelected(false);
    setTouchEnabled(true);
    return true;
}

bool CheckBox::init(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross,
                    const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
                    TextureResType texType) {
    if (!init()) return false;
    loadTextures(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType);
    return true;
}

// With an empty name the existing sprite (possibly null) comes back untouched, so callers still
// apply their visibility to a sprite already loaded. Otherwise the sprite is made on first use as
// a protected child at z -1, kept as a renderer, given the texture and centred on the current
// content size. Returns null only if the sprite cannot be made.
Sprite* CheckBox::loadInto(Sprite*& renderer, const std::string& name, TextureResType texType) {
    if (name.empty()) return renderer;
    if (!renderer) {
        renderer = Sprite::create();
        if (!renderer) return nullptr;
        addProtectedChild(renderer, -1, -1);
        keepRenderer(renderer);
    }
    loadSpriteTexture(renderer, name, texType);
    renderer->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
    return renderer;
}

void CheckBox::loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType texType) {
    // The background goes first because it sets the content size that the later sprites are
    // centred on.
    loadTextureBackGround(backGround, texType);
    loadTextureBackGroundSelected(backGroundSelected, texType);
    loadTextureFrontCross(cross, texType);
    loadTextureBackGroundDisabled(backGroundDisabled, texType);
    loadTextureFrontCrossDisabled(frontCrossDisabled, texType);
}

void CheckBox::loadTextureBackGround(const std::string& name, TextureResType texType) {
    // An empty name leaves both the stored file name and the sprite as they were.
    if (name.empty()) return;
    _backGroundFileName = name;
    if (Sprite* s = loadInto(_backGroundBoxRenderer, name, texType)) {
        // The box takes the background texture's size as both its content size and its custom
        // size.
        ProtectedNode::setContentSize(s->getContentSize());
        _customSize = s->getContentSize();
        // Recentres, since loadInto placed the sprite before the size changed: from a 0 by 0 box
        // it sat at (0, 0); with a 40 by 40 texture it moves to (20, 20).
        s->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
    }
}

void CheckBox::loadTextureBackGroundSelected(const std::string& name, TextureResType texType) {
    // The selected, disabled and disabled-cross sprites are hidden as soon as they load.
    if (Sprite* s = loadInto(_backGroundSelectedBoxRenderer, name, texType)) s->setVisible(false);
}

void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType texType) {
    // The cross shows only while the box is selected.
    if (Sprite* s = loadInto(_frontCrossRenderer, name, texType)) s->setVisible(_isSelected);
}

void CheckBox::loadTextureBackGroundDisabled(const std::string& name, TextureResType texType) {
    if (Sprite* s = loadInto(_backGroundBoxDisabledRenderer, name, texType)) s->setVisible(false);
}

void CheckBox::loadTextureFrontCrossDisabled(const std::string& name, TextureResType texType) {
    if (Sprite* s = loadInto(_frontCrossDisabledRenderer, name, texType)) s->setVisible(false);
}

// Only the cross's visibility follows the state.
void CheckBox::setSelected(bool selected) {
    _isSelected = selected;
    if (_frontCrossRenderer) _frontCrossRenderer->setVisible(selected);
}

// The base handling runs first, then the toggle, and only then are the listeners told, with the
// new state.
void CheckBox::releaseUpEvent() {
    Widget::releaseUpEvent();
    setSelected(!_isSelected);
    dispatchSelectChangedEvent(_isSelected);
}

void CheckBox::dispatchSelectChangedEvent(bool selected) {
    // Held for the whole dispatch, since a listener may drop the last other reference to the box.
    // The callback and selector are copied first so a listener that replaces them does not destroy
    // the one running.
    retain();
    if (_checkBoxEventCallback) {
        ccCheckBoxCallback callback = _checkBoxEventCallback;
        callback(this, selected ? EventType::SELECTED : EventType::UNSELECTED);
    }
    if (_checkBoxEventListener && _checkBoxEventSelector) {
        Ref* target = _checkBoxEventListener;
        SEL_SelectedStateEvent selector = _checkBoxEventSelector;
        // Kept alive for the call even if the selector replaces or clears the listener.
        target->retain();
        (target->*selector)(this, int(selected ? CheckBoxEventType::CHECKBOX_STATE_EVENT_SELECTED
                                               : CheckBoxEventType::CHECKBOX_STATE_EVENT_UNSELECTED));
        target->release();
    }
    release();
}

// Retains the new target before releasing the old one, so passing the same target again does not
// free it; a null target clears the listener. Only one target and selector are kept.
void CheckBox::addEventListenerCheckBox(Ref* target, SEL_SelectedStateEvent selector) {
    if (target) target->retain();
    if (_checkBoxEventListener) _checkBoxEventListener->release();
    _checkBoxEventListener = target;
    _checkBoxEventSelector = selector;
}

// Replaces any earlier callback; only one is kept.
void CheckBox::addEventListener(const ccCheckBoxCallback& callback) {
    _checkBoxEventCallback = callback;
}

// Null until a background texture is loaded.
Node* CheckBox::getVirtualRenderer() { return _backGroundBoxRenderer; }

// A model that is not a CheckBox is ignored. The background file name is copied without loading
// its texture, the selection is set without telling listeners, and the callback is shared, but the
// target and selector are not copied.
void CheckBox::copySpecialProperties(Widget* widget) {
    CheckBox* box = dynamic_cast<CheckBox*>(widget);
    if (!box) return;
    _backGroundFileName = box->_backGroundFileName;
    setSelected(box->_isSelected);
    setZoomScale(box->_zoomScale);
    _checkBoxEventCallback = box->_checkBoxEventCallback;
}

} // namespace ui
} // namespace cocos2d
