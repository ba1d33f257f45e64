// Registration of the extension module: the class table and the method
// tables (jsb_cocos2dx_extension_classes.inc,
// jsb_cocos2dx_extension_methods.inc) turned into script classes on
// `cc` by the shared module tables (jsb_module_tables.h). The natives of
// the rows live beside them in
// jsb_cocos2dx_extension_auto_<group>.cpp.
#include "jsb_cocos2dx_extension_auto.h"

#include "base/CCEventCustom.h"
#include "base/CCEventListenerCustom.h"
#include "extensions/CCTableView.h"
#include "extensions/assets-manager/AssetsManagerEx.h"
#include "extensions/assets-manager/CCEventListenerAssetsManagerEx.h"
#include "extensions/cocos-ext-controls.h"
#include "jsb_module_tables.h"
#include "jsb_toolkit.h"

#define LV_EXT_METHOD LV_MODULE_DECLARE_NATIVE
#include "jsb_cocos2dx_extension_methods.inc"
#undef LV_EXT_METHOD
bool js_cocos2dx_extension_AssetsManagerEx_constructor(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_cocos2dx_extension_EventAssetsManagerEx_constructor(JSContext* cx, unsigned argc, JS::Value* vp);

namespace {

using cocos2d::extension::AssetsManagerEx;
using cocos2d::extension::EventAssetsManagerEx;

// The asset manager and its event are made from converted arguments; they
// have no default-constructed objects for an inherited "ctor".
struct ExtensionConstruction : jsb::ModuleConstruction {
    template <class T, int kind>
    static constexpr JSNative constructor() {
        if constexpr (std::is_same<T, AssetsManagerEx>::value)
            return js_cocos2dx_extension_AssetsManagerEx_constructor;
        else if constexpr (std::is_same<T, EventAssetsManagerEx>::value)
            return js_cocos2dx_extension_EventAssetsManagerEx_constructor;
        else
            return jsb::ModuleConstruction::constructor<T, kind>();
    }
    template <class T, int kind>
    static constexpr JSNativeMaker maker() {
        if constexpr (std::is_same<T, AssetsManagerEx>::value || std::is_same<T, EventAssetsManagerEx>::value)
            return nullptr;
        else
            return jsb::ModuleConstruction::maker<T, kind>();
    }
};

const jsb::ModuleClassRow kClassRows[] = {
#define LV_EXT_CLASS(...) LV_MODULE_CLASS_ROW_OF(ExtensionConstruction, __VA_ARGS__),
#include "jsb_cocos2dx_extension_classes.inc"
#undef LV_EXT_CLASS
};
static_assert(sizeof(kClassRows) / sizeof(kClassRows[0]) == 16, "the extension module registers sixteen classes");

const jsb::ModuleMethodRow kMethodRows[] = {
#define LV_EXT_METHOD(...) LV_MODULE_METHOD_ROW(__VA_ARGS__),
#include "jsb_cocos2dx_extension_methods.inc"
#undef LV_EXT_METHOD
    LV_MODULE_END_ROW};

const jsb::ModuleTables& tables() {
    static const jsb::ModuleTables t("cc", kClassRows, kMethodRows);
    return t;
}

} // namespace

void js_cocos2dx_extension_registerAll(JSContext* cx, JS::HandleObject global) { tables().registerAll(cx, global); }

std::vector<JSBModuleClassInfo> jsb_extension_class_table() { return tables().classInfo(); }

// --- the named prototype globals other binding modules read

#define LV_EXT_PROTOTYPE_GLOBAL(Class) \
    const JSBPrototypeRef js_cocos2dx_extension_##Class##_proto(typeid(cocos2d::extension::Class));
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
