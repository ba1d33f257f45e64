/*
 * Implements the clickable items a menu holds. The base item counts each activation, runs its
 * callback and then sends a click event to the script engine; its subclasses change what the item
 * shows. A sprite item keeps three retained image children and makes at most one visible by
 * enabled and selected state, and an image item builds those images from file names. A label item
 * wraps a label of any of four kinds and greys it while disabled, with the atlas and font items
 * building that label. A toggle shows its selected sub-item as a tagged child and advances it on
 * each activation.
 */
#include "2d/CCMenuItem.h"
#include "base/CCRefHold.h"

#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCLabelBMFont.h"
#include "2d/CCLabelTTF.h"
#include "2d/CCSprite.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCScriptSupport.h"
#include "base/lv_core_shells.h"
#include "platform/CCFileUtils.h"

namespace cocos2d {

namespace {
// Shared tail of the create functions. On failed allocation or initialisation the object, or null,
// is deleted; otherwise it is autoreleased.
template <class T>
T* autoreleased(T* item, bool ok) {
    if (item && ok) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

// The tags of the images of a sprite item and of the shown sub-item of a toggle.
const int kNormalTag = 0x1;
const int kSelectedTag = 0x2;
const int kDisabledTag = 0x3;
// The child carrying this tag is the sub-item a toggle currently shows; setSubItems and
// showSelected find it by this tag.
const int kCurrentItemTag = 0x0c05001;

// The text of a label node of any kind; false for another node.
bool labelText(Node* label, std::string* text) {
    if (auto* l = dynamic_cast<Label*>(label)) *text = l->getString();
    else if (auto* t = dynamic_cast<LabelTTF*>(label)) *text = t->getString();
    else if (auto* b = dynamic_cast<LabelBMFont*>(label)) *text = b->getString();
    else if (auto* a = dynamic_cast<LabelAtlas*>(label)) *text = a->getString();
    else return false;
    return true;
}

bool setLabelText(Node* label, const std::string& text) {
    if (auto* l = dynamic_cast<Label*>(label)) l->setString(text);
    else if (auto* t = dynamic_cast<LabelTTF*>(label)) t->setString(text);
    else if (auto* b = dynamic_cast<LabelBMFont*>(label)) b->setString(text);
    else if (auto* a = dynamic_cast<LabelAtlas*>(label)) a->setString(text);
    else return false;
    return true;
}
} // namespace

// --- MenuItem

MenuItem::~MenuItem() {}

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

// A disabled item does nothing: no count, no callback and no script event.
void MenuItem::activate() {
    if (!_enabled) return;
    ++_activations;
    // The callback or the script may drop the last other reference.
    retain();
    if (_callback) {
        // The callback runs from a copy, so it may replace or clear _callback while it is still
        // running.
        ccMenuCallback callback = _callback;
        callback(this);
    }
    // The script event is sent even when there is no callback.
    BasicScriptData data(this);
    ScriptEventRecord event(kMenuClickedEvent, &data);
    ScriptEngineManager::sendEventToScript(event);
    release();
}

// The bounding box in the parent's space, from position, anchor and size, ignoring scale and
// rotation. Position (100,50), size 40x20 and anchor (0.5,0.5) give a rect at (80,40) of 40x20.
Rect MenuItem::rect() const {
    return Rect(_position.x - _contentSize.width * _anchorPoint.x, _position.y - _contentSize.height * _anchorPoint.y,
                _contentSize.width, _contentSize.height);
}

// --- MenuItemSprite

MenuItemSprite::~MenuItemSprite() {
    if (_normalImage) _normalImage->release();
    if (_selectedImage) _selectedImage->release();
    if (_disabledImage) _disabledImage->release();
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
    // Without a normal image the item keeps its earlier size. Cascading passes the item's colour
    // and opacity down to its images.
    if (_normalImage) setContentSize(_normalImage->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (image == slot) return;
    // An image that already belongs to another node (or is this item or an
    // ancestor of it) cannot be shown here.
    if (image && image->getParent() && image->getParent() != this) return;
    if (image) {
        // The slot's own reference. An image that is already this item's child, for instance in
        // another slot, is not added again but is still retained.
        image->retain();
        if (!image->getParent()) addChild(image, 0, tag);
        // Anchoring at (0,0) lines the image's bottom-left up with the item's origin.
        image->setAnchorPoint(Vec2(0, 0));
        if (image->getParent() != this) {  // refused (an ancestor of the item)
            image->release();
            return;
        }
    }
    // The old image is removed with cleanup, and its slot reference given up, only after the new
    // one is in place.
    if (slot) {
        removeChild(slot, true);
        slot->release();
    }
    slot = image;
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normalImage, image, kNormalTag);
    if (_normalImage) setContentSize(_normalImage->getContentSize());
}
void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(_selectedImage, image, kSelectedTag); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(_disabledImage, image, kDisabledTag); }

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // The disabled image shows only while disabled, the selected image only while enabled and
    // selected, and the normal image otherwise. A disabled item without a disabled image shows its
    // normal image; with no normal image either, every image is hidden.
    Node* shown = _normalImage;
    if (!_enabled && _disabledImage)
        shown = _disabledImage;
    else if (_enabled && _selected && _selectedImage)
        shown = _selectedImage;
    for (Node* image : {_normalImage, _selectedImage, _disabledImage})
        if (image) image->setVisible(image == shown);
}

// --- MenuItemImage

MenuItemImage::~MenuItemImage() {}

MenuItemImage* MenuItemImage::create() {
    auto* ret = new (std::nothrow) MenuItemImage();
    return autoreleased(ret, ret && ret->init());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const ccMenuCallback& callback) {
    auto* ret = new (std::nothrow) MenuItemImage();
    return autoreleased(ret, ret && ret->initWithNormalImage(normalImage, selectedImage, disabledImage, callback));
}

// Empty names give no images, so the content size is left as it was.
bool MenuItemImage::init() { return initWithNormalImage("", "", "", ccMenuCallback()); }

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const ccMenuCallback& callback) {
    // Images are not decoded here: an existing file gives an (empty) sprite.
    auto sprite = [](const std::string& file) -> Node* {
        // An empty name or a file that does not exist leaves that slot without an image.
        if (file.empty()) return nullptr;
        FileUtils* files = FileUtils::getInstance();
        if (!files->isFileExist(files->fullPathForFilename(file))) return nullptr;
        return Sprite::create();
    };
    return initWithNormalSprite(sprite(normalImage), sprite(selectedImage), sprite(disabledImage), callback);
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) { setNormalImage(Sprite::createWithSpriteFrame(frame)); }
void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(Sprite::createWithSpriteFrame(frame));
}
void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

// --- MenuItemLabel

MenuItemLabel::~MenuItemLabel() {
    if (_label) _label->release();
}

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, ccMenuCallback()); }

MenuItemLabel* MenuItemLabel::create(Node* label, const ccMenuCallback& callback) {
    auto* ret = new (std::nothrow) MenuItemLabel();
    return autoreleased(ret, ret && ret->initWithLabel(label, callback));
}

// Before any label is set, the backup is white and the disabled colour a mid grey, which
// setEnabled swaps in.
bool MenuItemLabel::initWithLabel(Node* label, const ccMenuCallback& callback) {
    initWithCallback(callback);
    _colorBackup = Color3B::WHITE;
    setDisabledColor(Color3B(126, 126, 126));
    setLabel(label);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label == _label) return;
    // A label with any parent is refused, including another child of this item. Setting null
    // removes the current label and leaves the content size as it was.
    if (label && label->getParent()) return;  // shown elsewhere already
    if (label) {
        // The item keeps its own reference besides being the parent. If addChild refuses, that
        // reference is dropped again and nothing changes.
        label->retain();
        addChild(label);
        if (label->getParent() != this) {  // refused (an ancestor of the item)
            label->release();
            return;
        }
        label->setAnchorPoint(Vec2(0, 0));
        setContentSize(label->getContentSize());
    }
    if (_label) {
        removeChild(_label, true);
        _label->release();
    }
    _label = label;
}

void MenuItemLabel::setString(const std::string& text) {
    // Only the four label kinds take text; the item's size follows the new text.
    if (_label && setLabelText(_label, text)) setContentSize(_label->getContentSize());
}

std::string MenuItemLabel::getString() const {
    std::string text;
    // Empty when there is no label or it is not one of the label kinds.
    if (_label) labelText(_label, &text);
    return text;
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Only a real change swaps colours: disabling saves the label's current colour and paints it
    // grey, and enabling puts the saved colour back. A colour set on the label while disabled is
    // replaced by the saved one on enabling.
    if (_enabled != enabled && _label) {
        if (!enabled) {
            _colorBackup = _label->getColor();
            _label->setColor(_disabledColor);
        } else {
            _label->setColor(_colorBackup);
        }
    }
    MenuItem::setEnabled(enabled);
}

// --- MenuItemAtlasFont

MenuItemAtlasFont::~MenuItemAtlasFont() {}

MenuItemAtlasFont* MenuItemAtlasFont::create(const std::string& value, const std::string& charMapFile, int itemWidth,
                                             int itemHeight, char startCharMap) {
    auto* ret = new (std::nothrow) MenuItemAtlasFont();
    return autoreleased(ret, ret && ret->initWithString(value, charMapFile, itemWidth, itemHeight, startCharMap,
                                                        ccMenuCallback()));
}

bool MenuItemAtlasFont::initWithString(const std::string& value, const std::string& charMapFile, int itemWidth,
                                       int itemHeight, char startCharMap, const ccMenuCallback& callback) {
    // A map that cannot be read leaves the item without a label (but usable).
    LabelAtlas* label = LabelAtlas::create(value, charMapFile, itemWidth, itemHeight, (unsigned char)startCharMap);
    // On re-initialisation, a map that cannot be read drops the earlier label; the atlas fields
    // below are stored either way.
    if (!label && _label) setLabel(nullptr);
    _charMapFile = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startCharMap = startCharMap;
    return initWithLabel(label, callback);
}

// --- MenuItemFont

MenuItemFont::~MenuItemFont() {}

void MenuItemFont::restoreDefaultsAtRestart() {
    // Registers, under one fixed name, a handler that resets the class-wide font size and name to
    // their defaults when the Director resets.
    Director::getInstance()->addResetListenerOnce("menu item font", [] {
        s_fontSize() = kDefaultFontSize;
        s_fontName() = kDefaultFontName;
    });
}

void MenuItemFont::setFontSize(int size) {
    // Class-wide: only items created afterwards read it, and existing items keep their own font.
    s_fontSize() = size;
    restoreDefaultsAtRestart();
}

void MenuItemFont::setFontName(const std::string& name) {
    s_fontName() = name;
    restoreDefaultsAtRestart();
}

MenuItemFont* MenuItemFont::create(const std::string& value) { return create(value, ccMenuCallback()); }

MenuItemFont* MenuItemFont::create(const std::string& value, const ccMenuCallback& callback) {
    auto* ret = new (std::nothrow) MenuItemFont();
    return autoreleased(ret, ret && ret->initWithString(value, callback));
}

bool MenuItemFont::initWithString(const std::string& value, const ccMenuCallback& callback) {
    _fontName = s_fontName();
    _fontSize = s_fontSize();
    // The item copies the class-wide font at creation; a label that cannot be made fails the whole
    // initialisation.
    Label* label = Label::createWithSystemFont(value, _fontName, float(_fontSize));
    if (!label) return false;
    // Re-initialisation drops the earlier label before the new one is set.
    if (_label) setLabel(nullptr);
    return initWithLabel(label, callback);
}

void MenuItemFont::setFontSizeObj(int size) {
    _fontSize = size;
    restyleLabel();
}

void MenuItemFont::setFontNameObj(const std::string& name) {
    _fontName = name;
    restyleLabel();
}

void MenuItemFont::restyleLabel() {
    // Only a system-font Label is restyled. With any other label the new name or size is stored,
    // but nothing changes on screen.
    if (auto* label = dynamic_cast<Label*>(_label)) {
        label->setSystemFontName(_fontName);
        label->setSystemFontSize(float(_fontSize));
        setContentSize(label->getContentSize());
    }
}

// --- MenuItemToggle

MenuItemToggle::~MenuItemToggle() {}

MenuItemToggle* MenuItemToggle::create() {
    auto* ret = new (std::nothrow) MenuItemToggle();
    // A toggle created this way has no sub-items and shows nothing until one is added.
    return autoreleased(ret, ret && ret->initWithCallback(ccMenuCallback()));
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    auto* ret = new (std::nothrow) MenuItemToggle();
    return autoreleased(ret, ret && ret->initWithItem(item));
}

bool MenuItemToggle::initWithItem(MenuItem* item) {
    initWithCallback(ccMenuCallback());
    Vector<MenuItem*> items;
    if (item) items.pushBack(item);
    setSubItems(items);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    // Null and the toggle itself are refused, but duplicates are kept. Only the first sub-item is
    // shown at once; later ones wait for the index to reach them.
    if (!item || item == this) return;
    _subItems.pushBack(item);
    if (_subItems.size() == 1) showSelected();
}

void MenuItemToggle::setSubItems(const Vector<MenuItem*>& items) {
    // The shown sub-item is removed with cleanup, the toggle itself is filtered out of the list,
    // and the index restarts at 0.
    if (Node* shown = getChildByTag(kCurrentItemTag)) removeChild(shown, true);
    Vector<MenuItem*> kept;
    for (MenuItem* item : items)
        if (item != this) kept.pushBack(item);
    _subItems = kept;
    _selectedIndex = 0;
    showSelected();
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return ssize_t(_selectedIndex) < _subItems.size() ? _subItems.at(ssize_t(_selectedIndex)) : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    // An out-of-range index is ignored, and is logged only when there are sub-items.
    if (ssize_t(index) >= _subItems.size()) {
        if (!_subItems.empty()) log("MenuItemToggle::setSelectedIndex: index %u out of range", index);
        return;
    }
    // Picking the index already shown does nothing. If its sub-item is no longer a child, it is
    // shown again.
    if (index == _selectedIndex && getChildByTag(kCurrentItemTag)) return;
    _selectedIndex = index;
    showSelected();
}

void MenuItemToggle::showSelected() {
    // The item leaving runs its exit handlers, which may drop this toggle.
    RefHold<MenuItemToggle> self(this);
    // Removed without cleanup, so the leaving sub-item keeps its running actions and schedules for
    // when it is shown again.
    if (Node* shown = getChildByTag(kCurrentItemTag)) removeChild(shown, false);
    MenuItem* item = getSelectedItem();
    if (!item) return;
    // A sub-item that is shown elsewhere stays there; the toggle still knows it.
    if (!item->getParent()) addChild(item, 0, kCurrentItemTag);
    // The toggle takes the sub-item's size and centres it, even when the sub-item is shown
    // elsewhere. With the centred anchor that initWithCallback gives, it covers the toggle.
    const Size& s = item->getContentSize();
    setContentSize(s);
    item->setPosition(Vec2(s.width / 2, s.height / 2));
}

void MenuItemToggle::activate() {
    // The index advances before the callback runs, so the callback sees the new sub-item; with
    // three sub-items, index 2 wraps to 0.
    if (_enabled && !_subItems.empty()) setSelectedIndex((_selectedIndex + 1) % unsigned(_subItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : _subItems) item->setEnabled(enabled);
}

} // namespace cocos2d
