#pragma once
// One touch: its id and its current, previous and start locations in view
// coordinates (origin at the top left), and the same in GL coordinates
// (origin at the bottom left of the window).
#include "base/CCRef.h"
#include "math/Vec2.h"

namespace cocos2d {

class Touch : public Ref {
public:
    // How a touch receiver hears touches: all of a frame's at once, or one by one.
    enum class DispatchMode { ALL_AT_ONCE, ONE_BY_ONE };

    Touch();

    // The first call sets all three locations; later calls move the current
    // one to the previous one.
    void setTouchInfo(int id, float x, float y);
    int getID() const { return _id; }

    Vec2 getLocationInView() const { return _point; }
    Vec2 getPreviousLocationInView() const { return _prevPoint; }
    Vec2 getStartLocationInView() const { return _startPoint; }
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    // Current minus previous location, in GL coordinates.
    Vec2 getDelta() const;

private:
    int _id;
    bool _startPointCaptured;
    Vec2 _startPoint;
    Vec2 _point;
    Vec2 _prevPoint;
};

// View coordinates to GL coordinates through the director's window size.
Vec2 convertViewToGL(const Vec2& point);

} // namespace cocos2d
