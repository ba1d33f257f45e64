// The edit box's hand-written methods (none yet: the edit box is a shell).
#include "ui/jsb_cocos2dx_ui_manual.h"

void register_ui_editbox_manual(JSContext*, JS::HandleObject) {}
