/*
 * Declares a button control that keeps per-state maps of titles, title colors, title labels and
 * nine-slice backgrounds. Each map is looked up with a fallback to the normal state's entry.
 * needsLayout resolves the current state's entries into the two current-part slots, shows only
 * those, and sizes the button from the title plus margins or from a preferred size. setHighlighted
 * also runs a short zoom while a touch is tracked.
 */
#pragma once
// A push button: a title label and a nine-slice background per control
// state (falling back to the normal state's), sized to the title plus
// margins or to a preferred size, zooming while pressed.
#include <map>
#include <string>

#include "base/ccTypes.h"
#include "extensions/CCControl.h"

namespace cocos2d {
class SpriteFrame;
namespace ui {
class Scale9Sprite;
}
} // namespace cocos2d

namespace cocos2d {
namespace extension {

class ControlButton : public Control {
public:
    static ControlButton* create();
    static ControlButton* create(ui::Scale9Sprite* sprite);
    static ControlButton* create(Node* label, ui::Scale9Sprite* backgroundSprite);
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);
    ControlButton();
    ~ControlButton() override;

    bool init() override;
    virtual bool initWithLabelAndBackgroundSprite(Node* label, ui::Scale9Sprite* backgroundSprite);
    virtual bool initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& fontName,
                                                     float fontSize);
    virtual bool initWithBackgroundSprite(ui::Scale9Sprite* sprite);

    void needsLayout() override;
    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    // True while a touch that began inside is tracked; setHighlighted zooms only then.
    bool isPushed() const { return _pushed; }
    bool doesAdjustBackgroundImage() const { return _doesAdjustBackgroundImage; }
    void setAdjustBackgroundImage(bool adjust);
    bool getZoomOnTouchDown() const { return _zoomOnTouchDown; }
    void setZoomOnTouchDown(bool zoom) { _zoomOnTouchDown = zoom; }
    float getScaleRatio() const { return _scaleRatio; }
    // Scale reached by the press zoom; the default 1.1 enlarges the button by a tenth.
    void setScaleRatio(float ratio) { _scaleRatio = ratio; }

    // The title, its colour and label of the current state.
    const std::string& getCurrentTitle() const { return _currentTitle; }
    const Color3B& getCurrentTitleColor() const { return _currentTitleColor; }

    virtual std::string getTitleForState(State state);
    virtual void setTitleForState(const std::string& title, State state);
    virtual Color3B getTitleColorForState(State state) const;
    virtual void setTitleColorForState(const Color3B& color, State state);
    virtual Node* getTitleLabelForState(State state);
    virtual void setTitleLabelForState(Node* label, State state);
    // A system-font label for the state's title in that font.
    virtual void setTitleTTFForState(const std::string& fontName, State state);
    virtual const std::string& getTitleTTFForState(State state);
    virtual void setTitleTTFSizeForState(float size, State state);
    virtual float getTitleTTFSizeForState(State state);
    // A bitmap-font label for the state's title (kept as it is when the
    // font cannot be read).
    virtual void setTitleBMFontForState(const std::string& fntFile, State state);
    virtual const std::string& getTitleBMFontForState(State state);

    virtual ui::Scale9Sprite* getBackgroundSpriteForState(State state);
    virtual void setBackgroundSpriteForState(ui::Scale9Sprite* sprite, State state);
    virtual void setBackgroundSpriteFrameForState(SpriteFrame* spriteFrame, State state);

    Node* getTitleLabel() const { return _titleLabel; }
    void setTitleLabel(Node* label);
    ui::Scale9Sprite* getBackgroundSprite() const { return _backgroundSprite; }
    void setBackgroundSprite(ui::Scale9Sprite* sprite);

    // Returns the horizontal margin, the same value setMargins stores in _marginH.
    int getHorizontalOrigin() const { return _marginH; }
    int getVerticalMargin() const { return _marginV; }
    virtual void setMargins(int marginH, int marginV);
    const Vec2& getLabelAnchorPoint() const { return _labelAnchorPoint; }
    void setLabelAnchorPoint(const Vec2& anchor);
    const Size& getPreferredSize() const { return _preferredSize; }
    void setPreferredSize(const Size& size);

protected:
    // Map key of a state is its bit value, so normal is 1, highlighted 2, disabled 4 and selected
    // 8.
    static int key(State s) { return int(s); }

    // Resolved by needsLayout from the maps; the getters report the state as of the last layout.
    std::string _currentTitle;
    Color3B _currentTitleColor = Color3B::WHITE;
    // The label shown now is one of the map's labels, held here with its own extra reference.
    Node* _titleLabel = nullptr;                  // retained
    ui::Scale9Sprite* _backgroundSprite = nullptr;  // retained
    std::map<int, std::string> _titles;
    std::map<int, Color3B> _titleColors;
    // One reference per entry, released when the entry is replaced or the button ends; the same
    // label may sit under several states.
    std::map<int, Node*> _titleLabels;                 // retained
    std::map<int, ui::Scale9Sprite*> _backgroundSprites;  // retained
    // Adjust sizes the background to the title plus margins; setPreferredSize with a non-zero size
    // turns it off.
    bool _doesAdjustBackgroundImage = true, _zoomOnTouchDown = true;
    float _scaleRatio = 1.1f;
    // Added on each side when adjusting: 24 per side horizontally and 12 vertically by default.
    int _marginH = 24, _marginV = 12;
    Vec2 _labelAnchorPoint{0.5f, 0.5f};
    // Zero means none is set; a non-zero size is pushed to every background sprite, including ones
    // added later.
    Size _preferredSize;
    // Keeps needsLayout idle until initialization has filled the normal-state entries.
    bool _inited = false;
};

} // namespace extension
} // namespace cocos2d
