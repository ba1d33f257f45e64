#include "2d/CCActionManager.h"

#include <algorithm>

#include "2d/CCNode.h"
#include "actions/CCAction.h"
#include "base/CCConsole.h"

namespace cocos2d {

struct ActionManager::Element {
    Node* target = nullptr;  // retained while it has actions
    Vector<Action*> actions;
    bool paused = false;
};

ActionManager::ActionManager() : _updating(false) {}

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second.get();
}

void ActionManager::dropElementIfEmpty(Element* e) {
    if (!e || !e->actions.empty() || _updating) return;
    Node* target = e->target;
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) return;
    std::shared_ptr<Element> keep = it->second;
    _byTarget.erase(it);
    _elements.erase(std::remove(_elements.begin(), _elements.end(), keep), _elements.end());
    if (target) target->release();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        auto element = std::make_shared<Element>();
        element->target = target;
        element->paused = paused;
        target->retain();
        _elements.push_back(element);
        _byTarget[target] = element;
        e = element.get();
    }
    if (e->actions.contains(action)) {
        log("ActionManager::addAction: the action is already running");
        return;
    }
    e->actions.pushBack(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    std::vector<std::shared_ptr<Element>> elements = _elements;
    for (auto& e : elements) removeAllActionsFromTarget(e->target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    Vector<Action*> actions;
    std::swap(actions, e->actions);
    for (Action* a : actions) a->stop();
    dropElementIfEmpty(e);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& e : std::vector<std::shared_ptr<Element>>(_elements)) {
        ssize_t i = e->actions.getIndex(action);
        if (i >= 0) {
            action->retain();
            e->actions.erase(i);
            action->stop();
            action->release();
            dropElementIfEmpty(e.get());
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (ssize_t i = 0; i < e->actions.size(); ++i) {
        Action* a = e->actions.at(i);
        if (a->getTag() == tag) {
            removeAction(a);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    Vector<Action*> matching;
    for (Action* a : e->actions) {
        if (a->getTag() == tag) matching.pushBack(a);
    }
    for (Action* a : matching) removeAction(a);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions) {
        if (a->getTag() == tag) return a;
    }
    return nullptr;
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    return e ? e->actions.size() : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

Vector<Node*> ActionManager::pauseAllRunningActions() {
    Vector<Node*> paused;
    for (auto& e : _elements) {
        if (!e->paused) {
            e->paused = true;
            paused.pushBack(e->target);
        }
    }
    return paused;
}

void ActionManager::resumeTargets(const Vector<Node*>& targetsToResume) {
    for (Node* n : targetsToResume) resumeTarget(n);
}

void ActionManager::update(float dt) {
    bool wasUpdating = _updating;
    _updating = true;
    if (_stepping.size() <= _depth) _stepping.resize(_depth + 1);
    ++_depth;
    // Elements are only appended while updating (dropping waits until the
    // end), so indices stay valid; a target added by a step waits a frame.
    const size_t count = _elements.size();
    for (size_t i = 0; i < count; ++i) {
        Element* e = _elements[i].get();
        if (e->paused || e->actions.empty()) continue;
        std::shared_ptr<Element> keep = _elements[i];
        std::vector<Action*>& actions = _stepping[_depth - 1];
        actions.assign(e->actions.begin(), e->actions.end());
        for (Action* a : actions) a->retain();  // held while they step
        for (Action* a : actions) {
            if (e->paused) break;                        // paused by an earlier step
            if (e->actions.getIndex(a) < 0) continue;  // removed by an earlier step
            a->step(dt);
            if (a->isDone() && e->actions.getIndex(a) >= 0) {
                a->retain();
                e->actions.eraseObject(a);
                a->stop();
                a->release();
            }
        }
        for (Action* a : actions) a->release();
        actions.clear();
    }
    --_depth;
    _updating = wasUpdating;
    if (!_updating) {
        for (size_t i = 0; i < _elements.size();) {
            Element* e = _elements[i].get();
            if (e->actions.empty()) {
                dropElementIfEmpty(e);
                continue;
            }
            ++i;
        }
    }
}

} // namespace cocos2d
