#pragma once
// The registration of a generated module from its row tables: class rows and
// method rows (usually X-macro files, a classes .inc and a methods .inc)
// become script classes on one namespace object of the global, through the
// class registration of jsb_glue.h. The per-class method and static
// tables are built once, when the module's tables are first asked for; they
// hold constant names and natives only, so every start of the VM reuses them.
//
// A module's registration file, with `LV_MOD_*` its own row macros:
//
//   #include "jsb_module_tables.h"
//
//   // every native the method rows name
//   #define LV_MOD_METHOD LV_MODULE_DECLARE_NATIVE
//   #include "jsb_mod_methods.inc"
//   #undef LV_MOD_METHOD
//
//   namespace {
//   const jsb::ModuleClassRow kClassRows[] = {
//   #define LV_MOD_CLASS(...) LV_MODULE_CLASS_ROW(__VA_ARGS__),
//   #include "jsb_mod_classes.inc"
//   #undef LV_MOD_CLASS
//   };
//   const jsb::ModuleMethodRow kMethodRows[] = {
//   #define LV_MOD_METHOD(...) LV_MODULE_METHOD_ROW(__VA_ARGS__),
//   #include "jsb_mod_methods.inc"
//   #undef LV_MOD_METHOD
//       LV_MODULE_END_ROW};
//   const jsb::ModuleTables& tables() {
//       static const jsb::ModuleTables t("mod", kClassRows, kMethodRows);
//       return t;
//   }
//   } // namespace
//
//   void js_mod_registerAll(JSContext* cx, JS::HandleObject global) { tables().registerAll(cx, global); }
//   std::vector<JSBModuleClassInfo> jsb_mod_class_table() { return tables().classInfo(); }
//
// The rows:
//   LV_MODULE_CLASS_ROW(NativeType, "ScriptName", ParentNativeType, kind)
//     in registration order, every parent before its children. The parent
//     may be a class of another module (registered before this one), or
//     LV_NO_PARENT. kind: LV_CTOR_OWN (the script constructor makes a native
//     with the default constructor), LV_CTOR_REFUSING (scripts may not
//     construct it), LV_CTOR_SUBCLASS_ONLY (only while a script subclass is
//     set up). LV_MODULE_CLASS_ROW_OF(Construction, ...) takes another
//     construction policy: a struct derived from jsb::ModuleConstruction
//     whose constructor<T, kind>() / maker<T, kind>() hide the default ones
//     (the core module's event classes convert constructor arguments).
//   LV_MODULE_METHOD_ROW(NativeType, "scriptName", js_native_name, nargs, table)
//     table is LV_INSTANCE or LV_STATIC; nargs is the function's `length`.
//     A "ctor" row installs the class's script-side construction native
//     (jsb_ctor_native<NativeType>) instead of the named one; it is left out
//     for a class without default constructor. Rows of a class not in the
//     class rows, and rows after LV_MODULE_END_ROW, are not installed.
//     An instance method (not "ctor") also gives the JIT its typed entry,
//     js_native_name_typed (defined with the native by LV_NATIVE, or by
//     LV_TYPED_ENTRY for a hand-written one): a compiled call whose receiver
//     is of the class or one derived from it calls that entry without
//     building a generic call (see jsb_toolkit_typed.h).
//
// The namespace object is the one on the global (converted to an object) or a
// new plain object put there. When what is there does not convert, the module
// registers nothing and the error goes to the script error reporter; with
// ModuleNamespace::ReplaceUnusable a new object takes its place instead.
#include <cstddef>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <deque>

#include <js/experimental/JitInfo.h>

#include "jsb_glue.h"
#include "js_engine.h"

enum JSBCtorKind { LV_CTOR_OWN, LV_CTOR_REFUSING, LV_CTOR_SUBCLASS_ONLY };
enum JSBTableKind { LV_INSTANCE, LV_STATIC };
#define LV_NO_PARENT void

// A class of a module as its registration sees it (tests and diagnostics).
struct JSBModuleClassInfo {
    const char* scriptName;
    std::string nativeName;       // "cocos2d::ui::Button"
    std::string parentName;       // "" for a class without parent
    const char* constructorKind;  // "own", "refusing", "subclass-only"
    bool refused;                 // scripts may not construct it
    bool hasCtor;
    size_t methods;  // instance methods installed ("ctor" not counted)
    size_t statics;
};

namespace jsb {

struct ModuleClassRow {
    const std::type_info* type;
    const char* scriptName;
    const std::type_info* parent;  // null: no parent
    JSNative constructor;
    int kind;
    JSNativeMaker make;  // null: no default-constructed objects of this class
    bool ignoresArguments;  // the constructor is the default one (arguments go to "_ctor" only)
};

struct ModuleMethodRow {
    const std::type_info* type;  // null: the end of the rows
    const char* scriptName;
    JSNative native;  // null: left out
    unsigned nargs;
    int table;
    const char* nativeName;
    JSJitMethodOp typed;  // null: no typed entry ("ctor")
};

constexpr bool same_name(const char* a, const char* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

template <class T>
constexpr bool default_constructible() {
    return std::is_default_constructible<T>::value && !std::is_abstract<T>::value;
}

template <class T>
constexpr const std::type_info* parent_type() {
    if constexpr (std::is_void<T>::value)
        return nullptr;
    else
        return &typeid(T);
}

// What a class row's kind gives: its JS constructor, and the maker of the
// default-constructed objects an inherited "ctor" makes for a script object
// of the class (only a class scripts construct themselves has one).
struct ModuleConstruction {
    template <class T, int kind>
    static constexpr JSNative constructor() {
        if constexpr (kind == LV_CTOR_REFUSING) {
            return refusing_constructor;
        } else if constexpr (kind == LV_CTOR_SUBCLASS_ONLY) {
            return subclass_only_constructor<T>;
        } else {
            static_assert(default_constructible<T>(), "a constructible class needs a default constructor");
            return jsb_default_constructor<T>;
        }
    }
    template <class T, int kind>
    static constexpr JSNativeMaker maker() {
        if constexpr (kind == LV_CTOR_OWN && default_constructible<T>())
            return jsb_make_native<T>;
        else
            return nullptr;
    }
};

// Whether a class row's constructor is the default one, which makes an empty
// object whatever its arguments.
template <class Construction, class T, int kind>
constexpr bool ignores_arguments() {
    if constexpr (kind == LV_CTOR_OWN && default_constructible<T>())
        return Construction::template constructor<T, kind>() == &jsb_default_constructor<T>;
    else
        return false;
}

template <class T>
constexpr JSNative module_ctor_native() {
    if constexpr (default_constructible<T>())
        return jsb_ctor_native<T>;
    else
        return nullptr;
}

// "cc.DrawNode.drawSegment" for the native a module row names
// "js_cocos2dx_DrawNode_drawSegment"; null for a native no row names.
const std::string* registered_script_name(const char* nativeName);

enum class ModuleNamespace { Keep, ReplaceUnusable };

// The object named `name` on the global: what is there, converted to an
// object, or a new plain object put there. Null (with the error pending)
// when there is something that does not convert, unless `replace` says to
// put a new object in its place.
JSObject* namespace_object(JSContext* cx, JS::HandleObject global, const char* name,
                           ModuleNamespace replace = ModuleNamespace::Keep);

class ModuleTables {
public:
    ModuleTables(const char* ns, const ModuleClassRow* classes, size_t classCount, const ModuleMethodRow* methods,
                 size_t methodCount, ModuleNamespace replace = ModuleNamespace::Keep,
                 std::vector<const char*> leftToHand = {});
    template <size_t C, size_t M>
    ModuleTables(const char* ns, const ModuleClassRow (&classes)[C], const ModuleMethodRow (&methods)[M],
                 ModuleNamespace replace = ModuleNamespace::Keep, std::vector<const char*> leftToHand = {})
        : ModuleTables(ns, classes, C, methods, M, replace, std::move(leftToHand)) {}

    // The namespace object, then every class in row order.
    void registerAll(JSContext* cx, JS::HandleObject global) const;
    std::vector<JSBModuleClassInfo> classInfo() const;

private:
    struct ClassTables {
        std::vector<JSFunctionSpec> methods;
        std::vector<JSFunctionSpec> statics;
        std::deque<JSJitInfo> typed;  // the methods' typed descriptors (stable addresses)
        bool hasCtor = false;
    };
    const ClassTables& tablesOf(const ModuleClassRow& c) const;

    const char* ns_;
    const ModuleClassRow* classes_;
    size_t classCount_;
    ModuleNamespace replace_;
    std::unordered_map<std::type_index, ClassTables> tables_;
};

} // namespace jsb

#define LV_MODULE_DECLARE_NATIVE(NativeType, scriptName, nativeName, nargs, table) \
    bool nativeName(JSContext* cx, unsigned argc, JS::Value* vp);                  \
    bool nativeName##_typed(JSContext* cx, JS::HandleObject obj, void*, const JSJitMethodCallArgs& args);

#define LV_MODULE_CLASS_ROW_OF(Construction, NativeType, ScriptName, ParentNativeType, kind)                     \
    jsb::ModuleClassRow {                                                                                        \
        &typeid(NativeType), ScriptName, jsb::parent_type<ParentNativeType>(),                                   \
            Construction::template constructor<NativeType, kind>(), kind,                                        \
            Construction::template maker<NativeType, kind>(),                                                    \
            jsb::ignores_arguments<Construction, NativeType, kind>()                                             \
    }
#define LV_MODULE_CLASS_ROW(NativeType, ScriptName, ParentNativeType, kind) \
    LV_MODULE_CLASS_ROW_OF(jsb::ModuleConstruction, NativeType, ScriptName, ParentNativeType, kind)

#define LV_MODULE_METHOD_ROW(NativeType, scriptName, nativeName, nargs, table)                  \
    jsb::ModuleMethodRow {                                                                      \
        &typeid(NativeType), scriptName,                                                        \
            [](auto ctorRow) -> JSNative {                                                      \
                if constexpr (decltype(ctorRow)::value)                                         \
                    return jsb::module_ctor_native<NativeType>();                               \
                else                                                                            \
                    return nativeName;                                                          \
            }(std::bool_constant<jsb::same_name(scriptName, "ctor")>{}),                        \
            nargs, table, #nativeName,                                                          \
            [](auto ctorRow) -> JSJitMethodOp {                                                 \
                if constexpr (decltype(ctorRow)::value)                                         \
                    return nullptr;                                                             \
                else                                                                            \
                    return nativeName##_typed;                                                  \
            }(std::bool_constant<jsb::same_name(scriptName, "ctor")>{})                         \
    }
#define LV_MODULE_END_ROW \
    jsb::ModuleMethodRow { nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr }
