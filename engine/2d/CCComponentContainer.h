#pragma once
// A set of components for one owner node, one per name: the container
// retains them, makes the owner their owner, and updates the enabled ones.
#include <string>
#include "base/lv_core_forward.h"
#include "2d/CCComponent.h"
#include "base/CCVector.h"

namespace cocos2d {

class Component;
class Node;

class ComponentContainer : public Ref {
public:
    explicit ComponentContainer(Node* node = nullptr) : _owner(node) {}
    ~ComponentContainer() override;
    // Null when no component has the name.
    virtual Component* get(const std::string& name) const;
    // False for null, a component with an owner, or a name already held.
    virtual bool add(Component* com);
    virtual bool remove(const std::string& name);
    virtual bool remove(Component* com);
    virtual void removeAll();
    // Updates every enabled component.
    virtual void visit(float delta);
    bool isEmpty() const { return _components.empty(); }
    Node* getOwner() const { return _owner; }

protected:
    Node* _owner;  // not retained: the owner holds the container
    Vector<Component*> _components;
};

} // namespace cocos2d
