#pragma once
// The development runtime's entry points: set-up (search paths, console and
// upload servers), launch (script host with the runtime's file-utility hooks,
// the debugger, the waiting screen), the start of the game logic, and
// teardown. Relies on the script host, the engine's file utilities and
// AppConfig.
#include <string>

#include "js_engine.h"

namespace runtime {

// The project directory (the executable's directory followed by "/../../");
// empty until setUpDevRuntime.
const std::string& devResourceRoot();

// Development mode: asked for on the command line (--dev) or in config.json
// (init_cfg.devRuntime); never the default.
void requestDevelopmentMode();
bool isDevelopmentMode();

void setUpDevRuntime();
void launchDevRuntime();
// Runs the boot script, installs the script host as the engine's script
// engine and runs the entry script; the entry script's success.
bool runBootAndEntryScripts();
void tearDownDevRuntime();
// Main thread: once uploads have written files, forgets the file utilities'
// remembered full paths, so that an uploaded file wins over the game's own
// copy that a path was found at before.
void noticeUploads();

// Defines addSearchPath and setSearchPaths on the file-utilities object, so
// that relative paths are also searched in the upload and project directories.
void registerRuntimeFileUtils(JSContext* cx, JS::HandleObject global);

} // namespace runtime
