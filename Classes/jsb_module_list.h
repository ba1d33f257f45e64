#pragma once
#include "ScriptingCore.h"

// Queues every binding module with the script host, in the program's fixed
// order (the host's own natives were queued by its constructor and run first).
void queue_binding_modules(ScriptingCore* sc);
