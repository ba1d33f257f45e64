#pragma once
// The script object `lv`: the program's own file functions.
#include <string>
#include "js_engine.h"
#include "base/CCValue.h"

// Registration callback: sets the global `lv` with `_createDirectory` and
// `_writeToFile`.
void register_lv_bindings(JSContext* cx, JS::HandleObject global);

bool JSB_lvCreateDirectory(JSContext* cx, unsigned argc, JS::Value* vp);
bool JSB_lvWriteToFile(JSContext* cx, unsigned argc, JS::Value* vp);

// Creates the directory and every missing parent. True when a directory is
// at the path afterwards; false when a level cannot be made or something
// other than a directory is there. Slashes and backslashes both separate.
bool createDirectoryChain(const std::string& path);
// The text in the Windows-1251 code page. Throws std::runtime_error: "Error
// in open iconv", "Error" (a character without a Windows-1251 form, or bytes
// that are not UTF-8) or "Error close iconv".
std::string utf8ToCp1251(const std::string& text);
// Writes the map as a dictionary file at the (UTF-8) path.
bool writeValueMapToFile(const cocos2d::ValueMap& map, const std::string& path);
