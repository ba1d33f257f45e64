#pragma once
// A component: a named piece of behaviour attached to a node. The node
// retains it, tells it when it enters and leaves the running scene, and calls
// its update while the node is updated. The life-cycle calls are reported to
// the script engine (unless they came from the script's own default handler).
#include <string>
#include "base/CCRef.h"

namespace cocos2d {

class Node;

class Component : public Ref {
public:
    static Component* create();

    Component();
    ~Component() override;

    virtual bool init();
    virtual void onEnter();
    virtual void onExit();
    virtual void update(float delta);
    // Components serialize nothing in this engine.
    virtual bool serialize(void* r) { return false; }

    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    // An owner that holds the component is not retained (it retains the
    // component); any other owner is, so that it cannot vanish under it.
    Node* getOwner() const { return _owner; }
    void setOwner(Node* owner);

    // Number of update calls that reached the engine's own handler (tests).
    unsigned int getUpdateCount() const { return _updateCount; }

protected:
    // True when the script handled the event itself.
    bool sendComponentEventToScript(int action);

    friend class ComponentContainer;
    Node* _owner;
    bool _ownerRetained;
    std::string _name;
    bool _enabled;
    bool _inScriptUpdate;
    unsigned int _updateCount;
};

} // namespace cocos2d
