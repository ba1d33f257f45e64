#pragma once
// The names scripts know some of the engine's numbers by: rows of (script
// object, name, value), each value taken from the engine's enumeration, and
// the one procedure that defines them read-only on the object the row names:
// a class (ccui.ScrollView.DIR_VERTICAL) or a namespace
// (cc.SCROLLVIEW_DIRECTION_VERTICAL). A module keeps its rows beside its
// registration; the API reference reads every LV_ENUM_NAME row in bindings/
// to put each name beside its value.
#include <cstddef>

#include "js_engine.h"

namespace jsb {

struct EnumName {
    const char* scriptPath;  // "ccui.Layout" (a class on a namespace) or "cc" (the namespace)
    const char* name;
    int value;
};

// Defines each row's name on its object; a row whose object is not there
// (its class not registered) is skipped.
void define_enum_names(JSContext* cx, JS::HandleObject global, const EnumName* rows, size_t count);

template <size_t N>
void define_enum_names(JSContext* cx, JS::HandleObject global, const EnumName (&rows)[N]) {
    define_enum_names(cx, global, rows, N);
}

} // namespace jsb

// One name: the script object, the name, the engine's enumeration (below
// cocos2d::) and its enumerator. The reference finds the rows by this shape.
#define LV_ENUM_NAME(scriptPath, name, enumeration, enumerator) \
    jsb::EnumName { scriptPath, name, static_cast<int>(cocos2d::enumeration::enumerator) }
