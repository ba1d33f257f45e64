#include "2d/CCTextFieldTTF.h"
#include "base/lv_core_shells.h"

cocos2d::TextFieldTTF::~TextFieldTTF() {
}

