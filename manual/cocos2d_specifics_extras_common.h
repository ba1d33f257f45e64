#pragma once
// Helpers shared by the extra core natives.
#include <string>

#include "jsb_glue.h"
#include "js_bindings_config.h"

namespace jsb_extras {

// The error pair under an explicit function name: logs the "jsb: ERROR" line
// and the message, reports the message unless an exception is pending.
bool error_pair(JSContext* cx, const char* file, int line, const char* function, const std::string& message);

// The native of `this` as a T: Ok, or the reason it is missing. A receiver
// that cannot even be computed leaves the engine's exception pending.
template <class T>
jsb::Native this_native(JSContext* cx, const JS::CallArgs& args, T** out) {
    JSObject* obj = jsb::this_object(cx, args);
    if (!obj) return jsb::Native::Unpaired;
    return jsb::native_of<T>(obj, out);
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
