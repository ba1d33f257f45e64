#pragma once
// The handle-form functions of the physics namespace.
#include <cstddef>
#include "js_engine.h"

// Defines the generated handle-form functions on `cp` in their order; returns
// how many were defined.
size_t jsb_cp_define_handle_functions(JSContext* cx, JS::HandleObject cp);
