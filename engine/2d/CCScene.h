#pragma once
// The scene: the root node of what the director shows. Its anchor point is
// the centre, its content size the window size; it owns a default camera
// (its first child) and, when made with physics, a physics world (this engine
// has no physics world, so it stays null).
#include <string>
#include <vector>
#include "2d/CCNode.h"

namespace cocos2d {

class Camera;
class EventCustom;
class PhysicsWorld;
class Renderer;

class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);
    static Scene* createWithPhysics();

    Scene();
    ~Scene() override;

    bool init() override;
    virtual bool initWithSize(const Size& size);
    virtual bool initWithPhysics();

    std::string getDescription() const override;
    Scene* getScene() const override { return const_cast<Scene*>(this); }

    // The scene's default camera (null until init made it).
    Camera* getDefaultCamera() const { return _defaultCamera; }
    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }

    // Called when the projection changes: the default camera follows the window.
    void onProjectionChanged(EventCustom* event);
    // Draws the scene through each of its visible cameras (see CCCamera.h):
    // with only the default camera, one walk queued for the frame; with more,
    // a walk a camera, each drawn before the next starts. A scene made
    // without a default camera, or whose default camera left it, draws as
    // its default camera would.
    virtual void render(Renderer* renderer);
    // The cameras that draw the scene, the default camera first.
    const std::vector<Camera*>& getCameras() const { return _cameras; }

    // True for transition scenes (the director then does not send exit calls
    // to the outgoing scene itself).
    virtual bool isTransition() const { return false; }

    // Number of render() calls (diagnostics).
    unsigned int getRenderCount() const { return _renderCount; }

protected:
    friend class Camera;
    // Called by Camera::setScene.
    void addCamera(Camera* camera);
    void removeCamera(Camera* camera);
    // Visits the scene as seen through a camera (or, for a scene made without
    // one, as its default camera would see it: `camera` null, the default
    // flag): `camera` and `flag` are what the nodes ask while visited.
    void visitThrough(Renderer* renderer, Camera* camera, int flag);

    Camera* _defaultCamera;  // retained (also a child)
    // Weak: each camera takes itself out when it leaves the scene or dies,
    // and the scene clears the cameras' link to it when it dies first.
    std::vector<Camera*> _cameras;
    PhysicsWorld* _physicsWorld;
    unsigned int _renderCount;

private:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
};

} // namespace cocos2d
