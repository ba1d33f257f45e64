#pragma once
// Helpers shared by the studio library's sources (not part of its
// interface): relies only on the core Ref.
#include "base/CCRef.h"

namespace cocostudio {

namespace {
template <class T>
T* autoreleased(T* obj) {
    obj->autorelease();
    return obj;
}
} // namespace

} // namespace cocostudio
