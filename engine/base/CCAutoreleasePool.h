#pragma once
#include <cstddef>
#include <vector>
#include "base/CCRef.h"

namespace cocos2d {

// Holds one pending release per autoreleased object until it is drained
// (once at the end of every frame by the director).
class AutoreleasePool {
public:
    void addObject(Ref* object) { _objects.push_back(object); }
    void clear();
    bool contains(Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

class PoolManager {
public:
    static PoolManager* getInstance();
    AutoreleasePool* getCurrentPool() { return &_pool; }

private:
    AutoreleasePool _pool;
};

} // namespace cocos2d
