#pragma once
// The process's file descriptors spent, as by a game that leaks them, and
// given back: the soft limit is lowered to at most `limit` (256 unless told:
// so spending takes a moment whatever the machine allows), then /dev/null is
// opened until the system answers EMFILE. Giving back closes them all and
// sets the limit back. The audio tests, their bench and the runner's
// __test.spendDescriptors() share it.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

class SpentDescriptors {
public:
    ~SpentDescriptors() { giveBack(); }

    // True once no descriptor is left (every open answers EMFILE).
    bool spend(rlim_t limit = 256) {
        if (!_taken.empty()) return true;
        if (getrlimit(RLIMIT_NOFILE, &_limit) != 0) return false;
        struct rlimit low = _limit;
        if (low.rlim_cur > limit) low.rlim_cur = limit;
        if (setrlimit(RLIMIT_NOFILE, &low) != 0) return false;
        _lowered = true;
        for (;;) {
            int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                _taken.push_back(fd);
                continue;
            }
            if (errno == EINTR) continue;
            return errno == EMFILE;
        }
    }

    size_t held() const { return _taken.size(); }

    void giveBack() {
        for (int fd : _taken) close(fd);
        _taken.clear();
        if (_lowered) setrlimit(RLIMIT_NOFILE, &_limit);
        _lowered = false;
    }

private:
    std::vector<int> _taken;
    struct rlimit _limit {};
    bool _lowered{false};
};
