#pragma once
// A label drawn from a character map: each character is one fixed-size item
// of the map, counted from the map's first character.
#include "base/lv_core_forward.h"
#include "2d/CCAtlasNode.h"
#include "2d/CCNode.h"

namespace cocos2d {

class LabelAtlas : public AtlasNode {
public:
    static LabelAtlas* create();
    // Null when the map cannot be read.
    static LabelAtlas* create(const std::string& string, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startCharMap);
    static LabelAtlas* create(const std::string& string, const std::string& fntFile);
    LabelAtlas() {}
    ~LabelAtlas() override;

    // The map as an image file (which must exist), a texture, or a plist
    // naming the image, the item size and the first character.
    bool initWithString(const std::string& string, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startCharMap);
    bool initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    bool initWithString(const std::string& string, const std::string& fntFile);

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return _string; }
    // One quad per character of the text.
    void updateAtlasValues();

    const std::string& getCharMapFile() const { return _charMapFile; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    int getMapStartChar() const { return _mapStartChar; }

protected:
    std::string _string;
    std::string _charMapFile;
    int _itemWidth{0};
    int _itemHeight{0};
    int _mapStartChar{0};
};

} // namespace cocos2d
