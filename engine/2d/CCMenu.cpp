#include "2d/CCMenu.h"
#include "base/lv_core_shells.h"

cocos2d::Menu::~Menu() {
}

