#pragma once
// The action manager: keeps the running actions of every target node (both
// retained), steps them each frame unless their target is paused, and drops
// an action when it is done. Targets are found through a hash table; a target
// left without actions is only marked and swept out of the stepping order
// later, so dropping many targets costs each one the same.
#include <sys/types.h>
#include <deque>
#include <memory>
#include <vector>
#include "base/CCPointerMap.h"
#include "base/CCRef.h"
#include "base/CCVector.h"

namespace cocos2d {

class Action;
class Node;
class Vec2;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Adds an action for a target; an action already running is refused.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // Adds to `moved` how far the running actions of `target` have moved its
    // position so far; false when one of them has taken it to a place of
    // its own (see Action::addMovedSoFar).
    bool addMovedSoFar(const Node* target, Vec2& moved) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Pauses every target that has actions and returns them.
    Vector<Node*> pauseAllRunningActions();
    void resumeTargets(const Vector<Node*>& targetsToResume);

    // Steps the actions of every target that is not paused.
    void update(float dt);

    struct Element;

private:
    Element* find(const Node* target) const;
    // Takes an element without actions out of the table (releasing its
    // target) unless a step is running, which leaves it to the sweep.
    void dropElementIfEmpty(Element* e);
    void removeActionAt(Element* e, ssize_t index);
    void stepElement(Element* e, float dt);
    void prefetchAhead(size_t i, size_t count) const;
    void compactIfSparse();
    // Frees the dropped elements and closes the gaps, keeping the order.
    void sweep();

    std::vector<std::unique_ptr<Element>> _elements;  // in order of first action
    PointerMap<Element> _byTarget;
    size_t _dropped = 0;      // elements marked dropped, still in _elements
    bool _emptied = false;    // an element lost its last action during a step
    unsigned _busy = 0;       // walks and drops in progress: no sweep meanwhile
    // The actions of the target being stepped, one list per nesting level
    // (a step may run another manager's update), reused from frame to frame.
    std::deque<std::vector<Action*>> _stepping;  // a deque: growing keeps the lists in place
    size_t _depth = 0;
    bool _updating;
};

} // namespace cocos2d
