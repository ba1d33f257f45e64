#pragma once
// Numbers to integers, the one way: truncated toward zero, and a number past
// the integer's range gives the nearest end of that range, so it never changes
// sign (1e10 gives 2147483647, not a negative count). A plain cast of a float
// or double outside the range is undefined behaviour; every number a script or
// a file can set becomes an integer through these. NaN has no nearest end:
// the caller names what it stands for.
#include <cmath>
#include <cstdint>

namespace cocos2d {

inline int32_t clampToInt32(double d, int32_t ifNaN) {
    if (std::isnan(d)) return ifNaN;
    if (d >= 2147483647.0) return INT32_MAX;
    if (d <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(d);
}

// The same into [lo, hi] (a byte, a grid dimension, a pixel count).
inline int32_t clampToRange(double d, int32_t lo, int32_t hi, int32_t ifNaN) {
    if (std::isnan(d)) return ifNaN;
    if (d <= double(lo)) return lo;
    if (d >= double(hi)) return hi;
    return static_cast<int32_t>(d);
}

} // namespace cocos2d
