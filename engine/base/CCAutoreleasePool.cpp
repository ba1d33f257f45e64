#include "base/CCAutoreleasePool.h"
#include <algorithm>

namespace cocos2d {

void AutoreleasePool::clear() {
    // Releasing may autorelease more objects; those wait for the next drain.
    std::vector<Ref*> objects;
    objects.swap(_objects);
    for (Ref* obj : objects) obj->release();
}

bool AutoreleasePool::contains(Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

PoolManager* PoolManager::getInstance() {
    static PoolManager instance;
    return &instance;
}

} // namespace cocos2d
