#pragma once
// The GL module's registration callback: `gl` and cc.GLNode.
#include "js_engine.h"

void register_opengl_bindings(JSContext* cx, JS::HandleObject global);
