#pragma once
// A small persistent key/value store on SQLite. Keys and values are byte
// strings kept exactly as given (embedded NULs and non-ASCII included).
// Main-thread only. The functions are free functions of the global namespace
// (also reachable as cocos2d::localStorage*).
#include <string>

// Opens (creating when needed) the store file at fullpath; closes a store
// that is already open first. Returns false when the file cannot be opened.
bool localStorageInit(const std::string& fullpath);
// Closes the store. Harmless when nothing is open.
void localStorageFree();
// True while a store is open.
bool localStorageIsOpen();

// Stores value under key, replacing an older value.
bool localStorageSetItem(const std::string& key, const std::string& value);
// The value stored under key; false (and out left empty) when there is none
// or no store is open.
bool localStorageGetItem(const std::string& key, std::string* out);
// Removes key (nothing when absent).
bool localStorageRemoveItem(const std::string& key);
// Removes every key.
bool localStorageClear();

namespace cocos2d {
using ::localStorageClear;
using ::localStorageFree;
using ::localStorageGetItem;
using ::localStorageInit;
using ::localStorageIsOpen;
using ::localStorageRemoveItem;
using ::localStorageSetItem;
} // namespace cocos2d
