#pragma once
// The engine's common macros (CC_SAFE_RELEASE, CCASSERT, CREATE_FUNC, ...).
#include "base/ccMacros.h"
