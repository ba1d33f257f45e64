#include "2d/CCComponentContainer.h"
#include "base/lv_core_shells.h"

cocos2d::ComponentContainer::~ComponentContainer() {
}

