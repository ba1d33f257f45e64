/*
 * Defines only the destructor of __NodeRGBA, whose body is empty.
 */
#include "2d/CCNodeRGBA.h"
#include "base/lv_core_shells.h"

// Nothing is released here; the object's members are destroyed automatically.
cocos2d::__NodeRGBA::~__NodeRGBA() {
}

