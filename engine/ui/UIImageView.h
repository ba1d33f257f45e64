#pragma once
// An image widget: one nine-slice sprite showing a texture or a part of it,
// at the texture's size or, with scale9 on, sliced by its cap insets to the
// widget's size.
#include <string>

#include "ui/UIWidget.h"

namespace cocos2d {

namespace ui {

class Scale9Sprite;

class ImageView : public Widget {
public:
    ImageView() {}
    static ImageView* create();
    static ImageView* create(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);
    static Ref* createInstance();
    bool init() override;
    virtual bool init(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);

    void loadTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    const std::string& getFileName() const { return _textureFile; }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _textureRect; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }

    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Scale9Sprite* _imageRenderer{nullptr};
    std::string _textureFile;
    TextureResType _imageTexType{TextureResType::LOCAL};
    Rect _textureRect;
    Rect _capInsets;
    bool _scale9Enabled{false};
    Size _imageTextureSize;
};

} // namespace ui
} // namespace cocos2d
