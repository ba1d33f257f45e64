// The character-map text widget.
#include "ui/UITextAtlas.h"

#include <new>

#include "2d/CCLabel.h"
#include "base/ccUTF8.h"

namespace cocos2d {
namespace ui {

TextAtlas* TextAtlas::create() {
    TextAtlas* t = new (std::nothrow) TextAtlas();
    if (t && t->init()) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

TextAtlas* TextAtlas::create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    // The widget is returned with its properties set whenever create succeeds. nullptr comes only
    // from a failed create.
    TextAtlas* t = create();
    if (t) t->setProperty(stringValue, charMapFile, itemWidth, itemHeight, startCharMap);
    return t;
}

Ref* TextAtlas::createInstance() { return create(); }
Widget* TextAtlas::createCloneInstance() { return create(); }

bool TextAtlas::init() {
    if (!Widget::init()) return false;
    // The label is created here, once. setProperty and setString only reconfigure it, and tolerate
    // its absence.
    _labelAtlasRenderer = Label::create();
    if (_labelAtlasRenderer) addProtectedChild(_labelAtlasRenderer, -1, -1);
    keepRenderer(_labelAtlasRenderer);
    return true;
}

void TextAtlas::setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    _stringValue = stringValue;
    _charMapFileName = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startCharMap = startCharMap;
    if (_labelAtlasRenderer) {
        // The first character of the map is the byte value of the first char of startCharMap, read
        // as unsigned so bytes above 127 stay positive. An empty string gives 0.
        int first = startCharMap.empty() ? 0 : static_cast<unsigned char>(startCharMap[0]);
        _labelAtlasRenderer->setCharMap(charMapFile, itemWidth, itemHeight, first);
        _labelAtlasRenderer->setString(stringValue);
    }
    // The fields are stored even without a label, so getters, copies and the size stay consistent.
    adaptRenderers();
}

void TextAtlas::setString(const std::string& value) {
    _stringValue = value;
    if (_labelAtlasRenderer) _labelAtlasRenderer->setString(value);
    adaptRenderers();
}

ssize_t TextAtlas::getStringLength() const {
    return ssize_t(StringUtils::getCharacterCountInUTF8String(_stringValue));
}

// The widget is as large as its items.
void TextAtlas::adaptRenderers() {
    // The width is the item width times the number of UTF-8 characters. For example, "12345" with
    // 20x30 items gives a 100x30 widget, and an empty string gives zero width.
    Size size(float(_itemWidth) * float(getStringLength()), float(_itemHeight));
    ProtectedNode::setContentSize(size);
    _customSize = size;
    if (_labelAtlasRenderer) _labelAtlasRenderer->setPosition(Vec2(size.width / 2, size.height / 2));
}

Node* TextAtlas::getVirtualRenderer() { return _labelAtlasRenderer; }

void TextAtlas::copySpecialProperties(Widget* widget) {
    // Anything other than a TextAtlas is ignored. A match is rebuilt through setProperty, which
    // also resizes the copy.
    TextAtlas* atlas = dynamic_cast<TextAtlas*>(widget);
    if (atlas)
        setProperty(atlas->_stringValue, atlas->_charMapFileName, atlas->_itemWidth, atlas->_itemHeight,
                    atlas->_startCharMap);
}

} // namespace ui
} // namespace cocos2d
