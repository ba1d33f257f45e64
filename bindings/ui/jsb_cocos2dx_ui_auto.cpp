// Registration of the UI classes: the class table and the method tables
// (jsb_cocos2dx_ui_classes.inc, jsb_cocos2dx_ui_methods.inc)
// turned into script classes on `ccui` by the shared module tables
// (jsb_module_tables.h). The natives of the rows live beside them in
// jsb_cocos2dx_ui_auto_<group>.cpp.
#include "jsb_cocos2dx_ui_auto.h"

#include "jsb_module_tables.h"
#include "jsb_toolkit.h"
#include "ui/CocosGUI.h"

// Expands the method list with LV_MODULE_DECLARE_NATIVE so the natives defined in the group files
// are known here before kMethodRows names them; the same list is included again below with the row
// macro.
#define LV_UI_METHOD LV_MODULE_DECLARE_NATIVE
#include "jsb_cocos2dx_ui_methods.inc"
#undef LV_UI_METHOD

namespace {

// One row per line of the class list, in the list's order; there is no end row, so the array's
// length is the class count.
const jsb::ModuleClassRow kClassRows[] = {
#define LV_UI_CLASS(...) LV_MODULE_CLASS_ROW(__VA_ARGS__),
#include "jsb_cocos2dx_ui_classes.inc"
#undef LV_UI_CLASS
};
// Adding or removing a line in the class list breaks the build until this count is changed; the
// thirty prototype globals at the end of this file are kept by hand.
static_assert(sizeof(kClassRows) / sizeof(kClassRows[0]) == 30, "the UI module registers thirty classes");

// Unlike kClassRows, this table is closed by LV_MODULE_END_ROW.
const jsb::ModuleMethodRow kMethodRows[] = {
#define LV_UI_METHOD(...) LV_MODULE_METHOD_ROW(__VA_ARGS__),
#include "jsb_cocos2dx_ui_methods.inc"
#undef LV_UI_METHOD
    LV_MODULE_END_ROW};

// The tables are a function-local static, built on the first call, so registration and the
// class-table query share one instance.
const jsb::ModuleTables& tables() {
    static const jsb::ModuleTables t("ccui", kClassRows, kMethodRows);
    return t;
}

} // namespace

void js_cocos2dx_ui_registerAll(JSContext* cx, JS::HandleObject global) { tables().registerAll(cx, global); }

std::vector<JSBUIClassInfo> jsb_ui_class_table() { return tables().classInfo(); }

// --- the named prototype globals other binding modules read

#define LV_UI_PROTOTYPE_GLOBAL(Class) \
    const JSBPrototypeRef js_cocos2dx_ui_##Class##_proto(typeid(cocos2d::ui::Class));
// Each line defines js_cocos2dx_ui_<Class>_proto keyed by the engine class's typeid; the macro
// ends in a semicolon, so these lines carry none.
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
