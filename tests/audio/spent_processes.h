#pragma once
// The user's process limit reached, as by a game whose threads have spent it,
// and given back: the soft limit of processes (threads count as processes)
// is lowered to one, so that no thread of any kind can start (the libraries'
// own, whatever stack they ask for, as well as the program's), and set back.
// The limit does not bind root: a process run as root first becomes a user
// of its own, for good, so this is for a process that does nothing else
// afterwards (a case of audio_listen). `handOver` names files it must still
// write as that user (made when they are not there).
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

class SpentProcesses {
public:
    // A user no one else is (its processes are this one's threads).
    static constexpr uid_t kUser = 40076;

    ~SpentProcesses() { giveBack(); }

    // True once no thread can be made.
    bool spend(const std::vector<std::string>& handOver = {}) {
        if (_lowered) return true;
        if (geteuid() == 0) {
            for (const std::string& path : handOver) {
                const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                if (fd < 0) return false;
                close(fd);
                if (chown(path.c_str(), kUser, kUser) != 0) return false;
            }
            if (setgroups(0, nullptr) != 0 || setresgid(kUser, kUser, kUser) != 0 || setresuid(kUser, kUser, kUser) != 0)
                return false;
        }
        if (getrlimit(RLIMIT_NPROC, &_limit) != 0) return false;
        struct rlimit low = _limit;
        low.rlim_cur = 1;
        if (setrlimit(RLIMIT_NPROC, &low) != 0) return false;
        _lowered = true;
        return true;
    }

    void giveBack() {
        if (!_lowered) return;
        setrlimit(RLIMIT_NPROC, &_limit);
        _lowered = false;
    }

private:
    struct rlimit _limit {};
    bool _lowered = false;
};
