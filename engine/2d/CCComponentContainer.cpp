/*
 * Holds one node's components, one per name: add lists a component, points it at the owner without
 * retaining it and calls onEnter; removal calls onExit and clears the owner before the list lets
 * go of it; visit updates the enabled ones.
 */
#include "2d/CCComponentContainer.h"
#include "2d/CCComponent.h"

namespace cocos2d {

ComponentContainer::~ComponentContainer() { removeAll(); }

Component* ComponentContainer::get(const std::string& name) const {
    for (Component* c : _components)
        if (c->getName() == name) return c;
    return nullptr;
}

bool ComponentContainer::add(Component* com) {
    if (!com || com->getOwner() || get(com->getName())) return false;
    _components.pushBack(com);
    // The owner holds the container, so it is not retained.
    com->_owner = _owner;
    com->onEnter();
    return true;
}

bool ComponentContainer::remove(const std::string& name) {
    Component* c = get(name);
    return c ? remove(c) : false;
}

bool ComponentContainer::remove(Component* com) {
    if (!com || _components.getIndex(com) < 0) return false;
    // Held through onExit and setOwner until it has been erased.
    com->retain();
    com->onExit();
    com->setOwner(nullptr);
    _components.eraseObject(com);
    com->release();
    return true;
}

void ComponentContainer::removeAll() {
    Vector<Component*> components;
    // The container is already empty when the onExit calls run, so those calls see no components.
    std::swap(components, _components);
    for (Component* c : components) {
        c->onExit();
        c->setOwner(nullptr);
    }
}

void ComponentContainer::visit(float delta) {
    // A copy: an update may add or remove components.
    Vector<Component*> components(_components);
    // Skips any that an earlier update in this pass removed; ones added during the pass wait for
    // the next.
    for (Component* c : components)
        if (c->isEnabled() && _components.getIndex(c) >= 0) c->update(delta);
}

} // namespace cocos2d
