// Layouts: background renderers, clipping bounds and the placing of widget
// children by their layout parameters (linear and relative), done at the
// next visit after a change or at once on forceDoLayout.
#include "ui/UILayout.h"

#include <algorithm>
#include <new>
#include <string>
#include <unordered_map>

#include "2d/CCClippingNode.h"
#include "2d/CCDrawNode.h"
#include "2d/CCLayer.h"
#include "2d/CCSprite.h"
#include "base/CCRefHold.h"
#include "renderer/CCClipRect.h"
#include "renderer/CCRenderer.h"
#include "ui/UILayoutParameter.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UISpriteTexture.h"

namespace cocos2d {
namespace ui {

namespace {
template <class T>
T* made() {
    T* t = new (std::nothrow) T();
    if (t && t->init()) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}
template <class T>
T* madeWithSize(const Size& size) {
    T* t = new (std::nothrow) T();
    if (t && t->initWithSize(size)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}
const int kBackGroundZ = -2;
const int kColorZ = -3;
} // namespace

Layout::Layout() {}

Layout::~Layout() {
    if (_clippingStencil) _clippingStencil->release();
}

Layout* Layout::create() { return made<Layout>(); }
Ref* Layout::createInstance() { return create(); }
Widget* Layout::createCloneInstance() { return create(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size::ZERO);
    setAnchorPoint(Vec2::ZERO);
    return true;
}

// --- background

void Layout::setBackGroundColorType(BackGroundColorType type) {
    _colorType = type;
    updateBackGround();
}

void Layout::setBackGroundColor(const Color3B& color) {
    _cColor = color;
    updateBackGround();
}

void Layout::setBackGroundColor(const Color3B& startColor, const Color3B& endColor) {
    _gStartColor = startColor;
    _gEndColor = endColor;
    updateBackGround();
}

void Layout::setBackGroundColorOpacity(GLubyte opacity) {
    _cOpacity = opacity;
    updateBackGround();
}

void Layout::setBackGroundColorVector(const Vec2& vector) {
    _alongVector = vector;
    updateBackGround();
}

// The colour layer of the current colour type (the other one goes).
void Layout::updateBackGround() {
    if (_colorType != BackGroundColorType::SOLID && _colorRender) {
        removeProtectedChild(_colorRender);
        dropRenderer(_colorRender);
        _colorRender = nullptr;
    }
    if (_colorType != BackGroundColorType::GRADIENT && _gradientRender) {
        removeProtectedChild(_gradientRender);
        dropRenderer(_gradientRender);
        _gradientRender = nullptr;
    }
    if (_colorType == BackGroundColorType::SOLID) {
        if (!_colorRender) {
            _colorRender = LayerColor::create();
            if (!_colorRender) return;
            addProtectedChild(_colorRender, kColorZ, -1);
            keepRenderer(_colorRender);
        }
        _colorRender->setContentSize(_contentSize);
        _colorRender->setColor(_cColor);
        _colorRender->setOpacity(_cOpacity);
    } else if (_colorType == BackGroundColorType::GRADIENT) {
        if (!_gradientRender) {
            _gradientRender = LayerGradient::create();
            if (!_gradientRender) return;
            addProtectedChild(_gradientRender, kColorZ, -1);
            keepRenderer(_gradientRender);
        }
        _gradientRender->setContentSize(_contentSize);
        _gradientRender->setStartColor(_gStartColor);
        _gradientRender->setEndColor(_gEndColor);
        _gradientRender->setStartOpacity(_cOpacity);
        _gradientRender->setEndOpacity(_cOpacity);
        _gradientRender->setVector(_alongVector);
    }
}

void Layout::setBackGroundImage(const std::string& fileName, TextureResType texType) {
    if (fileName.empty()) return;
    _backGroundImageFileName = fileName;
    _bgImageTexType = texType;
    if (!_backGroundImage) {
        _backGroundImage = Scale9Sprite::create();
        if (!_backGroundImage) return;
        _backGroundImage->setCapInsets(_backGroundImageCapInsets);
        addProtectedChild(_backGroundImage, kBackGroundZ, -1);
        keepRenderer(_backGroundImage);
    }
    loadScale9Texture(_backGroundImage, fileName, texType);
    _backGroundImageTextureSize = _backGroundImage->getOriginalSize();
    _backGroundImage->setColor(_backGroundImageColor);
    _backGroundImage->setOpacity(_backGroundImageOpacity);
    updateBackGroundImage();
}

// Centred; sliced to the layout's size with scale9 on, else at its own.
void Layout::updateBackGroundImage() {
    if (!_backGroundImage) return;
    _backGroundImage->setPosition(Vec2(_contentSize.width / 2, _contentSize.height / 2));
    _backGroundImage->setScale9Enabled(_backGroundScale9Enabled);
    _backGroundImage->setPreferredSize(_backGroundScale9Enabled ? _contentSize
                                                                : _backGroundImage->getOriginalSize());
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    _backGroundScale9Enabled = enabled;
    updateBackGroundImage();
}

void Layout::setBackGroundImageCapInsets(const Rect& capInsets) {
    _backGroundImageCapInsets = capInsets;
    if (_backGroundImage) _backGroundImage->setCapInsets(capInsets);
}

void Layout::setBackGroundImageColor(const Color3B& color) {
    _backGroundImageColor = color;
    if (_backGroundImage) _backGroundImage->setColor(color);
}

void Layout::setBackGroundImageOpacity(GLubyte opacity) {
    _backGroundImageOpacity = opacity;
    if (_backGroundImage) _backGroundImage->setOpacity(opacity);
}

void Layout::removeBackGroundImage() {
    if (!_backGroundImage) return;
    removeProtectedChild(_backGroundImage);
    dropRenderer(_backGroundImage);
    _backGroundImage = nullptr;
    _backGroundImageFileName.clear();
    _backGroundImageTextureSize = Size::ZERO;
}

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    updateBackGround();
    updateBackGroundImage();
    _doLayoutDirty = true;
}

// --- clipping

Rect Layout::getClippingRect() {
    Vec2 corners[4] = {convertToWorldSpace(Vec2(0, 0)), convertToWorldSpace(Vec2(_contentSize.width, 0)),
                       convertToWorldSpace(Vec2(0, _contentSize.height)),
                       convertToWorldSpace(Vec2(_contentSize.width, _contentSize.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// --- layout

// A layout switched to absolute lets go of its children's places: each
// stays where it is until a linear or relative layout places it again.
void Layout::setLayoutType(Type type) {
    if (type == Type::ABSOLUTE && _layoutType != Type::ABSOLUTE) {
        for (Node* node : _children)
            if (Widget* w = dynamic_cast<Widget*>(node)) w->forgetLayoutSlot();
    }
    _layoutType = type;
    _doLayoutDirty = true;
}

void Layout::forceDoLayout() {
    _doLayoutDirty = true;
    doLayout();
}

void Layout::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : -1); }
void Layout::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->getTag() : -1); }

void Layout::addChild(Node* child, int localZOrder, int tag) {
    Widget::addChild(child, localZOrder, tag);
    if (Widget* w = dynamic_cast<Widget*>(child)) {
        if (w->getParent() == this) w->updateSizeAndPosition(_contentSize);
    }
    _doLayoutDirty = true;
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
    Widget::addChild(child, localZOrder, name);
    if (Widget* w = dynamic_cast<Widget*>(child)) {
        if (w->getParent() == this) w->updateSizeAndPosition(_contentSize);
    }
    _doLayoutDirty = true;
}

void Layout::removeChild(Node* child, bool cleanup) {
    // The exit handlers run as the child leaves may drop this layout and
    // the child; the callback is read once they are done.
    RefHold<Layout> self(this);
    RefHold<Node> held(child);
    Widget::removeChild(child, cleanup);
    _doLayoutDirty = true;
    if (child && child->getParent() != this && _childLeft) {
        auto told = _childLeft;
        told(child);
    }
}

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    RefHold<Layout> self(this);
    Widget::removeAllChildrenWithCleanup(cleanup);
    _doLayoutDirty = true;
    if (_childLeft) {
        auto told = _childLeft;
        told(nullptr);
    }
}

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, unsigned int parentFlags) {
    if (!_visible) return;
    doLayout();
    if (!_clippingEnabled || !renderer) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    Mat4 transform = parentTransform * getNodeToParentTransform();
    const Rect bounds(0, 0, _contentSize.width, _contentSize.height);
    if (_clippingType == ClippingType::SCISSOR) {
        CustomCommand before;
        before.init(_globalZOrder, transform);
        before.func = [bounds]() { ClipRect::push(bounds); };
        renderer->addCommand(before);
        Widget::visit(renderer, parentTransform, parentFlags);
        CustomCommand after;
        after.init(_globalZOrder, transform);
        after.func = []() { ClipRect::pop(); };
        renderer->addCommand(after);
        return;
    }
    // Stencil: the layout's rectangle is the stencil shape, so a target
    // without a stencil buffer clips to the same rectangle.
    if (!_clippingStencil) {
        _clippingStencil = DrawNode::create();
        if (_clippingStencil) _clippingStencil->retain();
    }
    if (!_clippingStencil) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    _clippingStencil->clear();
    _clippingStencil->drawSolidRect(Vec2::ZERO, Vec2(_contentSize.width, _contentSize.height),
                                    Color4F(1, 1, 1, 1));
    // The children's walk can run script (a flush of the renderer) that
    // drops this layout: it and its stencil are held until the passes end.
    RefHold<Layout> self(this);
    RefHold<DrawNode> stencil(_clippingStencil);
    ClippingNode::addStencilPasses(
        renderer, transform, _globalZOrder, false, 1.0f,
        [&]() { stencil.get()->visit(renderer, transform, parentFlags); },
        [&]() { Widget::visit(renderer, parentTransform, parentFlags); }, &bounds);
}

void Layout::doLayout() {
    if (!_doLayoutDirty) return;
    _doLayoutDirty = false;
    sortAllChildren();
    switch (_layoutType) {
    case Type::VERTICAL: doLinearLayout(true); break;
    case Type::HORIZONTAL: doLinearLayout(false); break;
    case Type::RELATIVE: doRelativeLayout(); break;
    default: break;  // absolute (or an unknown type): children stay where they are
    }
}

namespace {
// A child's size as its container sees it (scaled).
Size boxOf(Widget* w) {
    const Size& cs = w->getContentSize();
    return Size(cs.width * w->getScaleX(), cs.height * w->getScaleY());
}
} // namespace

void Layout::doLinearLayout(bool vertical) {
    const Size layoutSize = _contentSize;
    float topBoundary = layoutSize.height;
    float leftBoundary = 0.0f;
    for (Node* node : Vector<Node*>(_children)) {
        Widget* child = dynamic_cast<Widget*>(node);
        if (!child) continue;
        auto* param = dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter());
        LinearLayoutParameter::LinearGravity gravity =
            param ? param->getGravity() : LinearLayoutParameter::LinearGravity::NONE;
        Margin mg = param ? param->getMargin() : Margin();
        Vec2 ap = child->getAnchorPoint();
        Size cs = boxOf(child);
        float x, y;
        if (vertical) {
            x = ap.x * cs.width;
            y = topBoundary - (1.0f - ap.y) * cs.height;
            if (gravity == LinearLayoutParameter::LinearGravity::RIGHT)
                x = layoutSize.width - (1.0f - ap.x) * cs.width;
            else if (gravity == LinearLayoutParameter::LinearGravity::CENTER_HORIZONTAL)
                x = layoutSize.width / 2.0f - cs.width * (0.5f - ap.x);
        } else {
            x = leftBoundary + ap.x * cs.width;
            y = layoutSize.height - (1.0f - ap.y) * cs.height;
            if (gravity == LinearLayoutParameter::LinearGravity::BOTTOM)
                y = ap.y * cs.height;
            else if (gravity == LinearLayoutParameter::LinearGravity::CENTER_VERTICAL)
                y = layoutSize.height / 2.0f - cs.height * (0.5f - ap.y);
        }
        x += mg.left;
        y -= mg.top;
        child->placeInSlot(Vec2(x, y));
        if (vertical)
            topBoundary = y - ap.y * cs.height - mg.bottom;
        else
            leftBoundary = x + (1.0f - ap.x) * cs.width + mg.right;
    }
}

// Relative placing: each child against the layout or, by name, against a
// sibling (the first child that has that name), against the sibling's slot
// rather than where its actions have it now. A child aligned to nothing is
// not moved: its slot is where it stands less what its running actions
// moved it by. A sibling not placed yet is placed first: the chain of
// siblings a child waits for is followed with a loop, not the stack, so it
// may be as long as the layout has children. A sibling met again on its own
// chain (a ring) is not waited for: the child that names it is placed
// against its last slot (where it stands less its actions' moves, before it
// has one).
void Layout::doRelativeLayout() {
    using Align = RelativeLayoutParameter::RelativeAlign;
    const Size layoutSize = _contentSize;
    // Held for the pass: placing a child may run script that removes children.
    Vector<Widget*> widgets;
    for (Node* node : _children)
        if (Widget* w = dynamic_cast<Widget*>(node)) widgets.pushBack(w);
    std::unordered_map<std::string, Widget*> byName;
    for (Widget* w : widgets) {
        auto* p = dynamic_cast<RelativeLayoutParameter*>(w->getLayoutParameter());
        if (p && !p->getRelativeName().empty()) byName.emplace(p->getRelativeName(), w);
    }
    enum class State { Waiting, Placing, Placed };
    std::unordered_map<Widget*, State> state;
    for (Widget* w : widgets) state[w] = State::Waiting;

    // The sibling a child is placed against (null: the layout).
    auto relativeOf = [&](Widget* child) -> Widget* {
        auto* param = dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter());
        if (!param) return nullptr;
        auto found = byName.find(param->getRelativeToWidgetName());
        return found == byName.end() || found->second == child ? nullptr : found->second;
    };

    auto placeOne = [&](Widget* child, Widget* relative) {
        auto* param = dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter());
        Align align = param ? param->getAlign() : Align::NONE;
        Margin mg = param ? param->getMargin() : Margin();
        Vec2 ap = child->getAnchorPoint();
        Size cs = boxOf(child);
        float x = 0, y = 0;
        // Edges of the reference: the layout, or the relative widget's box
        // in its slot (placed in this pass unless it closes a ring).
        float rl = 0, rb = 0, rr = layoutSize.width, rt = layoutSize.height;
        if (relative) {
            Size rs = boxOf(relative);
            Vec2 rap = relative->getAnchorPoint();
            const Vec2 at = relative->getLayoutPlace();
            rl = at.x - rap.x * rs.width;
            rb = at.y - rap.y * rs.height;
            rr = rl + rs.width;
            rt = rb + rs.height;
        }
        const float left = ap.x * cs.width, right = (1 - ap.x) * cs.width;
        const float bottom = ap.y * cs.height, top = (1 - ap.y) * cs.height;
        const float midX = (rl + rr) / 2 - cs.width * (0.5f - ap.x);
        const float midY = (rb + rt) / 2 - cs.height * (0.5f - ap.y);
        switch (align) {
        case Align::PARENT_TOP_LEFT: x = left + mg.left; y = layoutSize.height - top - mg.top; break;
        case Align::PARENT_TOP_CENTER_HORIZONTAL:
            x = layoutSize.width / 2 - cs.width * (0.5f - ap.x); y = layoutSize.height - top - mg.top; break;
        case Align::PARENT_TOP_RIGHT: x = layoutSize.width - right - mg.right; y = layoutSize.height - top - mg.top; break;
        case Align::PARENT_LEFT_CENTER_VERTICAL: x = left + mg.left; y = layoutSize.height / 2 - cs.height * (0.5f - ap.y); break;
        case Align::CENTER_IN_PARENT:
            x = layoutSize.width / 2 - cs.width * (0.5f - ap.x); y = layoutSize.height / 2 - cs.height * (0.5f - ap.y); break;
        case Align::PARENT_RIGHT_CENTER_VERTICAL:
            x = layoutSize.width - right - mg.right; y = layoutSize.height / 2 - cs.height * (0.5f - ap.y); break;
        case Align::PARENT_LEFT_BOTTOM: x = left + mg.left; y = bottom + mg.bottom; break;
        case Align::PARENT_BOTTOM_CENTER_HORIZONTAL: x = layoutSize.width / 2 - cs.width * (0.5f - ap.x); y = bottom + mg.bottom; break;
        case Align::PARENT_RIGHT_BOTTOM: x = layoutSize.width - right - mg.right; y = bottom + mg.bottom; break;
        case Align::LOCATION_ABOVE_LEFTALIGN: x = rl + left + mg.left; y = rt + bottom + mg.bottom; break;
        case Align::LOCATION_ABOVE_CENTER: x = midX; y = rt + bottom + mg.bottom; break;
        case Align::LOCATION_ABOVE_RIGHTALIGN: x = rr - right - mg.right; y = rt + bottom + mg.bottom; break;
        case Align::LOCATION_LEFT_OF_TOPALIGN: x = rl - right - mg.right; y = rt - top - mg.top; break;
        case Align::LOCATION_LEFT_OF_CENTER: x = rl - right - mg.right; y = midY; break;
        case Align::LOCATION_LEFT_OF_BOTTOMALIGN: x = rl - right - mg.right; y = rb + bottom + mg.bottom; break;
        case Align::LOCATION_RIGHT_OF_TOPALIGN: x = rr + left + mg.left; y = rt - top - mg.top; break;
        case Align::LOCATION_RIGHT_OF_CENTER: x = rr + left + mg.left; y = midY; break;
        case Align::LOCATION_RIGHT_OF_BOTTOMALIGN: x = rr + left + mg.left; y = rb + bottom + mg.bottom; break;
        case Align::LOCATION_BELOW_LEFTALIGN: x = rl + left + mg.left; y = rb - top - mg.top; break;
        case Align::LOCATION_BELOW_CENTER: x = midX; y = rb - top - mg.top; break;
        case Align::LOCATION_BELOW_RIGHTALIGN: x = rr - right - mg.right; y = rb - top - mg.top; break;
        default:  // none, or a value outside the table: the child stays
            child->stayInSlot();
            return;
        }
        child->placeInSlot(Vec2(x, y));
    };

    std::vector<Widget*> chain;
    for (Widget* first : widgets) {
        if (state[first] != State::Waiting) continue;
        // Up the chain to a sibling already placed (or being placed: a ring)
        // or to one placed against the layout, then placed from the far end.
        for (Widget* w = first; w && state[w] == State::Waiting; w = relativeOf(w)) {
            state[w] = State::Placing;
            chain.push_back(w);
        }
        while (!chain.empty()) {
            Widget* child = chain.back();
            chain.pop_back();
            placeOne(child, relativeOf(child));
            state[child] = State::Placed;
        }
    }
}

// --- cloning

void Layout::copySpecialProperties(Widget* widget) {
    Layout* layout = dynamic_cast<Layout*>(widget);
    if (!layout) return;
    setBackGroundImageScale9Enabled(layout->_backGroundScale9Enabled);
    if (!layout->_backGroundImageFileName.empty())
        setBackGroundImage(layout->_backGroundImageFileName, layout->_bgImageTexType);
    setBackGroundImageCapInsets(layout->_backGroundImageCapInsets);
    _cColor = layout->_cColor;
    _gStartColor = layout->_gStartColor;
    _gEndColor = layout->_gEndColor;
    _cOpacity = layout->_cOpacity;
    _alongVector = layout->_alongVector;
    setBackGroundColorType(layout->_colorType);
    setBackGroundImageColor(layout->_backGroundImageColor);
    setBackGroundImageOpacity(layout->_backGroundImageOpacity);
    setClippingType(layout->_clippingType);
    setClippingEnabled(layout->_clippingEnabled);
    setLayoutType(layout->getLayoutType());
    setLoopFocus(layout->_loopFocus);
    setPassFocusToChild(layout->_passFocusToChild);
}

void Layout::copyClonedWidgetChildren(Widget* model) {
    Widget::copyClonedWidgetChildren(model);
}

// --- boxes

HBox* HBox::create() { return made<HBox>(); }
HBox* HBox::create(const Size& size) { return madeWithSize<HBox>(size); }
bool HBox::initWithSize(const Size& size) {
    if (!init()) return false;
    setContentSize(size);
    _layoutType = Type::HORIZONTAL;
    return true;
}

VBox* VBox::create() { return made<VBox>(); }
VBox* VBox::create(const Size& size) { return madeWithSize<VBox>(size); }
bool VBox::initWithSize(const Size& size) {
    if (!init()) return false;
    setContentSize(size);
    _layoutType = Type::VERTICAL;
    return true;
}

RelativeBox* RelativeBox::create() { return made<RelativeBox>(); }
RelativeBox* RelativeBox::create(const Size& size) { return madeWithSize<RelativeBox>(size); }
bool RelativeBox::initWithSize(const Size& size) {
    if (!init()) return false;
    setContentSize(size);
    _layoutType = Type::RELATIVE;
    return true;
}

} // namespace ui
} // namespace cocos2d
