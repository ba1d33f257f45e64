#include "physics/CCPhysicsBody.h"
#include "base/lv_core_shells.h"

