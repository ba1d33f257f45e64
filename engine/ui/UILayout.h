#pragma once
// Containers: a layout places its widget children by their layout
// parameters (absolutely, in a vertical or horizontal line, or relative to
// the layout and to each other) whenever its layout is requested (a child
// added, removed or resized, the layout resized, a type or a parameter
// set). Each pass puts each child in its slot plus what its running
// actions have moved it by so far, so a hop in progress lands in the new
// slot, and a place a script gave it gives way (see Widget::placeInSlot).
// It draws
// a background of one colour, a gradient or an image (nine-sliced to its
// size when scale9 is on) under them, clipped to
// its bounds when clipping is on. HBox, VBox and RelativeBox are layouts of
// a fixed type.
#include <string>

#include "ui/UIWidget.h"
#include "base/ccTypes.h"

namespace cocos2d {

class DrawNode;
class LayerColor;
class LayerGradient;

namespace ui {

class Scale9Sprite;

class LayoutProtocol {
public:
    virtual ~LayoutProtocol() {}
    virtual void doLayout() = 0;
};

class Layout : public Widget, public LayoutProtocol {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL, RELATIVE };
    enum class ClippingType { STENCIL, SCISSOR };
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    Layout();
    ~Layout() override;
    static Layout* create();
    static Ref* createInstance();
    bool init() override;

    // --- background
    void setBackGroundImage(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void setBackGroundImageCapInsets(const Rect& capInsets);
    const Rect& getBackGroundImageCapInsets() const { return _backGroundImageCapInsets; }
    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return _backGroundScale9Enabled; }
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return _cColor; }
    void setBackGroundColor(const Color3B& startColor, const Color3B& endColor);
    const Color3B& getBackGroundStartColor() const { return _gStartColor; }
    const Color3B& getBackGroundEndColor() const { return _gEndColor; }
    void setBackGroundColorOpacity(GLubyte opacity);
    GLubyte getBackGroundColorOpacity() const { return _cOpacity; }
    void setBackGroundColorVector(const Vec2& vector);
    const Vec2& getBackGroundColorVector() const { return _alongVector; }
    void setBackGroundImageColor(const Color3B& color);
    const Color3B& getBackGroundImageColor() const { return _backGroundImageColor; }
    void setBackGroundImageOpacity(GLubyte opacity);
    GLubyte getBackGroundImageOpacity() const { return _backGroundImageOpacity; }
    void removeBackGroundImage();
    const Size& getBackGroundImageTextureSize() const { return _backGroundImageTextureSize; }
    const std::string& getBackGroundImageFileName() const { return _backGroundImageFileName; }

    // --- clipping
    virtual void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    void setClippingType(ClippingType type) { _clippingType = type; }
    ClippingType getClippingType() const { return _clippingType; }
    virtual bool isClippingEnabled() const { return _clippingEnabled; }
    // The part of the world this layout (and its clipping ancestors) shows.
    Rect getClippingRect();

    // --- layout
    virtual void setLayoutType(Type type);
    virtual Type getLayoutType() const { return _layoutType; }
    void requestDoLayout() { _doLayoutDirty = true; }
    virtual void forceDoLayout();
    void doLayout() override;
    bool isLayoutDirty() const { return _doLayoutDirty; }

    // --- focus
    void setLoopFocus(bool loop) { _loopFocus = loop; }
    bool isLoopFocus() const { return _loopFocus; }
    void setPassFocusToChild(bool pass) { _passFocusToChild = pass; }
    bool isPassFocusToChild() const { return _passFocusToChild; }

    // Children added to a layout are laid out at the next visit.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, unsigned int parentFlags) override;
    using Node::visit;

    // Told, after the fact, of each child that left this layout, whoever
    // removed it (the child itself with removeFromParent included); null
    // when all the children were removed at once. A view whose content this
    // layout holds keeps its own lists by it, and clears it when it goes.
    void setChildLeftCallback(std::function<void(Node*)> callback) { _childLeft = std::move(callback); }

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;
    void updateBackGround();
    void updateBackGroundImage();
    void doLinearLayout(bool vertical);
    void doRelativeLayout();

    Type _layoutType{Type::ABSOLUTE};
    bool _doLayoutDirty{true};
    bool _clippingEnabled{false};
    ClippingType _clippingType{ClippingType::STENCIL};
    bool _loopFocus{false};
    bool _passFocusToChild{true};

    BackGroundColorType _colorType{BackGroundColorType::NONE};
    Color3B _cColor{255, 255, 255};
    Color3B _gStartColor{255, 255, 255};
    Color3B _gEndColor{255, 255, 255};
    Vec2 _alongVector{0.0f, -1.0f};
    GLubyte _cOpacity{255};
    LayerColor* _colorRender{nullptr};
    LayerGradient* _gradientRender{nullptr};

    bool _backGroundScale9Enabled{false};
    std::string _backGroundImageFileName;
    TextureResType _bgImageTexType{TextureResType::LOCAL};
    Rect _backGroundImageCapInsets;
    Color3B _backGroundImageColor{255, 255, 255};
    GLubyte _backGroundImageOpacity{255};
    Size _backGroundImageTextureSize;
    Scale9Sprite* _backGroundImage{nullptr};
    // The rectangle drawn into the stencil when clipping by stencil (retained).
    DrawNode* _clippingStencil{nullptr};
    std::function<void(Node*)> _childLeft;
};

class HBox : public Layout {
public:
    HBox() { _layoutType = Type::HORIZONTAL; }
    static HBox* create();
    static HBox* create(const Size& size);
    virtual bool initWithSize(const Size& size);

protected:
    Widget* createCloneInstance() override { return create(); }
};

class VBox : public Layout {
public:
    VBox() { _layoutType = Type::VERTICAL; }
    static VBox* create();
    static VBox* create(const Size& size);
    virtual bool initWithSize(const Size& size);

protected:
    Widget* createCloneInstance() override { return create(); }
};

class RelativeBox : public Layout {
public:
    RelativeBox() { _layoutType = Type::RELATIVE; }
    static RelativeBox* create();
    static RelativeBox* create(const Size& size);
    virtual bool initWithSize(const Size& size);

protected:
    Widget* createCloneInstance() override { return create(); }
};

} // namespace ui
} // namespace cocos2d
