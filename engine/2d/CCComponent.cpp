#include "2d/CCComponent.h"

#include "2d/CCNode.h"
#include "base/CCScriptSupport.h"

namespace cocos2d {

Component* Component::create() {
    Component* ret = new (std::nothrow) Component();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

Component::Component()
    : _owner(nullptr), _ownerRetained(false), _enabled(true), _inScriptUpdate(false), _updateCount(0) {}

Component::~Component() {
    if (_ownerRetained && _owner) _owner->release();
}

void Component::setOwner(Node* owner) {
    if (owner == _owner) return;
    Node* old = _owner;
    bool oldRetained = _ownerRetained;
    _owner = owner;
    _ownerRetained = owner && owner->getComponents().getIndex(this) < 0;
    if (_ownerRetained) owner->retain();
    if (oldRetained && old) old->release();
}

bool Component::init() { return true; }

bool Component::sendComponentEventToScript(int action) {
    if (!ScriptEngineManager::hasInstance()) return false;
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!engine) return false;
    if (engine->wasCalledFromScript()) {
        // The script's default handler called us: it already had its turn.
        engine->markCalledFromScript(false);
        return false;
    }
    int code = action;
    ScriptEventObjectData data(this, &code);
    ScriptEventRecord event(kComponentEvent, &data);
    return ScriptEngineManager::sendEventToScript(event) != 0;
}

void Component::onEnter() { sendComponentEventToScript(kComponentOnEnter); }

void Component::onExit() { sendComponentEventToScript(kComponentOnExit); }

void Component::update(float delta) {
    // A script's update that calls this update again (its super) gets the
    // engine's own step, not itself once more.
    if (_inScriptUpdate) {
        ++_updateCount;
        return;
    }
    retain();  // the script may drop the component while it runs
    _inScriptUpdate = true;
    bool handled = sendComponentEventToScript(kComponentOnUpdate);
    _inScriptUpdate = false;
    if (!handled) ++_updateCount;
    release();
}

} // namespace cocos2d
