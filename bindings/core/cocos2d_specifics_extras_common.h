#pragma once
// Helpers shared by the extra core natives (which take their receivers and
// object arguments through the toolkit's jsb::Call).
#include <string>

#include "jsb_glue.h"
#include "jsb_toolkit.h"
#include "js_bindings_config.h"

namespace jsb_extras {

// The error pair under an explicit function name: logs the "jsb: ERROR" line
// and the message, reports the message unless an exception is pending.
bool error_pair(JSContext* cx, const char* file, int line, const char* function, const std::string& message);

// The native of `this` as a T, kept alive until the call returns: Ok, or the
// reason it is missing.
template <class T>
jsb::Native this_native(jsb::Call& call, T** out) {
    return call.self<T>(out);
}

// The script value of a paired or new script object for a native (null for
// null or a native without a script class).
template <class T>
JS::Value object_value(JSContext* cx, T* native) {
    JS::RootedValue v(cx);
    if (!native_to_jsval<T>(cx, native, &v)) return JS::NullValue();
    return v;
}

} // namespace jsb_extras

#define LV_ERROR_PAIR(cx, function, ...) \
    jsb_extras::error_pair(cx, __FILE__, __LINE__, function, jsb_format(__VA_ARGS__))
