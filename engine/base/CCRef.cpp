#include "base/CCRef.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCScriptSupport.h"

namespace cocos2d {

Ref::Ref() : _referenceCount(1) {}

Ref::~Ref() {
    // Tell the script engine first, so the paired script object is unrooted
    // and unpaired while this object's memory is still valid.
    if (ScriptEngineManager::hasInstance()) {
        if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
            engine->unbindNativeObject(this);
    }
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

} // namespace cocos2d
