#pragma once
// The typed toolkit of the bindings: what every native, generated row or
// hand-written, is made of. Each binding file includes this header; its parts:
//   jsb_toolkit_call.h         the call, its receiver, its error exits
//   jsb_toolkit_args.h         argument readers (Arg<T>)
//   jsb_toolkit_memory.h       script memory handed to a native function
//   jsb_toolkit_results.h      result writers (Ret<R>)
//   jsb_toolkit_engine_call.h  an engine function's signature, its arguments
//                              converted in order, the engine call
//   jsb_toolkit_typed.h        the typed entries the JIT calls, and their
//                              quick conversions
//   jsb_toolkit_shapes.h       the shapes a native's row names (Method,
//                              Chain, Construct, Function, ...) and LV_NATIVE
#include "jsb_toolkit_call.h"
#include "jsb_toolkit_args.h"
#include "jsb_toolkit_memory.h"
#include "jsb_toolkit_results.h"
#include "jsb_toolkit_engine_call.h"
#include "jsb_toolkit_typed.h"
#include "jsb_toolkit_shapes.h"
