#pragma once
// The page-turn transition: the out-scene turns away like a page, showing
// the in-scene under it; backwards, the in-scene turns in over the
// out-scene. The page turn runs on a node grid that shows the turning scene.
#include "base/lv_core_forward.h"
#include "2d/CCTransition.h"

namespace cocos2d {

class TransitionPageTurn : public TransitionScene {
public:
    static TransitionPageTurn* create(float duration, Scene* scene, bool backwards);
    TransitionPageTurn() {}
    ~TransitionPageTurn() override;
    virtual bool initWithDuration(float duration, Scene* scene, bool backwards);
    using TransitionScene::initWithDuration;
    // The page turn over a grid of the given size (run backwards in time for
    // a backwards turn).
    ActionInterval* actionWithSize(const Size& vector);
    bool isBackwards() const { return _back; }

protected:
    void sceneOrder() override { _isInSceneOnTop = _back; }
    void startTransition() override;
    bool _back{true};
};

} // namespace cocos2d
