// Registration of the core classes: the class table and the method tables
// (jsb_core_classes.inc, jsb_core_methods.inc) turned into script
// classes on `cc` by the shared module tables (jsb_module_tables.h), every
// entry with its native.
#include "jsb_cocos2dx_auto.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "jsb_core_engine_types.h"
#include "jsb_module_tables.h"
#include "jsb_toolkit.h"

// Every native the tables name (defined beside their classes' rows).
#define LV_CORE_METHOD LV_MODULE_DECLARE_NATIVE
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
#define LV_DECLARE_ARG_CONSTRUCTOR(NativeType, nativeName) bool nativeName(JSContext* cx, unsigned argc, JS::Value* vp);
LV_CORE_ARG_CONSTRUCTORS(LV_DECLARE_ARG_CONSTRUCTOR)
#undef LV_DECLARE_ARG_CONSTRUCTOR

namespace {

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
LV_CORE_ARG_CONSTRUCTORS(LV_ARG_CONSTRUCTOR_OF)
#undef LV_ARG_CONSTRUCTOR_OF

// A class of its own constructor either converts arguments or makes its
// object with the default constructor; a subclass-only class still makes
// default-constructed objects for the script subclasses that inherit "ctor".
struct CoreConstruction : jsb::ModuleConstruction {
    template <class T, int kind>
    static constexpr JSNative constructor() {
        if constexpr (kind == LV_CTOR_OWN && ArgConstructor<T>::has)
            return ArgConstructor<T>::native;
        else
            return jsb::ModuleConstruction::constructor<T, kind>();
    }
    template <class T, int kind>
    static constexpr JSNativeMaker maker() {
        if constexpr (kind != LV_CTOR_REFUSING && jsb::default_constructible<T>())
            return jsb_make_native<T>;
        else
            return nullptr;
    }
};

const jsb::ModuleClassRow kClassRows[] = {
#define LV_CORE_CLASS(...) LV_MODULE_CLASS_ROW_OF(CoreConstruction, __VA_ARGS__),
#include "jsb_core_classes.inc"
#undef LV_CORE_CLASS
};

const jsb::ModuleMethodRow kMethodRows[] = {
#define LV_CORE_METHOD(...) LV_MODULE_METHOD_ROW(__VA_ARGS__),
#include "jsb_core_methods.inc"
#undef LV_CORE_METHOD
};

// Generated natives the hand-written registration installs its own natives
// over, with other property attributes (permanent, not enumerable). A
// permanent property cannot change its attributes once defined, so these are
// left to the hand-written registration.
const jsb::ModuleTables& tables() {
    static const jsb::ModuleTables t("cc", kClassRows, kMethodRows, jsb::ModuleNamespace::ReplaceUnusable,
                                     {
                                         "js_cocos2dx_FileUtils_getSearchPaths",
                                         "js_cocos2dx_FileUtils_getSearchResolutionsOrder",
                                         "js_cocos2dx_FileUtils_setSearchPaths",
                                         "js_cocos2dx_FileUtils_setSearchResolutionsOrder",
                                     });
    return t;
}

} // namespace

void js_cocos2dx_registerAll(JSContext* cx, JS::HandleObject global) { tables().registerAll(cx, global); }

std::vector<JSBCoreClassInfo> jsb_core_class_table() {
    // The names live as long as the program: the core table hands out C texts.
    static std::unordered_map<std::string, std::string> names;
    auto keep = [](const std::string& name) -> const char* {
        return names.emplace(name, name).first->second.c_str();
    };
    std::vector<JSBCoreClassInfo> out;
    for (const JSBModuleClassInfo& c : tables().classInfo()) {
        JSBCoreClassInfo info;
        info.scriptName = c.scriptName;
        info.nativeName = keep(c.nativeName);
        info.parentName = keep(c.parentName);
        info.constructorKind = c.constructorKind;
        info.hasCtor = c.hasCtor;
        info.installedMethods = c.methods;
        info.installedStatics = c.statics;
        out.push_back(info);
    }
    return out;
}

// --- the named prototype globals other binding modules read

#define LV_DEFINE_PROTOTYPE_GLOBAL(Class) const JSBPrototypeRef js_cocos2dx_##Class##_proto(typeid(cocos2d::Class));
LV_PROTOTYPE_GLOBALS(LV_DEFINE_PROTOTYPE_GLOBAL)
#undef LV_DEFINE_PROTOTYPE_GLOBAL
