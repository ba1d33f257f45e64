// Camera actions: the eye, centre and up of ActionCamera turn the target
// through its additional transform (a look-at rotation about its anchor
// point); OrbitCamera moves the eye round the centre over its duration.
// Relies on Node::setAdditionalTransform, which the node's transform applies
// in its own space before its position, rotation and scale.
#include "actions/CCActionCamera.h"

#include <cmath>

#include "base/lv_autoreleased.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

ActionCamera::~ActionCamera() {}

ActionCamera* ActionCamera::clone() const {
    auto* ret = new (std::nothrow) ActionCamera();
    if (!ret) return nullptr;
    ret->initWithDuration(_duration);
    ret->_center = _center;
    ret->_eye = _eye;
    ret->_up = _up;
    ret->autorelease();
    return ret;
}

// Standing still needs no way back.
ActionCamera* ActionCamera::reverse() const { return clone(); }

void ActionCamera::setCenter(const Vec3& value) {
    _center = value;
    updateTransform();
}

void ActionCamera::setEye(const Vec3& value) {
    _eye = value;
    updateTransform();
}

void ActionCamera::setEye(float x, float y, float z) { setEye(Vec3(x, y, z)); }

void ActionCamera::setUp(const Vec3& value) {
    _up = value;
    updateTransform();
}

void ActionCamera::updateTransform() { turnTarget(_eye - _center); }

void ActionCamera::turnTarget(const Vec3& towardsEye) {
    Node* target = _target;
    if (!target) return;
    // The look-at rotation: its rows are the viewer's right, up and back
    // axes in the target's space. An up along the view leaves no right axis:
    // the target collapses (it is seen edge-on).
    Mat4 turn;
    if (towardsEye.lengthSquared() > 0) {
        Vec3 right, top, back;
        Vec3::lookAtAxes(towardsEye, _up, &right, &top, &back);
        const Vec3 rows[3] = {right, top, back};
        for (int r = 0; r < 3; ++r) {
            turn.m[0 + r] = rows[r].x;
            turn.m[4 + r] = rows[r].y;
            turn.m[8 + r] = rows[r].z;
        }
    }
    // About the anchor point; a centre off the origin moves the target the
    // other way: translation = anchor - R * (anchor + centre).
    const Vec2& anchor = target->getAnchorPointInPoints();
    Vec3 p(anchor.x + _center.x, anchor.y + _center.y, _center.z);
    turn.transformPoint(&p);
    turn.m[12] = anchor.x - p.x;
    turn.m[13] = anchor.y - p.y;
    turn.m[14] = -p.z;
    for (float v : turn.m) {
        if (!std::isfinite(v)) {
            turn.setIdentity();
            break;
        }
    }
    target->setAdditionalTransform(&turn);
}

// --- OrbitCamera

OrbitCamera::~OrbitCamera() {}

OrbitCamera* OrbitCamera::create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    auto* ret = new (std::nothrow) OrbitCamera();
    return autoreleased_if(
        ret, ret && ret->initWithDuration(t, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX));
}

bool OrbitCamera::initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                   float angleX, float deltaAngleX) {
    ActionInterval::initWithDuration(t);
    _radius = radius;
    _deltaRadius = deltaRadius;
    _angleZ = angleZ;
    _deltaAngleZ = deltaAngleZ;
    _angleX = angleX;
    _deltaAngleX = deltaAngleX;
    _runRadius = radius;
    _runAngleZ = angleZ;
    _runAngleX = angleX;
    return true;
}

OrbitCamera* OrbitCamera::clone() const {
    return OrbitCamera::create(_duration, _radius, _deltaRadius, _angleZ, _deltaAngleZ, _angleX, _deltaAngleX);
}

void OrbitCamera::startWithTarget(Node* target) {
    ActionCamera::startWithTarget(target);
    // The eye's place on its sphere, for the values given as no number.
    Vec3 d = _eye - _center;
    float r = d.length();
    float zenith = r > 0 ? std::acos(std::fmax(-1.0f, std::fmin(1.0f, d.z / r))) : 0.0f;
    float azimuth = std::atan2(d.y, d.x);
    _runRadius = std::isnan(_radius) ? r : _radius;
    _runAngleZ = std::isnan(_angleZ) ? CC_RADIANS_TO_DEGREES(zenith) : _angleZ;
    _runAngleX = std::isnan(_angleX) ? CC_RADIANS_TO_DEGREES(azimuth) : _angleX;
}

void OrbitCamera::update(float t) {
    // The eye on a sphere round the centre: radius r, polar angle z, azimuth x.
    float r = _runRadius + _deltaRadius * t;
    float za = CC_DEGREES_TO_RADIANS(_runAngleZ + _deltaAngleZ * t);
    float xa = CC_DEGREES_TO_RADIANS(_runAngleX + _deltaAngleX * t);
    Vec3 direction(std::sin(za) * std::cos(xa), std::sin(za) * std::sin(xa), std::cos(za));
    _eye = _center + direction * r;
    // The turn comes from the angles, so a radius of 0 still turns the
    // target; a negative one puts the eye on the other side.
    turnTarget(r < 0 ? -direction : direction);
}

} // namespace cocos2d
