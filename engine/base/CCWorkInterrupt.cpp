// The interrupt's state (see CCWorkInterrupt.h): plain values, constant
// initialised, so they are there for every static constructor and exit hook.
#include "base/CCWorkInterrupt.h"

namespace cocos2d {

std::atomic<bool> WorkInterrupt::s_raised{false};
WorkInterrupt::Check WorkInterrupt::s_check = nullptr;
unsigned WorkInterrupt::s_stops = 0;
const Ref* WorkInterrupt::s_current = nullptr;

} // namespace cocos2d
