/*
 * Declares a Widget whose look comes from three Scale9Sprite renderers, one per press state, plus
 * an optional Label title. The renderer and title pointers are mutable, so the const
 * ensureRenderers can fill them in while only the const getters are at hand; showRenderer picks
 * the sprite on screen and the three onPressStateChangedTo overrides are where state changes
 * arrive. File name, resource type and cap insets are kept per state, and createCloneInstance with
 * copySpecialProperties carries them over to a copy.
 */
#pragma once
// A button: three nine-slice sprites (normal, pressed, disabled) shown by
// its state, drawn at their texture's size or, with scale9 on, sliced by
// their cap insets to the button's size; a title label, and a zoom while it
// is pressed.
#include <string>

#include "ui/UIWidget.h"
#include "base/ccTypes.h"

namespace cocos2d {

class Label;

namespace ui {

class Scale9Sprite;

class Button : public Widget {
public:
    Button() {}
    ~Button() override;
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);
    static Ref* createInstance();
    bool init() override;
    virtual bool init(const std::string& normalImage, const std::string& selectedImage = "",
                      const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);

    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled = "",
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);
    const std::string& getNormalFileName() const { return _normalFileName; }
    // The pressed state's file name is stored in _clickedFileName, not a field named for pressing.
    const std::string& getPressedFileName() const { return _clickedFileName; }
    const std::string& getDisabledFileName() const { return _disabledFileName; }
    // Only the normal state's resource type has a getter; the pressed and disabled types are kept
    // but cannot be read back.
    TextureResType getNormalTextureType() const { return _normalTexType; }

    void setCapInsets(const Rect& capInsets);
    void setCapInsetsNormalRenderer(const Rect& capInsets);
    const Rect& getCapInsetsNormalRenderer() const { return _capInsetsNormal; }
    void setCapInsetsPressedRenderer(const Rect& capInsets);
    const Rect& getCapInsetsPressedRenderer() const { return _capInsetsPressed; }
    void setCapInsetsDisabledRenderer(const Rect& capInsets);
    const Rect& getCapInsetsDisabledRenderer() const { return _capInsetsDisabled; }
    virtual void setScale9Enabled(bool enable);
    bool isScale9Enabled() const { return _scale9Enabled; }
    // Returns the stored size, not the current size of the normal renderer.
    virtual Size getNormalTextureSize() const { return _normalTextureSize; }

    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    // Stored as given, with no range check; the default is 0.1.
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    void setTitleText(const std::string& text);
    // Returns a copy of the string, not a reference into the label.
    const std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& fontName);
    const std::string getTitleFontName() const;
    // The title label, made on first use.
    Label* getTitleRenderer() const;

    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    // The button's scale while pressed (1 when not zooming).
    float getRendererScale() const { return _rendererScale; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    // Declared const so const getters can create the renderers on demand through the mutable
    // pointers below.
    void ensureRenderers() const;
    void showRenderer(Scale9Sprite* shown);

    // Null until created; mutable so that const members may create them.
    mutable Scale9Sprite* _buttonNormalRenderer{nullptr};
    mutable Scale9Sprite* _buttonClickedRenderer{nullptr};
    mutable Scale9Sprite* _buttonDisableRenderer{nullptr};
    mutable Label* _titleRenderer{nullptr};
    // The last file name loaded for each state, in normal, pressed, disabled order.
    std::string _normalFileName, _clickedFileName, _disabledFileName;
    TextureResType _normalTexType{TextureResType::LOCAL};
    TextureResType _pressedTexType{TextureResType::LOCAL};
    TextureResType _disabledTexType{TextureResType::LOCAL};
    // One cap-inset rectangle per state, used only when scale9 is on.
    Rect _capInsetsNormal, _capInsetsPressed, _capInsetsDisabled;
    Size _normalTextureSize;
    bool _scale9Enabled{false};
    bool _pressedActionEnabled{false};
    // The default zoom is 0.1, and _rendererScale starts at 1, the unzoomed scale.
    float _zoomScale{0.1f};
    float _rendererScale{1.0f};
    std::string _titleText;
    // Title defaults of Arial, size 14 and white, kept in these fields.
    std::string _titleFontName{"Arial"};
    float _titleFontSize{14};
    Color3B _titleColor{255, 255, 255};
};

} // namespace ui
} // namespace cocos2d
