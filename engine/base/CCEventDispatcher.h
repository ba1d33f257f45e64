#pragma once
// The event dispatcher. Nodes pause, resume and drop the listeners registered
// for them through it as they enter, leave and are cleaned up.
#include "base/CCRef.h"

namespace cocos2d {

class Node;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    void setEnabled(bool isEnabled) { _isEnabled = isEnabled; }
    bool isEnabled() const { return _isEnabled; }

    virtual void pauseEventListenersForTarget(Node* target, bool recursive = false);
    virtual void resumeEventListenersForTarget(Node* target, bool recursive = false);
    virtual void removeEventListenersForTarget(Node* target, bool recursive = false);

protected:
    bool _isEnabled;
};

} // namespace cocos2d
