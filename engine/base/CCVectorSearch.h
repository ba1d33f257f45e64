#pragma once
// Finding an element in a long engine Vector by address from both ends at
// once: the oldest and the newest elements (the ones a game removes most
// often, as a stack or a queue) are found at once, any other in at most half
// a walk. Relies on the Vector's elements being contiguous.
#include "base/CCVector.h"

namespace cocos2d {

// The index of `object` in `v`, or -1.
template <class T>
ssize_t indexFromEnds(const Vector<T>& v, const void* object) {
    if (v.empty()) return -1;
    T const* data = &*v.begin();
    for (ssize_t lo = 0, hi = v.size() - 1; lo <= hi; ++lo, --hi) {
        if (data[lo] == object) return lo;
        if (data[hi] == object) return hi;
    }
    return -1;
}

} // namespace cocos2d
