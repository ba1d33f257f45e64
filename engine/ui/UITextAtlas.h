/*
 * A widget that draws its string from a character-map image through one label created at init.
 * setProperty stores the string, map file, item sizes and first character, and passes them to the
 * label. setString changes only the string. Both resize the widget to one item per UTF-8
 * character, so its width is the item width times the character count.
 */
#pragma once
// A text drawn from a character-map image: the label of a char map with
// fixed item sizes and a first character.
#include <string>
#include <sys/types.h>

#include "ui/UIWidget.h"

namespace cocos2d {

class Label;

namespace ui {

class TextAtlas : public Widget {
public:
    TextAtlas() {}
    static TextAtlas* create();
    static TextAtlas* create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap);
    static Ref* createInstance();
    bool init() override;

    void setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& value);
    const std::string& getString() const { return _stringValue; }
    ssize_t getStringLength() const;
    virtual void adaptRenderers() override;
    const std::string& getCharMapFile() const { return _charMapFileName; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    // Only the first character of this string is used as the map's starting character.
    const std::string& getStartCharMap() const { return _startCharMap; }

    Node* getVirtualRenderer() override;

protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Label* _labelAtlasRenderer{nullptr};
    std::string _stringValue;
    std::string _charMapFileName;
    int _itemWidth{0};
    int _itemHeight{0};
    std::string _startCharMap;
};

} // namespace ui
} // namespace cocos2d
