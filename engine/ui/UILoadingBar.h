#pragma once
// A loading bar: a bar sprite shown up to a percentage of its width, from
// the left or from the right; with scale9 on, the bar is sliced by its cap
// insets to that part of the widget's width instead of squeezed.
#include <string>

#include "ui/UIWidget.h"

namespace cocos2d {

namespace ui {

class Scale9Sprite;

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    LoadingBar() {}
    static LoadingBar* create();
    static LoadingBar* create(const std::string& textureName, float percentage = 0);
    static LoadingBar* create(const std::string& textureName, TextureResType texType, float percentage = 0);
    static Ref* createInstance();
    bool init() override;

    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    void loadTexture(const std::string& texture, TextureResType texType = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return _textureFile; }
    TextureResType getTextureType() const { return _renderBarTexType; }
    // Clamped to 0..100 (NaN keeps the old value).
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }

    Node* getVirtualRenderer() override;

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void updateProgressBar();

    Direction _direction{Direction::LEFT};
    float _percent{100};
    Scale9Sprite* _barRenderer{nullptr};
    std::string _textureFile;
    TextureResType _renderBarTexType{TextureResType::LOCAL};
    Size _barRendererTextureSize;
    bool _scale9Enabled{false};
    Rect _capInsets;
};

} // namespace ui
} // namespace cocos2d
