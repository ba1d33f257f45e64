/*
 * Declares a widget that shows a string through a bitmap-font Label, made lazily and held as a
 * protected child. The font file and string are kept in members, so getters and clones read them
 * without asking the label.
 */
#pragma once
// A text drawn with a bitmap font file.
#include <string>
#include <sys/types.h>

#include "ui/UIWidget.h"

namespace cocos2d {

class Label;

namespace ui {

class TextBMFont : public Widget {
public:
    TextBMFont() {}
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& filename);
    static Ref* createInstance();
    bool init() override;

    void setFntFile(const std::string& fileName);
    const std::string& getFntFile() const { return _fntFileName; }
    void setString(const std::string& value);
    const std::string& getString() const { return _stringValue; }
    // Counts UTF-8 characters, not bytes.
    ssize_t getStringLength() const;

    Node* getVirtualRenderer() override;

protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    Label* renderer();

    Label* _labelBMFontRenderer{nullptr};
    std::string _fntFileName;
    std::string _stringValue;
};

} // namespace ui
} // namespace cocos2d
