#pragma once
// A Chipmunk space that the physics benchmarks fill with bodies and shapes:
// what they add is kept here and freed with the space.
#include <vector>

#include <chipmunk/chipmunk.h>

namespace bench {

struct SpaceHolder {
    cpSpace* space = cpSpaceNew();
    std::vector<cpShape*> shapes;
    std::vector<cpBody*> bodies;
    SpaceHolder() = default;
    SpaceHolder(const SpaceHolder&) = delete;
    SpaceHolder& operator=(const SpaceHolder&) = delete;
    ~SpaceHolder() {
        for (cpShape* s : shapes) {
            cpSpaceRemoveShape(space, s);
            cpShapeFree(s);
        }
        for (cpBody* b : bodies) {
            cpSpaceRemoveBody(space, b);
            cpBodyFree(b);
        }
        cpSpaceFree(space);
    }
};

} // namespace bench
