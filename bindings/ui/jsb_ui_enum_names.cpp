// The names scripts know some of the widgets' numbers by
// (ccui.Layout.BG_COLOR_SOLID, ccui.ScrollView.DIR_VERTICAL,
// ccui.Widget.TOUCH_ENDED): one table, each value taken from the engine's
// enumeration, defined read-only on the class's constructor. The API
// reference reads this table to put each name beside its value.
// Relies on the UI classes being registered on `ccui`.
#include "jsb_cocos2dx_ui_manual.h"

#include "ui/CocosGUI.h"

namespace {

struct EnumName {
    const char* scriptClass;  // under ccui
    const char* name;
    int value;
};

// One name: the script class, the name, the engine's enumeration and its
// enumerator (the reference finds the rows by this shape).
#define LV_ENUM_NAME(scriptClass, name, enumeration, enumerator) \
    { scriptClass, name, static_cast<int>(cocos2d::enumeration::enumerator) }

const EnumName kEnumNames[] = {
    // setBackGroundColorType
    LV_ENUM_NAME("ccui.Layout", "BG_COLOR_NONE", ui::Layout::BackGroundColorType, NONE),
    LV_ENUM_NAME("ccui.Layout", "BG_COLOR_SOLID", ui::Layout::BackGroundColorType, SOLID),
    LV_ENUM_NAME("ccui.Layout", "BG_COLOR_GRADIENT", ui::Layout::BackGroundColorType, GRADIENT),
    // setDirection of a scroll or list view
    LV_ENUM_NAME("ccui.ScrollView", "DIR_NONE", ui::ScrollView::Direction, NONE),
    LV_ENUM_NAME("ccui.ScrollView", "DIR_VERTICAL", ui::ScrollView::Direction, VERTICAL),
    LV_ENUM_NAME("ccui.ScrollView", "DIR_HORIZONTAL", ui::ScrollView::Direction, HORIZONTAL),
    LV_ENUM_NAME("ccui.ScrollView", "DIR_BOTH", ui::ScrollView::Direction, BOTH),
    // the type addTouchEventListener's callback gets
    LV_ENUM_NAME("ccui.Widget", "TOUCH_BEGAN", ui::TouchEventType, TOUCH_EVENT_BEGAN),
    LV_ENUM_NAME("ccui.Widget", "TOUCH_MOVED", ui::TouchEventType, TOUCH_EVENT_MOVED),
    LV_ENUM_NAME("ccui.Widget", "TOUCH_ENDED", ui::TouchEventType, TOUCH_EVENT_ENDED),
    LV_ENUM_NAME("ccui.Widget", "TOUCH_CANCELED", ui::TouchEventType, TOUCH_EVENT_CANCELED),
};

#undef LV_ENUM_NAME

}  // namespace

void register_ui_enum_names(JSContext* cx, JS::HandleObject global) {
    for (const EnumName& row : kEnumNames) {
        // "ccui.Layout": the namespace, then the class on it.
        std::string path = row.scriptClass;
        size_t dot = path.find('.');
        JS::RootedValue ns(cx), ctor(cx);
        if (!JS_GetProperty(cx, global, path.substr(0, dot).c_str(), &ns) || !ns.isObject()) continue;
        JS::RootedObject nsObj(cx, &ns.toObject());
        if (!JS_GetProperty(cx, nsObj, path.substr(dot + 1).c_str(), &ctor) || !ctor.isObject()) continue;
        JS::RootedObject ctorObj(cx, &ctor.toObject());
        JS_DefineProperty(cx, ctorObj, row.name, row.value, JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT);
    }
    if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
}
