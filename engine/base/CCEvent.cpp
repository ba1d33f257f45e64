/*
 * Defines the base event class's destructor, which does nothing.
 */
#include "base/CCEvent.h"
#include "base/lv_core_shells.h"

cocos2d::Event::~Event() {
}

