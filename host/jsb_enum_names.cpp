// Defines the engine's named numbers on their script objects (see the
// header). Relies on the namespaces and classes being registered first.
#include "jsb_enum_names.h"

#include <string>

#include "js_bindings_config.h"

namespace jsb {

void define_enum_names(JSContext* cx, JS::HandleObject global, const EnumName* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const EnumName& row = rows[i];
        // "ccui.Layout": the namespace, then the class on it; "cc": the
        // namespace itself.
        const std::string path = row.scriptPath;
        const size_t dot = path.find('.');
        JS::RootedValue ns(cx);
        if (!JS_GetProperty(cx, global, path.substr(0, dot).c_str(), &ns) || !ns.isObject()) continue;
        JS::RootedObject target(cx, &ns.toObject());
        if (dot != std::string::npos) {
            JS::RootedValue ctor(cx);
            if (!JS_GetProperty(cx, target, path.substr(dot + 1).c_str(), &ctor) || !ctor.isObject()) continue;
            target = &ctor.toObject();
        }
        JS_DefineProperty(cx, target, row.name, row.value, JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT);
    }
    if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
}

} // namespace jsb
