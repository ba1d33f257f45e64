#pragma once
// The hand-written UI module: widget event listeners in their two forms,
// layout parameter margins and the edit box delegate.
#include "js_engine.h"

// Registration callback: runs right after js_cocos2dx_ui_registerAll and
// adds the hand-written methods to the prototypes it left.
void register_ui_manual_bindings(JSContext* cx, JS::HandleObject global);

// The edit box's hand-written part (its delegate), called by the above.
void register_ui_editbox_manual(JSContext* cx, JS::HandleObject global);
