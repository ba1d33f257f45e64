#pragma once
// Test-only script object `__probe`: natives that run one value through one
// conversion and hand back what came out, so the conversion tables can be
// checked from scripts. Every probe returns
//   { ok, value, error, log, pendingOnSuccess }
// ok: the conversion's result; value: what it produced (the native result
// written back to script); error: the message of the exception the
// conversion left pending (then cleared), or null; log: the engine log lines
// written during the conversion; pendingOnSuccess: true when the conversion
// succeeded with an exception pending (never expected).
#include "js_engine.h"

void register_conversion_probe_bindings(JSContext* cx, JS::HandleObject global);
