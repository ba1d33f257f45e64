#pragma once
// A file's bytes replaced the way copies that keep times replace them: cp -p
// writes over the file in place, tar and unzip write a new file and rename
// it over the old one; either way the modification time is the one it had.
// What still tells the change is the change time (which only the kernel
// sets) or the inode.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

// Writes `bytes` over the file at `path`, which must be as large, and gives
// it back its modification time. A change made within one tick of a coarse
// file clock would leave the change time as it was, which no reader can tell
// from no change: the time is then given back again, a moment later, until
// the change time has moved (within 5 s). False unless all of that holds.
inline bool replaceKeepingTime(const std::string& path, const std::string& bytes, bool renamed) {
    struct stat before {}, after {};
    if (stat(path.c_str(), &before) != 0 || off_t(bytes.size()) != before.st_size) return false;
    const std::string written = renamed ? path + ".new" : path;
    {
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        if (!(out << bytes) || !out.flush()) return false;
    }
    if (renamed && std::rename(written.c_str(), path.c_str()) != 0) return false;
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    for (int tries = 0; tries < 5000; ++tries) {
        if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0 || stat(path.c_str(), &after) != 0) return false;
        if (after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return after.st_size == before.st_size && after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
           after.st_mtim.tv_nsec == before.st_mtim.tv_nsec && (after.st_ino != before.st_ino) == renamed &&
           (after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec);
}
