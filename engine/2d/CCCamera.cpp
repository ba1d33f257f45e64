/*
 * Builds cameras that hold a projection matrix and take their view from the node's own world
 * transform. Perspective and orthographic setups store their parameters and rebuild the projection
 * through the local helpers, and lookAt turns the node to face a point. A camera registers with
 * one scene at a time through setScene, joining in onEnter and leaving in onExit or on
 * destruction.
 */
#include "2d/CCCamera.h"

#include <cmath>
#include <cstdio>

#include "2d/CCScene.h"
#include "base/CCDirector.h"

namespace cocos2d {

Camera* Camera::_visitingCamera = nullptr;

namespace {

void perspective(float fovDegrees, float aspect, float zNear, float zFar, Mat4* dst) {
    // f is the cotangent of half the field of view: 60 degrees gives about 1.732, and with aspect
    // 1.5 the x scale is about 1.155.
    float f = 1.0f / std::tan(CC_DEGREES_TO_RADIANS(fovDegrees) * 0.5f);
    float range = zNear - zFar;
    dst->setZero();
    // A zero aspect or equal planes leave that entry 0 instead of dividing by zero.
    dst->m[0] = aspect != 0 ? f / aspect : 0;
    dst->m[5] = f;
    dst->m[10] = range != 0 ? (zFar + zNear) / range : 0;
    dst->m[11] = -1;
    dst->m[14] = range != 0 ? 2 * zFar * zNear / range : 0;
}

void orthographic(float width, float height, float zNear, float zFar, Mat4* dst) {
    dst->setIdentity();
    // Maps a span of width by height around the origin onto -1 to 1; a width of 960 gives 2/960.
    dst->m[0] = width != 0 ? 2 / width : 0;
    dst->m[5] = height != 0 ? 2 / height : 0;
    dst->m[10] = zNear != zFar ? 2 / (zNear - zFar) : 0;
    dst->m[14] = zNear != zFar ? (zNear + zFar) / (zNear - zFar) : 0;
}

} // namespace

Camera* Camera::create() {
    Camera* camera = new (std::nothrow) Camera();
    if (camera && camera->initDefault()) {
        camera->autorelease();
        return camera;
    }
    delete camera;
    return nullptr;
}

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    Camera* camera = new (std::nothrow) Camera();
    if (camera && camera->initPerspective(fieldOfView, aspectRatio, nearPlane, farPlane)) {
        camera->autorelease();
        return camera;
    }
    delete camera;
    return nullptr;
}

Camera* Camera::createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    Camera* camera = new (std::nothrow) Camera();
    if (camera && camera->initOrthographic(zoomX, zoomY, nearPlane, farPlane)) {
        camera->autorelease();
        return camera;
    }
    delete camera;
    return nullptr;
}

Camera* Camera::getDefaultCamera() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? scene->getDefaultCamera() : nullptr;
}

Camera::Camera()
    : _scene(nullptr),
      _type(Type::PERSPECTIVE),
      _cameraFlag(CameraFlag::DEFAULT),
      _fieldOfView(60),
      _aspectRatio(1),
      _nearPlane(10),
      _farPlane(1000) {
    _zoom[0] = _zoom[1] = 0;
}

Camera::~Camera() { setScene(nullptr); }

bool Camera::initDefault() {
    Size size = Director::getInstance()->getWinSize();
    float zeye = size.height / 1.1566f;
    // For a 960×640 window the aspect is 1.5, zeye is about 553.3 and the far plane about 873.3,
    // so the z=0 plane lies inside the view range. A zero height falls back to aspect 1.
    if (!initPerspective(60, size.height != 0 ? size.width / size.height : 1, 10, zeye + size.height / 2.0f))
        return false;
    setPosition3D(Vec3(size.width / 2.0f, size.height / 2.0f, zeye));
    lookAt(Vec3(size.width / 2.0f, size.height / 2.0f, 0.0f));
    return true;
}

bool Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    _fieldOfView = fieldOfView;
    _aspectRatio = aspectRatio;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    _type = Type::PERSPECTIVE;
    perspective(fieldOfView, aspectRatio, nearPlane, farPlane, &_projection);
    return true;
}

bool Camera::initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    _zoom[0] = zoomX;
    _zoom[1] = zoomY;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    _type = Type::ORTHOGRAPHIC;
    orthographic(zoomX, zoomY, nearPlane, farPlane, &_projection);
    return true;
}

void Camera::lookAt(const Vec3& target, const Vec3& up) {
    Vec3 xaxis, yaxis, zaxis;
    Vec3::lookAtAxes(getPosition3D() - target, up, &xaxis, &yaxis, &zaxis);
    // Turn the camera so that its -Z axis points at the target and its Y axis
    // leans to `up`: the rotation whose columns are the three axes, as the
    // node's angles (its transform turns about X, then Y, then clockwise in
    // the plane: R = Rz(-z) * Ry(y) * Rx(x)). A target on the eye, or an up
    // along the view, leaves no axis to turn to: the camera stays as it is.
    if (xaxis.lengthSquared() < 0.5f || yaxis.lengthSquared() < 0.5f || zaxis.lengthSquared() < 0.5f) return;
    // The value is clamped so asin below never gets a rounding error just past ±1.
    float sinY = std::fmax(-1.0f, std::fmin(1.0f, -xaxis.z));
    float x, z;
    if (std::fabs(sinY) < 0.99999f) {
        x = std::atan2(yaxis.z, zaxis.z);
        z = std::atan2(xaxis.y, xaxis.x);
    } else {
        // Looking straight up or down: the turns about X and Z are one; all of it about Z.
        x = 0;
        z = std::atan2(-yaxis.x, yaxis.y);
    }
    setRotation3D(Vec3(CC_RADIANS_TO_DEGREES(x), CC_RADIANS_TO_DEGREES(std::asin(sinY)), -CC_RADIANS_TO_DEGREES(z)));
}

const Mat4& Camera::getViewMatrix() const {
    // Recomputed on every call into a mutable member; the returned reference stays valid only
    // until the next call.
    _view = getWorldToNodeTransform();
    return _view;
}

const Mat4& Camera::getViewProjectionMatrix() const {
    // The projection is on the left, so the view transform is applied to points first.
    _viewProjection = _projection * getViewMatrix();
    return _viewProjection;
}

// Multiplies into the stored projection, so two calls apply the matrix twice; the next
// initPerspective or initOrthographic rebuilds the projection without it.
void Camera::setAdditionalProjection(const Mat4& mat) { _projection = _projection * mat; }

float Camera::getDepthInView(const Mat4& transform) const {
    Mat4 camWorld = getNodeToWorldTransform();
    const Mat4& view = getViewMatrix();
    (void)camWorld;
    Vec3 origin(transform.m[12], transform.m[13], transform.m[14]);
    view.transformPoint(&origin);
    // The translation column of transform is taken as the object's position. The camera looks down
    // -Z, so a point at view z -200 has depth 200.
    return -origin.z;
}

void Camera::setScene(Scene* scene) {
    // Keeps a scene from getting the same camera added twice.
    if (scene == _scene) return;
    if (_scene) _scene->removeCamera(this);
    _scene = scene;
    if (_scene) _scene->addCamera(this);
}

void Camera::onEnter() {
    if (!_scene) {
        // A camera without a scene takes the one getScene reports before entering.
        if (Scene* scene = getScene()) setScene(scene);
    }
    Node::onEnter();
}

void Camera::onExit() {
    setScene(nullptr);
    Node::onExit();
}

std::string Camera::getDescription() const {
    char buf[64];
    // A longer text would be cut to 63 characters.
    snprintf(buf, sizeof(buf), "<Camera | tag = %d>", _tag);
    return buf;
}

} // namespace cocos2d
