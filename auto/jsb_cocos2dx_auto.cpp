// Registration of the core classes: the class table and the method tables
// (auto/jsb_core_classes.inc, auto/jsb_core_methods.inc) turned into script
// classes on `cc`, every entry with its native.
#include "jsb_cocos2dx_auto.h"

#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "jsb_core_engine_types.h"
#include "jsb_glue.h"
#include "jsb_toolkit.h"

// Every native the tables name (defined beside their classes' rows).
#define LV_CORE_METHOD(NativeType, scriptName, nativeName, nargs, table) \
    bool nativeName(JSContext* cx, unsigned argc, JS::Value* vp);
#include "jsb_core_methods.inc"
#undef LV_CORE_METHOD

// JS constructors that convert arguments for the engine's own constructor
// (their rows sit beside their classes' methods).
#define LV_CORE_ARG_CONSTRUCTORS(X)                                     \
    X(cocos2d::Event, js_cocos2dx_Event_constructor)                   \
    X(cocos2d::EventAcceleration, js_cocos2dx_EventAcceleration_constructor) \
    X(cocos2d::EventCustom, js_cocos2dx_EventCustom_constructor)       \
    X(cocos2d::EventFocus, js_cocos2dx_EventFocus_constructor)         \
    X(cocos2d::EventMouse, js_cocos2dx_EventMouse_constructor)
// Declares each converting constructor in the list so that the trait below can name it.
#define LV_DECLARE_ARG_CONSTRUCTOR(NativeType, nativeName) bool nativeName(JSContext* cx, unsigned argc, JS::Value* vp);
LV_CORE_ARG_CONSTRUCTORS(LV_DECLARE_ARG_CONSTRUCTOR)
#undef LV_DECLARE_ARG_CONSTRUCTOR

namespace {

using namespace cocos2d;

// A constexpr byte comparison in the manner of strcmp: 0 for equal strings, otherwise the
// difference of the first differing bytes as unsigned chars. For example, "ctor" against "ctx"
// compares 'o' with 'x' and is negative. Being constexpr, it can choose a method row's native at
// compile time.
constexpr int compare(const char* a, const char* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return (unsigned char)*a - (unsigned char)*b;
}

// Tells whether a class has a converting constructor; classes outside the list have no such
// native.
template <class T>
struct ArgConstructor {
    static constexpr bool has = false;
    static constexpr JSNative native = nullptr;
};
#define LV_ARG_CONSTRUCTOR_OF(NativeType, nativeName) \
    template <>                                       \
    struct ArgConstructor<NativeType> {               \
        static constexpr bool has = true;             \
        static constexpr JSNative native = ::nativeName; \
    };
// One specialization per class in the list, each pointing at that class's constructor native.
LV_CORE_ARG_CONSTRUCTORS(LV_ARG_CONSTRUCTOR_OF)
#undef LV_ARG_CONSTRUCTOR_OF

// --- constructors by kind

enum CtorKind { LV_CTOR_OWN, LV_CTOR_REFUSING, LV_CTOR_SUBCLASS_ONLY };
// Rows whose table is LV_STATIC are installed as static functions of the class; all other rows are
// installed on instances.
enum TableKind { LV_INSTANCE, LV_STATIC };

template <class T>
constexpr bool defaultConstructible() {
    return std::is_default_constructible<T>::value && !std::is_abstract<T>::value;
}

// Chooses the constructor native by kind. Refusing and subclass-only kinds get shared natives, and
// an own class with a converting constructor gets that constructor. Any other own class must be
// default-constructible, which the static_assert checks at compile time.
template <class T, int kind>
constexpr JSNative constructorOf() {
    if constexpr (kind == LV_CTOR_REFUSING) {
        return refusing_constructor;
    } else if constexpr (kind == LV_CTOR_SUBCLASS_ONLY) {
        return subclass_only_constructor<T>;
    } else if constexpr (ArgConstructor<T>::has) {
        return ArgConstructor<T>::native;
    } else {
        // A class of its own constructor either converts arguments or makes
        // its object with the default constructor.
        static_assert(defaultConstructible<T>(), "a constructible class needs a default constructor");
        return jsb_default_constructor<T>;
    }
}

template <int kind>
constexpr const char* kindName() {
    if constexpr (kind == LV_CTOR_REFUSING) return "refusing";
    else if constexpr (kind == LV_CTOR_SUBCLASS_ONLY) return "subclass-only";
    else return "own";
}

// Maps a class row's parent to its type_info. A void parent, which is what LV_NO_PARENT expands
// to, gives null, and registration turns that into a null parent key.
template <class T>
constexpr const std::type_info* parentOf() {
    if constexpr (std::is_void<T>::value)
        return nullptr;
    else
        return &typeid(T);
}

#define LV_NO_PARENT void

// The maker of a class's default-constructed objects (what an inherited
// "ctor" makes for a script object of this class); none for classes whose
// constructor refuses.
template <class T, int kind>
constexpr JSNativeMaker makerOf() {
    // Both conditions are decided at compile time, so a refusing or abstract class never
    // instantiates the maker.
    if constexpr (kind != LV_CTOR_REFUSING && defaultConstructible<T>())
        return jsb_make_native<T>;
    else
        return nullptr;
}

// One row per class in the class table, in row order, which is also the order of registration.
struct ClassRow {
    const std::type_info* type;
    const char* scriptName;
    const std::type_info* parent;
    JSNative constructor;
    const char* kind;
    JSNativeMaker make;
};

const ClassRow kClassRows[] = {
#define LV_CORE_CLASS(NativeType, ScriptName, ParentNativeType, kind)                         \
    {&typeid(NativeType), ScriptName, parentOf<ParentNativeType>(), constructorOf<NativeType, kind>(), \
     kindName<kind>(), makerOf<NativeType, kind>()},
#include "jsb_core_classes.inc"
#undef LV_CORE_CLASS
};

// --- method rows

template <class T>
constexpr JSNative ctorOf() {
    // A class without a usable default constructor gets no ctor native, and its ctor row is then
    // skipped when the tables are built.
    if constexpr (defaultConstructible<T>())
        return jsb_ctor_native<T>;
    else
        return nullptr;
}

// nativeName keeps the native's name as text so that rows can be matched against kReplacedByHand.
struct MethodRow {
    const std::type_info* type;
    const char* scriptName;
    JSNative native;
    unsigned nargs;
    int table;
    const char* nativeName;
};

// "ctor" rows get the class's script-side construction native.
#define LV_CORE_METHOD(NativeType, scriptName, nativeName, nargs, table)                \
    {&typeid(NativeType), scriptName,                                                   \
     [](auto isCtor) -> JSNative {                                                      \
         if constexpr (decltype(isCtor)::value)                                         \
             return ctorOf<NativeType>();                                               \
         else                                                                           \
             return nativeName;                                                         \
     }(std::bool_constant<compare(scriptName, "ctor") == 0>{}),                         \
     nargs, table, #nativeName},

// Each row's native comes from a generic lambda called with a compile-time flag that is true for
// the script name "ctor". The branch not taken is discarded, so a ctor row uses the class's
// construction native instead of the one the table names.
const MethodRow kMethodRows[] = {
#include "jsb_core_methods.inc"
};
#undef LV_CORE_METHOD

// Generated natives the hand-written registration installs its own natives
// over, with other property attributes (permanent, not enumerable). A
// permanent property cannot change its attributes once defined, so these are
// left to the hand-written registration.
constexpr const char* kReplacedByHand[] = {
    "js_cocos2dx_FileUtils_getSearchPaths",
    "js_cocos2dx_FileUtils_getSearchResolutionsOrder",
    "js_cocos2dx_FileUtils_setSearchPaths",
    "js_cocos2dx_FileUtils_setSearchResolutionsOrder",
};

// A linear scan of the short list by exact name.
bool replacedByHand(const char* nativeName) {
    for (const char* n : kReplacedByHand)
        if (compare(n, nativeName) == 0) return true;
    return false;
}

// methods always ends with a terminator; statics gets one only when it holds entries and otherwise
// stays empty.
struct ClassTables {
    std::vector<JSFunctionSpec> methods;
    std::vector<JSFunctionSpec> statics;
    bool hasCtor = false;
};

// Built once: the tables hold constant names and natives only.
std::unordered_map<const std::type_info*, ClassTables>& classTables() {
    // A function-local static, filled on the first call while it is still empty.
    static std::unordered_map<const std::type_info*, ClassTables> tables;
    if (tables.empty()) {
        // Every class gets an entry before any method is read, so a class without methods still
        // ends up with a terminated, empty method table.
        for (const ClassRow& c : kClassRows) tables[c.type];
        for (const MethodRow& row : kMethodRows) {
            auto it = tables.find(row.type);
            // Method rows for classes absent from the class table are dropped.
            if (it == tables.end()) continue;
            ClassTables& t = it->second;
            if (!row.native) continue;  // a "ctor" of a class without default constructor
            if (replacedByHand(row.nativeName)) continue;
            // Ctor rows that pass the checks mark the class, and jsb_core_class_table subtracts
            // them from its count.
            if (compare(row.scriptName, "ctor") == 0) t.hasCtor = true;
            JSFunctionSpec spec = JS_FN(row.scriptName, row.native, uint16_t(row.nargs),
                                        JSPROP_ENUMERATE | JSPROP_PERMANENT);
            (row.table == LV_STATIC ? t.statics : t.methods).push_back(spec);
        }
        // Terminators are appended only after all rows are in, so the vectors stop growing and
        // their data pointers stay fixed for registration.
        for (auto& kv : tables) {
            kv.second.methods.push_back(JS_FS_END);
            if (!kv.second.statics.empty()) kv.second.statics.push_back(JS_FS_END);
        }
    }
    return tables;
}

// `cc` on the global: the object there, or a new plain object.
JSObject* namespaceObject(JSContext* cx, JS::HandleObject global, const char* name) {
    // An existing value is used when it converts to an object. Otherwise the conversion's
    // exception is cleared and a new plain object replaces the value on the global.
    JS::RootedValue v(cx);
    JS_GetProperty(cx, global, name, &v);
    if (!v.isUndefined()) {
        JS::RootedObject obj(cx);
        if (JS_ValueToObject(cx, v, &obj) && obj) return obj;
        JS_ClearPendingException(cx);
    }
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return nullptr;
    JS::RootedValue objVal(cx, JS::ObjectValue(*obj));
    if (!JS_SetProperty(cx, global, name, objVal)) return nullptr;
    return obj;
}

} // namespace

// Without the namespace object nothing is registered, and any pending exception is reported rather
// than left on the context. Each class spec points into the static tables, which last as long as
// the process, and the type_info names serve as the keys that link a class to its parent.
void js_cocos2dx_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx, namespaceObject(cx, global, "cc"));
    if (!ns) {
        if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
        return;
    }
    auto& tables = classTables();
    for (const ClassRow& c : kClassRows) {
        const ClassTables& t = tables[c.type];
        JSBClassSpec spec;
        spec.scriptName = c.scriptName;
        spec.typeKey = c.type->name();
        spec.parentTypeKey = c.parent ? c.parent->name() : nullptr;
        spec.constructor = c.constructor;
        spec.methods = t.methods.data();
        // Empty statics are passed as null rather than as a pointer into an empty vector.
        spec.statics = t.statics.empty() ? nullptr : t.statics.data();
        spec.make = c.make;
        jsb_register_class(cx, ns, spec);
    }
}

// Reports each class row, in row order: its names, its constructor kind, and how many methods and
// statics were installed.
std::vector<JSBCoreClassInfo> jsb_core_class_table() {
    std::vector<JSBCoreClassInfo> out;
    auto& tables = classTables();
    for (const ClassRow& c : kClassRows) {
        const ClassTables& t = tables[c.type];
        JSBCoreClassInfo info;
        info.scriptName = c.scriptName;
        // Demangled names are cached in a static map so the c_str pointers in the result stay
        // valid after the call; an absent parent gives an empty string.
        static std::unordered_map<const std::type_info*, std::string> names;
        auto nameOf = [](const std::type_info* type) -> const char* {
            if (!type) return "";
            auto& n = names[type];
            if (n.empty()) n = jsb::demangled_name(*type);
            return n.c_str();
        };
        info.nativeName = nameOf(c.type);
        info.parentName = nameOf(c.parent);
        info.constructorKind = c.kind;
        info.hasCtor = t.hasCtor;
        // The size minus the terminator and the ctor entry: three rows including ctor give four
        // entries and 2 installed methods.
        info.installedMethods = t.methods.size() - 1 - (t.hasCtor ? 1 : 0);
        info.installedStatics = t.statics.empty() ? 0 : t.statics.size() - 1;
        out.push_back(info);
    }
    return out;
}

// --- the named prototype globals other binding modules read

#define LV_DEFINE_PROTOTYPE_GLOBAL(Class) const JSBPrototypeRef js_cocos2dx_##Class##_proto(typeid(cocos2d::Class));
// Defines one prototype reference for each class the list names, keyed by that class's type_info.
LV_PROTOTYPE_GLOBALS(LV_DEFINE_PROTOTYPE_GLOBAL)
#undef LV_DEFINE_PROTOTYPE_GLOBAL
