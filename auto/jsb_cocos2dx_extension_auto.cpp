// Registration of the extension module: the class table and the method
// tables (auto/jsb_cocos2dx_extension_classes.inc,
// auto/jsb_cocos2dx_extension_methods.inc) turned into script classes on
// `cc`, through the same class registration as the core classes. The
// natives of the rows live beside them in
// auto/jsb_cocos2dx_extension_auto_<group>.cpp.
#include "jsb_cocos2dx_extension_auto.h"

#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "extensions/CCTableView.h"
#include "extensions/cocos-ext-controls.h"
#include "jsb_glue.h"
#include "jsb_toolkit.h"

// Every native the tables name ("ctor" rows excepted, which take the
// class's construction native).
#define LV_EXT_METHOD(NativeType, scriptName, nativeName, nargs, table) \
    bool nativeName(JSContext* cx, unsigned argc, JS::Value* vp);
#include "jsb_cocos2dx_extension_methods.inc"
#undef LV_EXT_METHOD

namespace {

// LV_STATIC sends a method row to the statics table; LV_INSTANCE, and any other table value, sends
// it to the instance methods.
enum TableKind { LV_INSTANCE, LV_STATIC };

// Written in a class row's parent place when the class has none, so parentOf yields null for it.
#define LV_NO_PARENT void

// void maps to nullptr, so a parentless row gets no parent key; any other type maps to its own
// typeid.
template <class T>
constexpr const std::type_info* parentOf() {
    if constexpr (std::is_void<T>::value)
        return nullptr;
    else
        return &typeid(T);
}

struct ClassRow {
    const std::type_info* type;
    const char* scriptName;
    const std::type_info* parent;
    JSNative constructor;
    JSNativeMaker make;
};

// One row per LV_EXT_CLASS, each given jsb_default_constructor and jsb_make_native of its own
// type; the order here is the order in which registerAll registers the classes.
const ClassRow kClassRows[] = {
#define LV_EXT_CLASS(NativeType, ScriptName, ParentNativeType)                                      \
    {&typeid(NativeType), ScriptName, parentOf<ParentNativeType>(), jsb_default_constructor<NativeType>, \
     jsb_make_native<NativeType>},
#include "jsb_cocos2dx_extension_classes.inc"
#undef LV_EXT_CLASS
};

// True only for exactly "ctor": "ctors" fails at name[4], and a shorter name such as "ct" fails at
// its terminator, because && stops at the first mismatch before any later byte is read.
constexpr bool isCtor(const char* name) {
    return name[0] == 'c' && name[1] == 't' && name[2] == 'o' && name[3] == 'r' && name[4] == 0;
}

struct MethodRow {
    const std::type_info* type;
    const char* scriptName;
    JSNative native;
    unsigned nargs;
    int table;
};

// A "ctor" row gets the class's script-side construction native.
#define LV_EXT_METHOD(NativeType, scriptName, nativeName, nargs, table) \
    {&typeid(NativeType), scriptName,                                    \
     [](auto ctorRow) -> JSNative {                                      \
         if constexpr (decltype(ctorRow)::value)                         \
             return jsb_ctor_native<NativeType>;                         \
         else                                                            \
             return nativeName;                                          \
     }(std::bool_constant<isCtor(scriptName)>{}),                        \
     nargs, table},

// The generic lambda is called at once with a bool_constant, so the choice between jsb_ctor_native
// and the row's own native is made at compile time; scriptName must therefore be a literal that
// isCtor can read there. The null row ends the array for the loop in classTables.
const MethodRow kMethodRows[] = {
#include "jsb_cocos2dx_extension_methods.inc"
    {nullptr, nullptr, nullptr, 0, 0}};
#undef LV_EXT_METHOD

// Once built, methods always ends with JS_FS_END, while statics ends with it only when it holds a
// row.
struct ClassTables {
    std::vector<JSFunctionSpec> methods;
    std::vector<JSFunctionSpec> statics;
};

// Built once: the tables hold constant names and natives only.
std::unordered_map<const std::type_info*, ClassTables>& classTables() {
    // The map is static and never changed after the first build, so the data() pointers handed to
    // the registration stay valid for the rest of the program.
    static std::unordered_map<const std::type_info*, ClassTables> tables;
    if (tables.empty()) {
        // Every class gets an entry first, so method rows for types not in the class table are
        // skipped by the find below.
        for (const ClassRow& c : kClassRows) tables[c.type];
        for (const MethodRow& row : kMethodRows) {
            if (!row.type) break;
            auto it = tables.find(row.type);
            if (it == tables.end()) continue;
            JSFunctionSpec spec = JS_FN(row.scriptName, row.native, uint16_t(row.nargs),
                                        JSPROP_ENUMERATE | JSPROP_PERMANENT);
            (row.table == LV_STATIC ? it->second.statics : it->second.methods).push_back(spec);
        }
        // For example, a class with two instance rows and no static rows ends with three method
        // specs and an empty statics vector, which registerAll turns into a null statics pointer.
        for (auto& kv : tables) {
            kv.second.methods.push_back(JS_FS_END);
            if (!kv.second.statics.empty()) kv.second.statics.push_back(JS_FS_END);
        }
    }
    return tables;
}

// `cc` on the global: the object there (converted to an object), or a new
// plain object.
JSObject* namespaceObject(JSContext* cx, JS::HandleObject global) {
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, global, "cc", &v)) return nullptr;
    if (!v.isUndefined()) {
        JS::RootedObject obj(cx);
        if (JS_ValueToObject(cx, v, &obj) && obj) return obj;
        return nullptr;
    }
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return nullptr;
    JS::RootedValue objVal(cx, JS::ObjectValue(*obj));
    if (!JS_SetProperty(cx, global, "cc", objVal)) return nullptr;
    return obj;
}

} // namespace

void js_cocos2dx_extension_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx, namespaceObject(cx, global));
    if (!ns) {
        if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
        return;
    }
    auto& tables = classTables();
    for (const ClassRow& c : kClassRows) {
        // The entry made in classTables is always found here, so operator[] adds nothing.
        const ClassTables& t = tables[c.type];
        JSBClassSpec spec;
        spec.scriptName = c.scriptName;
        spec.typeKey = c.type->name();
        spec.parentTypeKey = c.parent ? c.parent->name() : nullptr;
        spec.constructor = c.constructor;
        spec.methods = t.methods.data();
        spec.statics = t.statics.empty() ? nullptr : t.statics.data();
        spec.make = c.make;
        jsb_register_class(cx, ns, spec);
    }
}

// --- the named prototype globals other binding modules read

#define LV_EXT_PROTOTYPE_GLOBAL(Class) \
    const JSBPrototypeRef js_cocos2dx_extension_##Class##_proto(typeid(cocos2d::extension::Class));
// Each global is a prototype reference constructed only from the typeid of the named
// cocos2d::extension class, independent of whether registerAll has run.
LV_EXT_PROTOTYPE_GLOBAL(Control)
LV_EXT_PROTOTYPE_GLOBAL(ControlHuePicker)
LV_EXT_PROTOTYPE_GLOBAL(TableViewCell)
LV_EXT_PROTOTYPE_GLOBAL(ControlStepper)
LV_EXT_PROTOTYPE_GLOBAL(ControlColourPicker)
LV_EXT_PROTOTYPE_GLOBAL(ControlButton)
LV_EXT_PROTOTYPE_GLOBAL(ControlSlider)
LV_EXT_PROTOTYPE_GLOBAL(ControlSaturationBrightnessPicker)
LV_EXT_PROTOTYPE_GLOBAL(ScrollView)
LV_EXT_PROTOTYPE_GLOBAL(ControlPotentiometer)
LV_EXT_PROTOTYPE_GLOBAL(TableView)
LV_EXT_PROTOTYPE_GLOBAL(ControlSwitch)
#undef LV_EXT_PROTOTYPE_GLOBAL
