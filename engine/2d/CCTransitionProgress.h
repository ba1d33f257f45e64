#pragma once
// Progress wipe transitions: the scene that changes (the out-scene, or the
// in-scene for the in-out wipe) is captured into a render texture shown by a
// progress timer, a child of the transition, whose percentage runs from
// `_from` to `_to` over the duration. The base class only waits its
// duration and swaps the scenes.
#include "base/lv_core_forward.h"
#include "2d/CCTransition.h"

namespace cocos2d {

class ProgressTimer;
class RenderTexture;

class TransitionProgress : public TransitionScene {
public:
    // The progress timer's tag among the transition's children.
    static const int kSceneRadial = 0xc001;
    static TransitionProgress* create(float duration, Scene* scene);
    TransitionProgress() {}
    ~TransitionProgress() override;

protected:
    void startTransition() override;
    void onExit() override;
    // The timer showing the captured scene; null for the plain swap.
    virtual ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture);
    // Which scene changes, and the percentages it runs between.
    virtual void setupTransition();
    float _to{0.0f};
    float _from{0.0f};
    Scene* _sceneToBeModified{nullptr};  // one of the two scenes (not retained apart)
};

class TransitionProgressRadialCCW : public TransitionProgress {
public:
    static TransitionProgressRadialCCW* create(float duration, Scene* scene);
    TransitionProgressRadialCCW() {}
    ~TransitionProgressRadialCCW() override;

protected:
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;
};

class TransitionProgressRadialCW : public TransitionProgress {
public:
    static TransitionProgressRadialCW* create(float duration, Scene* scene);
    TransitionProgressRadialCW() {}
    ~TransitionProgressRadialCW() override;

protected:
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;
};

class TransitionProgressHorizontal : public TransitionProgress {
public:
    static TransitionProgressHorizontal* create(float duration, Scene* scene);
    TransitionProgressHorizontal() {}
    ~TransitionProgressHorizontal() override;

protected:
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;
};

class TransitionProgressVertical : public TransitionProgress {
public:
    static TransitionProgressVertical* create(float duration, Scene* scene);
    TransitionProgressVertical() {}
    ~TransitionProgressVertical() override;

protected:
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;
};

class TransitionProgressInOut : public TransitionProgress {
public:
    static TransitionProgressInOut* create(float duration, Scene* scene);
    TransitionProgressInOut() {}
    ~TransitionProgressInOut() override;

protected:
    void sceneOrder() override { _isInSceneOnTop = false; }
    void setupTransition() override;
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;
};

class TransitionProgressOutIn : public TransitionProgress {
public:
    static TransitionProgressOutIn* create(float duration, Scene* scene);
    TransitionProgressOutIn() {}
    ~TransitionProgressOutIn() override;

protected:
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;
};

} // namespace cocos2d
