#include "physics/CCPhysicsWorld.h"
#include "base/lv_core_shells.h"

