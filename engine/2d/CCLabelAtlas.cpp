/*
 * Builds a label from a character map. The create functions construct and initialize it, then
 * return it autoreleased or return null. Each initializer checks the map and the item size before
 * storing them, then calls setString. setString records the text, sizes the node to one item per
 * UTF-8 code point and rebuilds the quads through updateAtlasValues, so the item size and the
 * first character must already be set when it runs.
 */
#include "2d/CCLabelAtlas.h"

#include "2d/CCLabelLayout.h"
#include "2d/CCDrawQuads.h"
#include "base/lv_core_shells.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCTexture2D.h"

namespace cocos2d {

namespace {
// The create functions end here. The label is kept and autoreleased only when it exists and its
// initializer succeeded; otherwise it is deleted (nothing on null) and null is returned.
LabelAtlas* autoreleased(LabelAtlas* label, bool ok) {
    if (label && ok) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}
} // namespace

LabelAtlas* LabelAtlas::create() {
    auto* ret = new (std::nothrow) LabelAtlas();
    return autoreleased(ret, ret && ret->init());
}

LabelAtlas* LabelAtlas::create(const std::string& string, const std::string& charMapFile, int itemWidth, int itemHeight,
                               int startCharMap) {
    auto* ret = new (std::nothrow) LabelAtlas();
    return autoreleased(ret, ret && ret->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap));
}

LabelAtlas* LabelAtlas::create(const std::string& string, const std::string& fntFile) {
    auto* ret = new (std::nothrow) LabelAtlas();
    return autoreleased(ret, ret && ret->initWithString(string, fntFile));
}

LabelAtlas::~LabelAtlas() {}

bool LabelAtlas::initWithString(const std::string& string, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    FileUtils* files = FileUtils::getInstance();
    // The map is found through the file search path. An empty name or a file that is not found
    // fails before any member changes.
    if (charMapFile.empty() || !files->isFileExist(files->fullPathForFilename(charMapFile))) return false;
    if (itemWidth <= 0 || itemHeight <= 0) return false;
    _charMapFile = charMapFile;
    setTexture(textureOfImageFile(charMapFile));
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _mapStartChar = startCharMap;
    // This comes last because it reads the item size and first character stored just above.
    setString(string);
    return true;
}

bool LabelAtlas::initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight,
                                int startCharMap) {
    if (!texture || itemWidth <= 0 || itemHeight <= 0) return false;
    // Clearing the file name makes getCharMapFile return empty for a label whose map came from a
    // texture.
    _charMapFile.clear();
    setTexture(texture);
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _mapStartChar = startCharMap;
    setString(string);
    return true;
}

bool LabelAtlas::initWithString(const std::string& string, const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = fntFile.empty() ? std::string() : files->fullPathForFilename(fntFile);
    if (path.empty() || !files->isFileExist(path)) return false;
    ValueMap dict = files->getValueMapFromFile(fntFile);
    // A missing numeric key reads as 0. A zero item size then fails the item-size check in the
    // image-file initializer.
    auto number = [&](const char* key) {
        auto it = dict.find(key);
        return it == dict.end() ? 0 : it->second.asInt();
    };
    auto image = dict.find("textureFilename");
    if (image == dict.end()) return false;
    // The image is named relative to the plist.
    std::string imagePath = path.substr(0, path.find_last_of('/') + 1) + image->second.asString();
    // For the path "fonts/digits.plist" and textureFilename "digits.png", imagePath is
    // "fonts/digits.png". A path with no '/' gives npos + 1 = 0, which leaves the bare name.
    return initWithString(string, imagePath, number("itemWidth"), number("itemHeight"), number("firstChar"));
}

void LabelAtlas::setString(const std::string& text) {
    _string = text;
    size_t length = utf8CodePoints(text).size();
    // Width counts code points, not bytes: three characters with 16-pixel items give a width of
    // 48. Empty text also gets zero height.
    setContentSize(Size(float(length) * float(_itemWidth), length ? float(_itemHeight) : 0.0f));
    updateAtlasValues();
}

void LabelAtlas::updateAtlasValues() {
    std::vector<uint32_t> codes = utf8CodePoints(_string);
    // The atlas node cuts its items by its own item size.
    AtlasNode::_itemWidth = _itemWidth;
    AtlasNode::_itemHeight = _itemHeight;
    // The quads are rebuilt from scratch on every call.
    _quads.clear();
    for (size_t i = 0; i < codes.size(); ++i) {
        V3F_C4B_T2F_Quad quad;
        // Item i starts at x = i * itemWidth: with 16-pixel items, the third code point (i = 2)
        // starts at 32.
        Rect box(float(i) * float(_itemWidth), 0, float(_itemWidth), float(_itemHeight));
        // Characters outside the map keep their place but show nothing.
        if (itemQuad(long(codes[i]) - long(_mapStartChar), box, &quad)) _quads.push_back(quad);
    }
    setQuadsToDraw(ssize_t(codes.size()));
}

} // namespace cocos2d
