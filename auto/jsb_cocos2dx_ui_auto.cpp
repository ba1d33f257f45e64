// Registration of the UI classes: the class table and the method tables
// (auto/jsb_cocos2dx_ui_classes.inc, auto/jsb_cocos2dx_ui_methods.inc)
// turned into script classes on `ccui`, through the same class registration
// as the core classes. The natives of the rows live beside them in
// auto/jsb_cocos2dx_ui_auto_<group>.cpp.
#include "jsb_cocos2dx_ui_auto.h"

#include <cstring>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "jsb_glue.h"
#include "jsb_toolkit.h"
#include "ui/CocosGUI.h"

// Every native the tables name ("ctor" rows excepted, which take the
// class's construction native).
#define LV_UI_METHOD(NativeType, scriptName, nativeName, nargs, table) \
    bool nativeName(JSContext* cx, unsigned argc, JS::Value* vp);
#include "jsb_cocos2dx_ui_methods.inc"
#undef LV_UI_METHOD

namespace {

// Only two construction paths exist here. LV_CTOR_REFUSING gives refusing_constructor and no
// maker. Any other kind value is treated as own and gets jsb_default_constructor<T> with
// jsb_make_native<T>.
enum CtorKind { LV_CTOR_OWN, LV_CTOR_REFUSING };
// Rows with table LV_STATIC fill the static table; any other value fills the instance table.
enum TableKind { LV_INSTANCE, LV_STATIC };

// Parent-less class rows name this. parentOf<void> gives nullptr, which becomes a null
// parentTypeKey and an empty parentName.
#define LV_NO_PARENT void

template <class T>
constexpr const std::type_info* parentOf() {
    if constexpr (std::is_void<T>::value)
        return nullptr;
    else
        return &typeid(T);
}

template <class T, int kind>
constexpr JSNative constructorOf() {
    if constexpr (kind == LV_CTOR_REFUSING)
        return refusing_constructor;
    else
        return jsb_default_constructor<T>;
}

// The maker is tied to the same test as constructorOf, so a class scripts cannot construct never
// gets a maker either.
template <class T, int kind>
constexpr JSNativeMaker makerOf() {
    if constexpr (kind == LV_CTOR_REFUSING)
        return nullptr;
    else
        return jsb_make_native<T>;
}

// type keys both classTables() and, through name(), the registration typeKey. parent gives
// parentTypeKey the same way. refused only feeds jsb_ui_class_table().
struct ClassRow {
    const std::type_info* type;
    const char* scriptName;
    const std::type_info* parent;
    JSNative constructor;
    bool refused;
    JSNativeMaker make;
};

// Registration and jsb_ui_class_table() both follow the order of the class file.
const ClassRow kClassRows[] = {
#define LV_UI_CLASS(NativeType, ScriptName, ParentNativeType, kind)                                   \
    {&typeid(NativeType), ScriptName, parentOf<ParentNativeType>(), constructorOf<NativeType, kind>(), \
     kind == LV_CTOR_REFUSING, makerOf<NativeType, kind>()},
#include "jsb_cocos2dx_ui_classes.inc"
#undef LV_UI_CLASS
};
// A row added to or removed from the class file breaks the build until this count changes. The
// thirty prototype globals below match it in number.
static_assert(sizeof(kClassRows) / sizeof(kClassRows[0]) == 30, "the UI module registers thirty classes");

// isCtor is needed in a constant expression by the method-row macro. Only the exact name "ctor"
// matches; && stops at the first mismatch, so a name shorter than four characters is never read
// past its terminator.
constexpr bool isCtor(const char* name) {
    return name[0] == 'c' && name[1] == 't' && name[2] == 'o' && name[3] == 'r' && name[4] == 0;
}

// nargs is cast to uint16_t for the function spec, so larger counts would not survive the cast.
struct MethodRow {
    const std::type_info* type;
    const char* scriptName;
    JSNative native;
    unsigned nargs;
    int table;
};

// A "ctor" row gets the class's script-side construction native.
#define LV_UI_METHOD(NativeType, scriptName, nativeName, nargs, table)                        \
    {&typeid(NativeType), scriptName,                                                          \
     [](auto ctorRow) -> JSNative {                                                            \
         if constexpr (decltype(ctorRow)::value)                                               \
             return jsb_ctor_native<NativeType>;                                               \
         else                                                                                  \
             return nativeName;                                                                \
     }(std::bool_constant<isCtor(scriptName)>{}),                                              \
     nargs, table},

// The all-null row ends the array; the build loop stops at the first null type.
const MethodRow kMethodRows[] = {
#include "jsb_cocos2dx_ui_methods.inc"
    {nullptr, nullptr, nullptr, 0, 0}};
#undef LV_UI_METHOD

// methods is always terminated. statics is terminated only when nonempty and is otherwise passed
// as nullptr. The "ctor" row stays inside methods and is only flagged by hasCtor.
struct ClassTables {
    std::vector<JSFunctionSpec> methods;
    std::vector<JSFunctionSpec> statics;
    bool hasCtor = false;
};

// Built once: the tables hold constant names and natives only.
std::unordered_map<const std::type_info*, ClassTables>& classTables() {
    // Registration keeps pointers into these vectors, so the map is built once and never touched
    // afterwards.
    static std::unordered_map<const std::type_info*, ClassTables> tables;
    if (tables.empty()) {
        // Pre-creating one entry per class gives method-less classes a terminator-only table and
        // keeps the later operator[] lookups from inserting.
        for (const ClassRow& c : kClassRows) tables[c.type];
        for (const MethodRow& row : kMethodRows) {
            if (!row.type) break;
            auto it = tables.find(row.type);
            // Method rows for types missing from the class table are skipped.
            if (it == tables.end()) continue;
            ClassTables& t = it->second;
            if (isCtor(row.scriptName)) t.hasCtor = true;
            JSFunctionSpec spec = JS_FN(row.scriptName, row.native, uint16_t(row.nargs),
                                        JSPROP_ENUMERATE | JSPROP_PERMANENT);
            (row.table == LV_STATIC ? t.statics : t.methods).push_back(spec);
        }
        // Terminators are added after every row is placed, wherever a class's rows appear in the
        // method file.
        for (auto& kv : tables) {
            kv.second.methods.push_back(JS_FS_END);
            if (!kv.second.statics.empty()) kv.second.statics.push_back(JS_FS_END);
        }
    }
    return tables;
}

// `ccui` on the global: the object there (converted to an object), or a new
// plain object.
JSObject* namespaceObject(JSContext* cx, JS::HandleObject global, const char* name) {
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, global, name, &v)) return nullptr;
    // An existing non-undefined value is converted rather than replaced. If the conversion fails
    // or gives no object, nullptr is returned.
    if (!v.isUndefined()) {
        JS::RootedObject obj(cx);
        if (JS_ValueToObject(cx, v, &obj) && obj) return obj;
        return nullptr;
    }
    // Only an undefined property produces a new plain object, set on the global before use.
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return nullptr;
    JS::RootedValue objVal(cx, JS::ObjectValue(*obj));
    if (!JS_SetProperty(cx, global, name, objVal)) return nullptr;
    return obj;
}

} // namespace

void js_cocos2dx_ui_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx, namespaceObject(cx, global, "ccui"));
    // Nothing is registered when `ccui` cannot be obtained, and a pending exception is reported
    // here because the function returns void.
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
        spec.statics = t.statics.empty() ? nullptr : t.statics.data();
        spec.make = c.make;
        jsb_register_class(cx, ns, spec);
    }
}

std::vector<JSBUIClassInfo> jsb_ui_class_table() {
    std::vector<JSBUIClassInfo> out;
    auto& tables = classTables();
    for (const ClassRow& c : kClassRows) {
        const ClassTables& t = tables[c.type];
        JSBUIClassInfo info;
        info.scriptName = c.scriptName;
        info.nativeName = jsb::demangled_name(*c.type);
        info.parentName = c.parent ? jsb::demangled_name(*c.parent) : "";
        info.refused = c.refused;
        info.hasCtor = t.hasCtor;
        // For example, ten instance rows and no "ctor" give eleven specs, so 11 - 1 - 0 = 10. With
        // "ctor" added, 12 - 1 - 1 = 10.
        info.methods = t.methods.size() - 1 - (t.hasCtor ? 1 : 0);
        info.statics = t.statics.empty() ? 0 : t.statics.size() - 1;
        out.push_back(info);
    }
    return out;
}

// --- the named prototype globals other binding modules read

#define LV_UI_PROTOTYPE_GLOBAL(Class) \
    const JSBPrototypeRef js_cocos2dx_ui_##Class##_proto(typeid(cocos2d::ui::Class));
// Each argument is placed inside cocos2d::ui::, so it must name a class in that namespace; the
// constant holds that type's typeid.
LV_UI_PROTOTYPE_GLOBAL(Widget)
LV_UI_PROTOTYPE_GLOBAL(Layout)
LV_UI_PROTOTYPE_GLOBAL(RelativeBox)
LV_UI_PROTOTYPE_GLOBAL(CheckBox)
LV_UI_PROTOTYPE_GLOBAL(TextAtlas)
LV_UI_PROTOTYPE_GLOBAL(TextBMFont)
LV_UI_PROTOTYPE_GLOBAL(LoadingBar)
LV_UI_PROTOTYPE_GLOBAL(TextField)
LV_UI_PROTOTYPE_GLOBAL(RichText)
LV_UI_PROTOTYPE_GLOBAL(Scale9Sprite)
LV_UI_PROTOTYPE_GLOBAL(VBox)
LV_UI_PROTOTYPE_GLOBAL(RichElement)
LV_UI_PROTOTYPE_GLOBAL(RichElementCustomNode)
LV_UI_PROTOTYPE_GLOBAL(Slider)
LV_UI_PROTOTYPE_GLOBAL(ScrollView)
LV_UI_PROTOTYPE_GLOBAL(ListView)
LV_UI_PROTOTYPE_GLOBAL(LayoutComponent)
LV_UI_PROTOTYPE_GLOBAL(Button)
LV_UI_PROTOTYPE_GLOBAL(LayoutParameter)
LV_UI_PROTOTYPE_GLOBAL(LinearLayoutParameter)
LV_UI_PROTOTYPE_GLOBAL(ImageView)
LV_UI_PROTOTYPE_GLOBAL(HBox)
LV_UI_PROTOTYPE_GLOBAL(RichElementText)
LV_UI_PROTOTYPE_GLOBAL(PageView)
LV_UI_PROTOTYPE_GLOBAL(Helper)
LV_UI_PROTOTYPE_GLOBAL(EditBox)
LV_UI_PROTOTYPE_GLOBAL(Text)
LV_UI_PROTOTYPE_GLOBAL(RichElementImage)
LV_UI_PROTOTYPE_GLOBAL(RelativeLayoutParameter)
LV_UI_PROTOTYPE_GLOBAL(UICCTextField)
#undef LV_UI_PROTOTYPE_GLOBAL
#undef LV_UI_CLASS
