/*
 * Destructor for the key press or release event; it frees nothing.
 */
#include "base/CCEventKeyboard.h"

cocos2d::EventKeyboard::~EventKeyboard() {}
