#pragma once
// A camera node: a projection (perspective or orthographic) and a view taken
// from its own transform (the inverse of where it stands and how it is
// turned). A camera in a running scene (or given one with setScene) draws
// that scene: the scene draws once through each of its visible cameras, in
// the order they joined it, its default camera first, and each camera draws
// the nodes whose camera mask shares a bit with its flag. The default camera
// draws through the director's projection; any other through its own
// projection and view.
#include "2d/CCNode.h"

namespace cocos2d {

class Scene;

enum class CameraFlag {
    DEFAULT = 1,
    USER1 = 1 << 1,
    USER2 = 1 << 2,
    USER3 = 1 << 3,
    USER4 = 1 << 4,
    USER5 = 1 << 5,
    USER6 = 1 << 6,
    USER7 = 1 << 7,
    USER8 = 1 << 8,
};

// Axis-aligned box (frustum tests).
class AABB {
public:
    Vec3 _min;
    Vec3 _max;
    AABB() {}
    AABB(const Vec3& mn, const Vec3& mx) : _min(mn), _max(mx) {}
};

class Camera : public Node {
public:
    enum class Type { PERSPECTIVE = 1, ORTHOGRAPHIC = 2 };

    static Camera* create();
    static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    static Camera* createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);
    // The default camera of the running scene, or null.
    static Camera* getDefaultCamera();
    // The camera being visited (none outside drawing, and while a scene
    // made without a default camera draws as its default camera would).
    static const Camera* getVisitingCamera() { return _visitingCamera; }

    Camera();
    ~Camera() override;

    bool initDefault();
    bool initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    bool initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

    Camera::Type getType() const { return _type; }
    CameraFlag getCameraFlag() const { return _cameraFlag; }
    void setCameraFlag(CameraFlag flag) { _cameraFlag = flag; }

    // Turns the camera to look at a point.
    virtual void lookAt(const Vec3& target, const Vec3& up = Vec3::UNIT_Y);
    const Mat4& getProjectionMatrix() const { return _projection; }
    const Mat4& getViewMatrix() const;
    const Mat4& getViewProjectionMatrix() const;
    void setAdditionalProjection(const Mat4& mat);
    // Z of the transformed origin in view space.
    float getDepthInView(const Mat4& transform) const;
    // Every box counts as visible (no culling in this engine).
    bool isVisibleInFrustum(const AABB* aabb) const { return aabb != nullptr; }

    // Makes the camera one of the scene's (null: of none). A camera entering
    // a scene without one takes that scene; one leaving it is of none again.
    void setScene(Scene* scene);
    Scene* getCameraScene() const { return _scene; }

    void onEnter() override;
    void onExit() override;

    std::string getDescription() const override;

protected:
    friend class Scene;
    // Weak: the scene lists the camera, and clears this when it goes first.
    Scene* _scene;
    Mat4 _projection;
    mutable Mat4 _view;
    mutable Mat4 _viewProjection;
    Type _type;
    CameraFlag _cameraFlag;
    float _fieldOfView;
    float _zoom[2];
    float _aspectRatio;
    float _nearPlane;
    float _farPlane;

    static Camera* _visitingCamera;
};

} // namespace cocos2d
