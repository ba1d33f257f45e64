#include "2d/CCTransition.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

TransitionScene::~TransitionScene() {
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

bool TransitionScene::initWithDuration(float t, Scene* scene) {
    if (!scene || scene == this) return false;
    if (!Scene::init()) return false;
    _duration = t;
    scene->retain();
    if (_inScene) _inScene->release();
    _inScene = scene;
    return true;
}
} // namespace cocos2d

cocos2d::TransitionMoveInL::~TransitionMoveInL() {
}

cocos2d::TransitionMoveInB::~TransitionMoveInB() {
}

cocos2d::TransitionMoveInT::~TransitionMoveInT() {
}

cocos2d::TransitionMoveInR::~TransitionMoveInR() {
}

cocos2d::TransitionRotoZoom::~TransitionRotoZoom() {
}

cocos2d::TransitionSceneOriented::~TransitionSceneOriented() {
}

cocos2d::TransitionFlipX::~TransitionFlipX() {
}

cocos2d::TransitionFlipAngular::~TransitionFlipAngular() {
}

cocos2d::TransitionZoomFlipAngular::~TransitionZoomFlipAngular() {
}

cocos2d::TransitionFadeTR::~TransitionFadeTR() {
}

cocos2d::TransitionFadeDown::~TransitionFadeDown() {
}

cocos2d::TransitionSplitCols::~TransitionSplitCols() {
}

cocos2d::TransitionShrinkGrow::~TransitionShrinkGrow() {
}

cocos2d::TransitionJumpZoom::~TransitionJumpZoom() {
}

cocos2d::TransitionFlipY::~TransitionFlipY() {
}

cocos2d::TransitionFadeBL::~TransitionFadeBL() {
}

cocos2d::TransitionTurnOffTiles::~TransitionTurnOffTiles() {
}

cocos2d::TransitionSplitRows::~TransitionSplitRows() {
}

cocos2d::TransitionFade::~TransitionFade() {
}

cocos2d::TransitionZoomFlipX::~TransitionZoomFlipX() {
}

cocos2d::TransitionCrossFade::~TransitionCrossFade() {
}

cocos2d::TransitionSlideInL::~TransitionSlideInL() {
}

cocos2d::TransitionSlideInT::~TransitionSlideInT() {
}

cocos2d::TransitionZoomFlipY::~TransitionZoomFlipY() {
}

cocos2d::TransitionFadeUp::~TransitionFadeUp() {
}

cocos2d::TransitionSlideInR::~TransitionSlideInR() {
}

cocos2d::TransitionSlideInB::~TransitionSlideInB() {
}

