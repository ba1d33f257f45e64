#pragma once
// The process unable to make a thread, as when held transfers have spent its
// address space, and able again: every thread made without attributes of its
// own (std::thread, and so every helper thread of the program) asks for a
// stack larger than any address space, so its stack cannot be mapped and
// pthread_create fails with EAGAIN, as it does when a stack of the usual
// size no longer fits (std::thread throws "Resource temporarily
// unavailable"). Threads already running go on. Giving back puts the usual
// stack size back. The runner's __test.spendThreads() and the unit tests
// share it.
#include <pthread.h>

#include <cstddef>

class SpentThreads {
public:
    ~SpentThreads() { giveBack(); }

    // True once no thread can be made.
    bool spend() {
        if (_spent) return true;
        if (pthread_getattr_default_np(&_usual) != 0) return false;
        pthread_attr_t none;
        if (pthread_getattr_default_np(&none) != 0) return false;
        bool set = pthread_attr_setstacksize(&none, size_t(1) << 60) == 0 && pthread_setattr_default_np(&none) == 0;
        pthread_attr_destroy(&none);
        if (!set) {
            pthread_attr_destroy(&_usual);
            return false;
        }
        _spent = true;
        return true;
    }

    bool spent() const { return _spent; }

    void giveBack() {
        if (!_spent) return;
        pthread_setattr_default_np(&_usual);
        pthread_attr_destroy(&_usual);
        _spent = false;
    }

private:
    pthread_attr_t _usual;
    bool _spent = false;
};
