// The page-turn transition: a page turn on a node grid that shows the
// turning scene, stopped (its grid taken away) at the end.
#include "2d/CCTransitionPageTurn.h"

#include "2d/CCNodeGrid.h"
#include "actions/CCActionGrid.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionPageTurn3D.h"
#include "base/CCDirector.h"

namespace cocos2d {

TransitionPageTurn* TransitionPageTurn::create(float t, Scene* scene, bool backwards) {
    TransitionPageTurn* ret = new (std::nothrow) TransitionPageTurn();
    if (ret && ret->initWithDuration(t, scene, backwards)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

TransitionPageTurn::~TransitionPageTurn() {}

bool TransitionPageTurn::initWithDuration(float t, Scene* scene, bool backwards) {
    // The order of the scenes depends on the direction: set it first.
    _back = backwards;
    return TransitionScene::initWithDuration(t, scene);
}

ActionInterval* TransitionPageTurn::actionWithSize(const Size& vector) {
    PageTurn3D* turn = PageTurn3D::create(_duration, vector);
    if (!turn || !_back) return turn;
    return ReverseTime::create(turn);
}

void TransitionPageTurn::startTransition() {
    Size s = Director::getInstance()->getWinSize();
    Size grid = s.width > s.height ? Size(16, 12) : Size(12, 16);
    ActionInterval* turn = actionWithSize(grid);
    if (!_back) {
        NodeGrid* proxy = makeGridProxy(_outScene);
        if (!proxy) return;
        runOwned(proxy, Sequence::createWithTwoActions(turn, StopGrid::create()));
    } else {
        NodeGrid* proxy = makeGridProxy(_inScene);
        if (!proxy) return;
        // The in-scene turns in over the out-scene.
        _inScene->setVisible(false);
        Vector<FiniteTimeAction*> steps;
        if (Show* show = Show::create()) steps.pushBack(show);
        if (turn) steps.pushBack(turn);
        if (StopGrid* stop = StopGrid::create()) steps.pushBack(stop);
        runOwned(proxy, Sequence::create(steps));
        runOwned(_inScene, Show::create());
    }
}

} // namespace cocos2d
