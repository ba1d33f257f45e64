#pragma once
// A small persistent key/value store on SQLite. Keys and values are byte
// strings kept exactly as given (embedded NULs and non-ASCII included).
// Main-thread only. The functions are free functions of the global namespace
// (also reachable as cocos2d::localStorage*).
//
// The file may be shared with other processes (a second copy of the game, a
// tool): it is kept in write-ahead-log mode, every statement waits for
// another process's lock (the busy timeout) and is retried a few times after
// that, and a committed write survives a crash of the process. A call that
// still cannot complete reports failure and leaves the reason in
// localStorageLastError(); nothing fails silently.
#include <string>

// Opens (creating when needed) the store file at fullpath; closes a store
// that is already open first. A store whose file or directory cannot be
// written is opened read-only (logged): reads work, writes fail with the
// reason. Returns false when the file cannot be opened; every later call
// then fails with the reason until a store is opened.
bool localStorageInit(const std::string& fullpath);
// Closes the store. Harmless when nothing is open.
void localStorageFree();
// True while a store is open.
bool localStorageIsOpen();

// Stores value under key, replacing an older value. False when the write did
// not land.
bool localStorageSetItem(const std::string& key, const std::string& value);
// The value stored under key; false (and out left empty) when there is none
// or the read failed (localStorageLastError() tells the two apart).
bool localStorageGetItem(const std::string& key, std::string* out);
// Removes key (nothing when absent). False when the store could not write.
bool localStorageRemoveItem(const std::string& key);
// Removes every key.
bool localStorageClear();

// Why the last call failed, as logged ("setItem failed: disk I/O error");
// empty when it succeeded (a key that is absent is no failure).
const std::string& localStorageLastError();

// How long one statement waits for another process's lock before it is
// retried (milliseconds; 5000 unless set). Applies to the open store and to
// later opens.
void localStorageSetBusyTimeout(int ms);
int localStorageGetBusyTimeout();

namespace cocos2d {
using ::localStorageClear;
using ::localStorageFree;
using ::localStorageGetBusyTimeout;
using ::localStorageGetItem;
using ::localStorageInit;
using ::localStorageIsOpen;
using ::localStorageLastError;
using ::localStorageRemoveItem;
using ::localStorageSetBusyTimeout;
using ::localStorageSetItem;
} // namespace cocos2d
