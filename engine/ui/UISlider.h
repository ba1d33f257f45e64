#pragma once
// A slider: a bar, a progress bar filled to the percentage and a ball at
// that place; pressing or dragging on it sets the percentage from the touch
// position along the bar and tells its listeners. With scale9 on, the bar
// and the progress bar are sliced by their cap insets to the slider's size
// (the progress bar to its percentage of the width).
#include <functional>
#include <string>

#include "ui/UIWidget.h"

namespace cocos2d {

class Sprite;

namespace ui {

class Scale9Sprite;

enum class SliderEventType { SLIDER_PERCENTCHANGED };
typedef void (Ref::*SEL_SlidPercentChangedEvent)(Ref*, int);

class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED };
    typedef std::function<void(Ref*, Slider::EventType)> ccSliderCallback;

    Slider() {}
    ~Slider() override;
    static Slider* create();
    static Slider* create(const std::string& barTextureName, const std::string& normalBallTextureName,
                          TextureResType resType = TextureResType::LOCAL);
    static Ref* createInstance();
    bool init() override;

    void loadBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType texType = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& normal, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTexturePressed(const std::string& pressed, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTextureDisabled(const std::string& disabled, TextureResType resType = TextureResType::LOCAL);
    const std::string& getBarFileName() const { return _textureFile; }

    void setScale9Enabled(bool able);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsBarRenderer(const Rect& capInsets);
    const Rect& getCapInsetsBarRenderer() const { return _capInsetsBarRenderer; }
    void setCapInsetProgressBarRebderer(const Rect& capInsets);
    const Rect& getCapInsetsProgressBarRebderer() const { return _capInsetsProgressBarRenderer; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    // Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return _percent; }

    void addEventListenerSlider(Ref* target, SEL_SlidPercentChangedEvent selector);
    void addEventListener(const ccSliderCallback& callback);

    bool hitTest(const Vec2& pt) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    Node* getVirtualRenderer() override;
    // Where the ball stands, in the slider's own space.
    Vec2 getBallPosition() const;

protected:
    void onSizeChanged() override;
    int percentFromPoint(const Vec2& nodeLocation) const;
    void percentChangedEvent();
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    Sprite* ensureRenderer(Sprite*& renderer, int z);
    Scale9Sprite* ensureBarRenderer(Scale9Sprite*& renderer, int z);

    Scale9Sprite* _barRenderer{nullptr};
    Scale9Sprite* _progressBarRenderer{nullptr};
    Sprite* _slidBallNormalRenderer{nullptr};
    Sprite* _slidBallPressedRenderer{nullptr};
    Sprite* _slidBallDisabledRenderer{nullptr};
    std::string _textureFile;
    int _percent{0};
    bool _scale9Enabled{false};
    Rect _capInsetsBarRenderer;
    Rect _capInsetsProgressBarRenderer;
    float _zoomScale{0.1f};
    Ref* _sliderEventListener{nullptr};
    SEL_SlidPercentChangedEvent _sliderEventSelector{nullptr};
    ccSliderCallback _eventCallback;
};

} // namespace ui
} // namespace cocos2d
