#pragma once
// The scroll view of the extension library: a layer that shows a window of
// viewSize onto a container node, moved by touches, by offsets (at once or
// tweened over frames) and zoomed; its delegate hears of every change. While
// it clips to its bounds (the default), what it draws shows only inside that
// window, on the scissor stack (renderer/CCClipRect.h).
#include "2d/CCLayer.h"
#include "base/CCRef.h"
#include "math/CCGeometry.h"

namespace cocos2d {
class Touch;
class Event;
class EventListenerTouchOneByOne;
} // namespace cocos2d

namespace cocos2d {
namespace extension {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() {}
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

class ScrollView : public Layer {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };
    static constexpr float kBounceDuration = 0.15f;

    static ScrollView* create();
    static ScrollView* create(Size size, Node* container = nullptr);

    ScrollView();
    ~ScrollView() override;

    bool init() override;
    virtual bool initWithViewSize(Size size, Node* container = nullptr);

    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset();
    void setContentOffsetInDuration(Vec2 offset, float dt);
    void setZoomScale(float s);
    void setZoomScale(float s, bool animated);
    float getZoomScale();
    void setZoomScaleInDuration(float s, float dt);
    void setMinScale(float minScale) { _minScale = minScale; }
    void setMaxScale(float maxScale) { _maxScale = maxScale; }
    Vec2 minContainerOffset();
    Vec2 maxContainerOffset();
    bool isNodeVisible(Node* node);
    void pause(Ref* sender);
    void resume(Ref* sender);
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }
    bool isBounceable() const { return _bounceable; }
    void setBounceable(bool bBounceable) { _bounceable = bBounceable; }
    Size getViewSize() const { return _viewSize; }
    void setViewSize(Size size);
    Node* getContainer() { return _container; }
    void setContainer(Node* pContainer);
    Direction getDirection() const { return _direction; }
    virtual void setDirection(Direction eDirection) { _direction = eDirection; }
    // The delegate is the view's listener, not owned by the engine's contract;
    // this view keeps a reference-counted delegate alive while it is set.
    ScrollViewDelegate* getDelegate() { return _delegate; }
    void setDelegate(ScrollViewDelegate* pDelegate);
    void updateInset();
    bool isClippingToBounds() { return _clippingToBounds; }
    void setClippingToBounds(bool bClippingToBounds) { _clippingToBounds = bClippingToBounds; }
    bool hasVisibleParents() const;
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    // The tween's step for key "zoomScale" (other keys are ignored).
    void updateTweenAction(float value, const std::string& key);

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void update(float dt) override;
    // Draws the children cut to the view rectangle while clipping to bounds.
    void visit(Renderer* renderer, const Mat4& parentTransform, unsigned int parentFlags) override;
    using Layer::visit;

protected:
    Rect viewRect() const;  // in world coordinates
    void relocateContainer(bool animated);
    void notifyScroll();
    void tell(bool zoom);

    Node* _container = nullptr;  // retained: scripts may take it out of the view
    ScrollViewDelegate* _delegate = nullptr;
    Ref* _delegateRef = nullptr;
    Direction _direction = Direction::BOTH;
    Size _viewSize;
    bool _bounceable = true, _clippingToBounds = true, _dragging = false, _touchMoved = false;
    float _minScale = 0.5f, _maxScale = 1.f;
    Vec2 _touchPoint;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    // Tweens advanced by update.
    bool _offsetTween = false, _zoomTween = false;
    Vec2 _tweenFrom, _tweenTo;
    float _tweenElapsed = 0, _tweenDuration = 0;
    float _zoomFrom = 1, _zoomTo = 1, _zoomElapsed = 0, _zoomDuration = 0;
};

} // namespace extension
} // namespace cocos2d
