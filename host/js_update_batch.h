#pragma once
// The script updates of a frame, run together: consecutive per-frame
// `update` schedules of script objects, and consecutive script timers that
// fire every frame, are called from loops defined in the script once per
// VM, so each call is a call inside the script rather than an entry into it
// from the engine. Relies on the engine scheduler's UpdateBatch and on the
// schedule wrappers.
#include "js_engine.h"

namespace cocos2d { class UpdateBatch; }

// The runner that per-frame update schedules and timers of script objects
// are given; each item is the JSScheduleWrapper of one schedule.
cocos2d::UpdateBatch* jsb_script_update_batch();

// Defines the loop in a new VM (before any game script, which could replace
// what the loop relies on).
void jsb_register_update_batch(JSContext* cx, JS::HandleObject global);
