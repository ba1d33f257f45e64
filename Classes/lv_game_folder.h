#pragma once
// The game the program runs: its folder (taken from the command line), the
// test whether a folder holds a game, and the per-game writable directory
// under the user's data directory. Relies on the engine's file utilities and
// on AppConfig for the game's name and entry script.
#include <string>

namespace lv {

// The boot script every game starts with.
constexpr const char* kBootScript = "script/jsb_boot.js";

// True when the script can be run: its precompiled ".jsc" form or its
// source is found through the engine's file utilities.
bool scriptFileExists(const std::string& path);

// The path a script would have in the game folder, to name it when it is
// missing.
std::string scriptPathForMessage(const std::string& path);

// The name of the game's own data directory: the view name when
// "config.json" gives one, else the name of the game's folder; characters
// that cannot stand in one directory name become '_'.
std::string gameDataName(const std::string& gameFolder, const std::string& configuredName);

// Gives the game a writable directory of its own, <user data>/<name>/
// ($XDG_DATA_HOME/lumiverk/<name>/ or ~/.local/share/lumiverk/<name>/),
// unless LV_WRITABLE_PATH names one. Returns the writable path in force.
std::string chooseGameWritablePath(const std::string& gameFolder);

} // namespace lv
