// Test-only rows whose engine function throws, so a test can show that a C++
// exception ends the native with a script error instead of unwinding through
// the script engine.
#include <stdexcept>
#include <vector>

#include "jsb_probes.h"
#include "jsb_toolkit.h"

namespace {

int throwsOutOfRange(int index) {
    static const std::vector<int> values{1, 2, 3};
    return values.at(static_cast<size_t>(index));
}

void throwsSomethingElse(int) { throw 42; }

using namespace jsb;
LV_NATIVE(probe_throwsOutOfRange, Function<&throwsOutOfRange>)
LV_NATIVE(probe_throwsSomethingElse, Function<&throwsSomethingElse>)

const JSFunctionSpec probe_functions[] = {JS_FN("outOfRange", probe_throwsOutOfRange, 1, 0),
                                          JS_FN("somethingElse", probe_throwsSomethingElse, 1, 0), JS_FS_END};

LV_TEST_PROBES("__throwing", probe_functions)

} // namespace
