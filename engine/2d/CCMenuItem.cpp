#include "2d/CCMenuItem.h"
#include "base/lv_core_shells.h"
#include "base/CCScriptSupport.h"
#include "base/CCConsole.h"

cocos2d::MenuItem::~MenuItem() {
}

namespace cocos2d {

namespace {
template <class T>
T* autoreleased(T* item, bool ok) {
    if (item && ok) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}
} // namespace

MenuItem* MenuItem::create() { return create(ccMenuCallback()); }

MenuItem* MenuItem::create(const ccMenuCallback& callback) {
    auto* ret = new (std::nothrow) MenuItem();
    return autoreleased(ret, ret && ret->initWithCallback(callback));
}

bool MenuItem::initWithCallback(const ccMenuCallback& callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

void MenuItem::activate() {
    if (!_enabled) return;
    ++_activations;
    // The callback or the script may drop the last other reference.
    retain();
    if (_callback) {
        ccMenuCallback callback = _callback;
        callback(this);
    }
    BasicScriptData data(this);
    ScriptEventRecord event(kMenuClickedEvent, &data);
    ScriptEngineManager::sendEventToScript(event);
    release();
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite) {
    return create(normalSprite, selectedSprite, disabledSprite, ccMenuCallback());
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                       const ccMenuCallback& callback) {
    auto* ret = new (std::nothrow) MenuItemSprite();
    return autoreleased(ret, ret && ret->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                          const ccMenuCallback& callback) {
    initWithCallback(callback);
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    if (normalSprite) setContentSize(normalSprite->getContentSize());
    return true;
}

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, ccMenuCallback()); }

MenuItemLabel* MenuItemLabel::create(Node* label, const ccMenuCallback& callback) {
    auto* ret = new (std::nothrow) MenuItemLabel();
    return autoreleased(ret, ret && ret->initWithLabel(label, callback));
}

bool MenuItemLabel::initWithLabel(Node* label, const ccMenuCallback& callback) {
    initWithCallback(callback);
    setLabel(label);
    if (label) setContentSize(label->getContentSize());
    return true;
}

MenuItemAtlasFont* MenuItemAtlasFont::create(const std::string& value, const std::string& charMapFile, int itemWidth,
                                             int itemHeight, char startCharMap) {
    auto* ret = new (std::nothrow) MenuItemAtlasFont();
    return autoreleased(ret, ret && ret->initWithString(value, charMapFile, itemWidth, itemHeight, startCharMap,
                                                        ccMenuCallback()));
}

bool MenuItemAtlasFont::initWithString(const std::string& value, const std::string& charMapFile, int itemWidth,
                                       int itemHeight, char startCharMap, const ccMenuCallback& callback) {
    initWithLabel(nullptr, callback);
    _text = value;
    _charMapFile = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startCharMap = startCharMap;
    return true;
}

MenuItemFont* MenuItemFont::create(const std::string& value) { return create(value, ccMenuCallback()); }

MenuItemFont* MenuItemFont::create(const std::string& value, const ccMenuCallback& callback) {
    auto* ret = new (std::nothrow) MenuItemFont();
    return autoreleased(ret, ret && ret->initWithString(value, callback));
}

bool MenuItemFont::initWithString(const std::string& value, const ccMenuCallback& callback) {
    initWithLabel(nullptr, callback);
    _text = value;
    _fontName = s_fontName();
    _fontSize = s_fontSize();
    return true;
}

MenuItemToggle* MenuItemToggle::create() {
    auto* ret = new (std::nothrow) MenuItemToggle();
    return autoreleased(ret, ret && ret->initWithCallback(ccMenuCallback()));
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    auto* ret = new (std::nothrow) MenuItemToggle();
    return autoreleased(ret, ret && ret->initWithItem(item));
}

bool MenuItemToggle::initWithItem(MenuItem* item) {
    initWithCallback(ccMenuCallback());
    _subItems.clear();
    if (item) _subItems.pushBack(item);
    _selectedIndex = 0;
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (item) _subItems.pushBack(item);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return ssize_t(_selectedIndex) < _subItems.size() ? _subItems.at(ssize_t(_selectedIndex)) : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (ssize_t(index) >= _subItems.size()) {
        if (!_subItems.empty()) log("MenuItemToggle::setSelectedIndex: index %u out of range", index);
        return;
    }
    _selectedIndex = index;
}

void MenuItemToggle::activate() {
    if (_enabled && !_subItems.empty()) _selectedIndex = (_selectedIndex + 1) % unsigned(_subItems.size());
    MenuItem::activate();
}

} // namespace cocos2d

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

