#pragma once
// Menu items: the clickable node with its enabled and selected states and
// click callback, and the items that show a label, three images or one of
// several sub-items. What an item shows is its child.
#include "base/lv_core_forward.h"
#include <functional>
#include <string>
#include "2d/CCNode.h"
#include "base/CCVector.h"

namespace cocos2d {

typedef std::function<void(Ref*)> ccMenuCallback;

class MenuItem : public Node {
public:
    MenuItem() {}
    ~MenuItem() override;
    static MenuItem* create();
    static MenuItem* create(const ccMenuCallback& callback);
    bool initWithCallback(const ccMenuCallback& callback);
    void setCallback(const ccMenuCallback& callback) { _callback = callback; }

    // A click: the engine callback, then the menu-click event for scripts
    // (nothing while the item is disabled).
    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    virtual bool isSelected() const { return _selected; }
    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool value) { _enabled = value; }
    // The item's box in its parent's space.
    Rect rect() const;
    // Number of activations that reached the item while enabled.
    unsigned int getActivationCount() const { return _activations; }

protected:
    bool _enabled{true};
    bool _selected{false};
    unsigned int _activations{0};
    ccMenuCallback _callback;
};

// An item of three images (nodes): the normal one, the selected one while
// selected, the disabled one while disabled (the normal one when missing).
class MenuItemSprite : public MenuItem {
public:
    MenuItemSprite() {}
    ~MenuItemSprite() override;
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite = nullptr);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                  const ccMenuCallback& callback);
    bool initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                              const ccMenuCallback& callback);
    Node* getNormalImage() const { return _normalImage; }
    void setNormalImage(Node* image);
    Node* getSelectedImage() const { return _selectedImage; }
    void setSelectedImage(Node* image);
    Node* getDisabledImage() const { return _disabledImage; }
    void setDisabledImage(Node* image);
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    // Shows the image that fits the item's state.
    virtual void updateImagesVisibility();
    void replaceImage(Node*& slot, Node* image, int tag);

    Node* _normalImage{nullptr};    // retained; children of the item
    Node* _selectedImage{nullptr};
    Node* _disabledImage{nullptr};
};

// An image item made from image files (a name that is no file gives no image).
class MenuItemImage : public MenuItemSprite {
public:
    MenuItemImage() {}
    ~MenuItemImage() override;
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const ccMenuCallback& callback);
    bool init() override;
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const ccMenuCallback& callback);
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);
};

// An item that shows a label node; its text colour turns to the disabled
// colour while it is disabled.
class MenuItemLabel : public MenuItem {
public:
    MenuItemLabel() {}
    static MenuItemLabel* create(Node* label);
    static MenuItemLabel* create(Node* label, const ccMenuCallback& callback);
    bool initWithLabel(Node* label, const ccMenuCallback& callback);
    // The text of the label (the labels of every kind have one).
    void setString(const std::string& text);
    std::string getString() const;
    Node* getLabel() const { return _label; }
    // The label becomes the item's child and gives it its size.
    void setLabel(Node* label);
    const Color3B& getDisabledColor() const { return _disabledColor; }
    void setDisabledColor(const Color3B& color) { _disabledColor = color; }
    void setEnabled(bool enabled) override;
    ~MenuItemLabel() override;

protected:
    Node* _label{nullptr};  // retained; a child of the item
    Color3B _colorBackup{Color3B::WHITE};
    Color3B _disabledColor{Color3B(126, 126, 126)};
};

// A label item drawn from a character map.
class MenuItemAtlasFont : public MenuItemLabel {
public:
    MenuItemAtlasFont() {}
    ~MenuItemAtlasFont() override;
    static MenuItemAtlasFont* create(const std::string& value, const std::string& charMapFile, int itemWidth,
                                     int itemHeight, char startCharMap);
    // An item without a label when the character map cannot be read.
    bool initWithString(const std::string& value, const std::string& charMapFile, int itemWidth, int itemHeight,
                        char startCharMap, const ccMenuCallback& callback);
    const std::string& getCharMapFile() const { return _charMapFile; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    char getStartCharMap() const { return _startCharMap; }

protected:
    std::string _charMapFile;
    int _itemWidth{0};
    int _itemHeight{0};
    char _startCharMap{0};
};

// A label item in a system font: the class-wide font for new items and the
// item's own.
class MenuItemFont : public MenuItemLabel {
public:
    MenuItemFont() {}
    ~MenuItemFont() override;
    static MenuItemFont* create(const std::string& value = "");
    static MenuItemFont* create(const std::string& value, const ccMenuCallback& callback);
    bool initWithString(const std::string& value, const ccMenuCallback& callback);
    // The font of the items made from now on (a restart gives the defaults,
    // 32 and "Marker Felt", back).
    static void setFontSize(int size);
    static int getFontSize() { return s_fontSize(); }
    static void setFontName(const std::string& name);
    static const std::string& getFontName() { return s_fontName(); }
    void setFontSizeObj(int size);
    int getFontSizeObj() const { return _fontSize; }
    void setFontNameObj(const std::string& name);
    const std::string& getFontNameObj() const { return _fontName; }

protected:
    void restyleLabel();

    static constexpr int kDefaultFontSize = 32;
    static constexpr const char* kDefaultFontName = "Marker Felt";
    static int& s_fontSize() { static int v = kDefaultFontSize; return v; }
    static std::string& s_fontName() { static std::string v = kDefaultFontName; return v; }
    static void restoreDefaultsAtRestart();
    int _fontSize{s_fontSize()};
    std::string _fontName{s_fontName()};
};

// An item of sub-items of which one, the selected one, is shown; a click
// selects the next one.
class MenuItemToggle : public MenuItem {
public:
    MenuItemToggle() {}
    ~MenuItemToggle() override;
    static MenuItemToggle* create();
    static MenuItemToggle* create(MenuItem* item);
    bool initWithItem(MenuItem* item);
    void addSubItem(MenuItem* item);
    const Vector<MenuItem*>& getSubItems() const { return _subItems; }
    void setSubItems(const Vector<MenuItem*>& items);
    // The selected sub-item (null when there is none).
    MenuItem* getSelectedItem() const;
    unsigned int getSelectedIndex() const { return _selectedIndex; }
    // An index outside the sub-items is ignored.
    void setSelectedIndex(unsigned int index);
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    // Shows the selected sub-item as the only child.
    void showSelected();

    unsigned int _selectedIndex{0};
    Vector<MenuItem*> _subItems;
};

} // namespace cocos2d
