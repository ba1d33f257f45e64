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
    // Draws the scene through the renderer (nothing to draw in this engine).
    virtual void render(Renderer* renderer);

    // True for transition scenes (the director then does not send exit calls
    // to the outgoing scene itself).
    virtual bool isTransition() const { return false; }

    // Number of render() calls (diagnostics).
    unsigned int getRenderCount() const { return _renderCount; }

protected:
    Camera* _defaultCamera;  // retained (also a child)
    PhysicsWorld* _physicsWorld;
    unsigned int _renderCount;

private:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
};

} // namespace cocos2d
