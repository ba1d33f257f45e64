#pragma once
// A layout that follows drags: the touch handling that scroll and page views
// share. A press on the view, or on a child whose touches it intercepts,
// starts a drag; a child's touch moving farther than a small offset stops
// being the child's (it is no longer highlighted) and moves the view; the
// release or cancel ends the drag. The view says what a press, a move and a
// release do.
#include "ui/UILayout.h"

namespace cocos2d {
namespace ui {

class DragLayout : public Layout {
public:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

protected:
    // Locations in world space.
    virtual void handlePress(const Vec2& location) = 0;
    virtual void handleMove(const Vec2& location) = 0;
    virtual void handleRelease(const Vec2& location) = 0;
};

} // namespace ui
} // namespace cocos2d
