// The drag handling of scroll and page views (see UIDragLayout.h).
#include "ui/UIDragLayout.h"

#include "base/CCTouch.h"

namespace cocos2d {
namespace ui {

namespace {
// How far a child's touch moves before the drag becomes the view's.
const float kChildFocusCancelOffset = 5.0f;
} // namespace

// The drag starts only for a touch that the base layout accepts.
bool DragLayout::onTouchBegan(Touch* touch, Event* event) {
    bool pass = Layout::onTouchBegan(touch, event);
    if (pass) handlePress(touch->getLocation());
    return pass;
}

// Moves, ends and cancels go to the drag handling whatever the base layout did with them.
void DragLayout::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    handleMove(touch->getLocation());
}

void DragLayout::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleRelease(touch->getLocation());
}

void DragLayout::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    handleRelease(touch->getLocation());
}

// Touches that children pass up drive the view's drag as well. Ended and cancelled touches both
// end the drag.
void DragLayout::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    Vec2 location = touch->getLocation();
    switch (event) {
    case TouchEventType::BEGAN:
        handlePress(location);
        break;
    case TouchEventType::MOVED:
        // A child's touch that has moved more than 5 units from where it began turns into the
        // view's drag and loses its highlight; a move of 3 units leaves the child in charge. With
        // no sender, moves are ignored.
        if (sender && (sender->getTouchBeganPosition() - location).length() > kChildFocusCancelOffset) {
            sender->setHighlighted(false);
            handleMove(location);
        }
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        handleRelease(location);
        break;
    }
}

} // namespace ui
} // namespace cocos2d
