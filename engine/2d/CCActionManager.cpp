#include "2d/CCActionManager.h"

#include "2d/CCNode.h"
#include "actions/CCAction.h"
#include "base/CCConsole.h"
#include "base/CCWorkInterrupt.h"

namespace cocos2d {

struct ActionManager::Element {
    Node* target = nullptr;  // retained until the element is dropped
    Vector<Action*> actions;
    // Counts changes to `actions`: a step that left it unchanged needs no
    // search to know its actions are still there.
    unsigned changes = 0;
    bool paused = false;
    bool dropped = false;  // out of the table, waiting for the sweep
};

namespace {
// Holds back the sweep while elements are being walked or dropped: it frees
// dropped elements that such a walk may still hold.
struct Busy {
    explicit Busy(unsigned& n) : _n(n) { ++_n; }
    ~Busy() { --_n; }
    unsigned& _n;
};
} // namespace

ActionManager::ActionManager() : _updating(false) {}

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    return _byTarget.find(target);
}

void ActionManager::dropElementIfEmpty(Element* e) {
    if (!e || e->dropped || !e->actions.empty()) return;
    if (_updating) {
        _emptied = true;
        return;
    }
    Busy busy(_busy);
    e->dropped = true;
    ++_dropped;
    _byTarget.erase(e->target);
    Node* target = e->target;
    e->target = nullptr;
    if (target) target->release();  // may run a destructor that calls back in
}

void ActionManager::compactIfSparse() {
    if (_busy == 0 && _dropped > 64 && _dropped * 2 > _elements.size()) sweep();
}

void ActionManager::sweep() {
    if (_dropped == 0 || _busy > 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < _elements.size(); ++i) {
        if (_elements[i]->dropped) continue;
        if (kept != i) _elements[kept] = std::move(_elements[i]);
        ++kept;
    }
    _elements.resize(kept);
    _dropped = 0;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        _elements.push_back(std::make_unique<Element>());
        e = _elements.back().get();
        e->target = target;
        e->paused = paused;
        target->retain();
        _byTarget.set(target, e);
    }
    if (e->actions.contains(action)) {
        log("ActionManager::addAction: the action is already running");
        return;
    }
    e->actions.pushBack(action);
    ++e->changes;
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    Vector<Node*> targets;
    for (auto& e : _elements) {
        if (!e->dropped) targets.pushBack(e->target);
    }
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    {
        Busy busy(_busy);
        Vector<Action*> actions;
        std::swap(actions, e->actions);
        ++e->changes;
        for (Action* a : actions) a->stop();
        dropElementIfEmpty(e);
    }
    compactIfSparse();
}

void ActionManager::removeActionAt(Element* e, ssize_t index) {
    {
        Busy busy(_busy);
        Action* action = e->actions.at(index);
        action->retain();
        e->actions.erase(index);
        ++e->changes;
        action->stop();
        action->release();
        dropElementIfEmpty(e);
    }
    compactIfSparse();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // A running action was started on its target's element; only an action
    // moved to another target since (still holding one) needs the search.
    Element* e = find(action->getOriginalTarget());
    ssize_t i = e ? e->actions.getIndex(action) : -1;
    if (i < 0 && action->getTarget()) {
        for (auto& candidate : _elements) {
            if (candidate->dropped) continue;
            i = candidate->actions.getIndex(action);
            if (i >= 0) {
                e = candidate.get();
                break;
            }
        }
    }
    if (i >= 0) removeActionAt(e, i);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (ssize_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions.at(i)->getTag() == tag) {
            removeActionAt(e, i);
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
    for (Action* a : matching) {
        // A stop of an earlier one may have dropped the element.
        e = find(target);
        if (!e) return;
        ssize_t i = e->actions.getIndex(a);
        if (i >= 0) removeActionAt(e, i);
    }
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

bool ActionManager::addMovedSoFar(const Node* target, Vec2& moved) const {
    Element* e = find(target);
    if (!e) return true;
    bool own = true;
    for (Action* a : e->actions)
        if (!a->addMovedSoFar(moved)) own = false;
    return own;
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
        if (!e->dropped && !e->paused) {
            e->paused = true;
            paused.pushBack(e->target);
        }
    }
    return paused;
}

void ActionManager::resumeTargets(const Vector<Node*>& targetsToResume) {
    for (Node* n : targetsToResume) resumeTarget(n);
}

// Takes a done action out of its element and stops it.
static void finish(Vector<Action*>& actions, unsigned& changes, Action* a) {
    a->retain();
    actions.eraseObject(a);
    ++changes;
    a->stop();
    a->release();
}

// An action during whose step the application stopped work (its runaway
// repeat, a callback of it that ran too long) ends as a done one does.
void ActionManager::stepElement(Element* e, float dt) {
    const unsigned before = e->changes;
    if (e->actions.size() == 1) {
        // The common case: no list to copy, nothing to search.
        Action* a = *e->actions.begin();
        a->retain();  // held while it steps: the step may remove it
        const unsigned stops = WorkInterrupt::stops();
        a->step(dt);
        if ((a->isDone() || WorkInterrupt::stops() != stops) && (e->changes == before || e->actions.getIndex(a) >= 0))
            finish(e->actions, e->changes, a);
        a->release();
        return;
    }
    std::vector<Action*>& actions = _stepping[_depth - 1];
    actions.assign(e->actions.begin(), e->actions.end());
    for (Action* a : actions) a->retain();
    for (Action* a : actions) {
        if (e->paused) break;  // paused by an earlier step
        // Only a list changed by an earlier step can have lost this one.
        if (e->changes != before && e->actions.getIndex(a) < 0) continue;
        const unsigned beforeStep = e->changes;
        const unsigned stops = WorkInterrupt::stops();
        a->step(dt);
        if ((a->isDone() || WorkInterrupt::stops() != stops) &&
            (e->changes == beforeStep || e->actions.getIndex(a) >= 0))
            finish(e->actions, e->changes, a);
    }
    for (Action* a : actions) a->release();
    actions.clear();
}

// Scenes of many nodes keep their elements and actions far apart in memory,
// and a step reads them one after the other, each read waiting for the one
// before. The walk asks for what the steps of the next few elements read,
// one level deeper each element nearer, so that each level is there when the
// one below is asked for and the waits of several elements overlap. Only
// what is held now is read: a step may change the elements ahead.
void ActionManager::prefetchAhead(size_t i, size_t count) const {
    constexpr size_t kAhead = 8;
    if (i + kAhead < count) Action::prefetchObject(_elements[i + kAhead].get(), sizeof(Element));
    for (size_t d = kAhead - 1; d >= 1; --d) {
        if (i + d >= count) continue;
        const Element* e = _elements[i + d].get();
        if (e->actions.empty()) continue;
        if (d == kAhead - 1) {
            __builtin_prefetch(&*e->actions.begin());
            __builtin_prefetch(e->target);  // its count changes when actions start and stop
        } else if (d == kAhead - 2) {
            Action::prefetchObject(*e->actions.begin());
        } else {
            (*e->actions.begin())->prefetch(int(kAhead - 2 - d));
        }
    }
}

void ActionManager::update(float dt) {
    bool wasUpdating = _updating;
    _updating = true;
    {
        Busy busy(_busy);
        if (_stepping.size() <= _depth) _stepping.resize(_depth + 1);
        ++_depth;
        // Elements are only appended while updating (dropping waits for the
        // sweep), so indices stay valid; a target added by a step waits a frame.
        const size_t count = _elements.size();
        for (size_t i = 0; i < count; ++i) {
            prefetchAhead(i, count);
            Element* e = _elements[i].get();
            if (e->dropped || e->paused || e->actions.empty()) continue;
            stepElement(e, dt);
            if (e->actions.empty()) _emptied = true;
        }
        --_depth;
        _updating = wasUpdating;
        if (!_updating && _emptied) {
            _emptied = false;
            for (size_t i = 0; i < _elements.size(); ++i) dropElementIfEmpty(_elements[i].get());
        }
    }
    compactIfSparse();
}

} // namespace cocos2d
