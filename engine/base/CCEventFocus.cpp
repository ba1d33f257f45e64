/*
 * Destructor for the focus-change event, with nothing of its own to free.
 */
#include "base/CCEventFocus.h"
#include "base/lv_core_shells.h"

cocos2d::EventFocus::~EventFocus() {
}

