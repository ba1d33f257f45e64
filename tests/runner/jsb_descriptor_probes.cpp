// Test-only natives on `__fdProbe`: spend every file descriptor the process
// may open, and give them back, so that tests can see what the network does
// while none is left and once they are back.
//   hold(limit)  lowers the process's limit of open descriptors to `limit`
//                (never raises it) and opens /dev/null until no descriptor is
//                left; returns how many it holds
//   release()    closes them and puts the limit back; returns how many
// Registered by the runner for every VM; what is held stays held across a
// restart until release().
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

#include "jsb_probes.h"

namespace {

std::vector<int> s_held;
rlimit s_limit{};
bool s_lowered = false;

bool P_hold(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t limit = 256;
    if (argc > 0 && !JS::ToInt32(cx, args[0], &limit)) return false;
    if (!s_lowered && getrlimit(RLIMIT_NOFILE, &s_limit) == 0) {
        rlimit lower = s_limit;
        if (limit > 0 && rlim_t(limit) < lower.rlim_cur) lower.rlim_cur = rlim_t(limit);
        s_lowered = setrlimit(RLIMIT_NOFILE, &lower) == 0;
    }
    for (;;) {
        int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0) break;
        s_held.push_back(fd);
    }
    args.rval().setNumber(double(s_held.size()));
    return true;
}

bool P_release(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    size_t count = s_held.size();
    for (int fd : s_held) close(fd);
    s_held.clear();
    if (s_lowered) setrlimit(RLIMIT_NOFILE, &s_limit);
    s_lowered = false;
    args.rval().setNumber(double(count));
    return true;
}

const JSFunctionSpec probe_functions[] = {
    JS_FN("hold", P_hold, 1, 0),
    JS_FN("release", P_release, 0, 0),
    JS_FS_END};

LV_TEST_PROBES("__fdProbe", probe_functions)

} // namespace
