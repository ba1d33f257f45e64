#include "2d/CCTMXObjectGroup.h"
#include "base/lv_core_shells.h"

cocos2d::TMXObjectGroup::~TMXObjectGroup() {
}

