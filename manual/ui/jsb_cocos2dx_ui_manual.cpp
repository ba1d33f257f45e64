// The hand-written UI module.
#include "ui/jsb_cocos2dx_ui_manual.h"

void register_ui_manual_bindings(JSContext* cx, JS::HandleObject global) {
    register_ui_editbox_manual(cx, global);
}
