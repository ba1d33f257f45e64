// The names scripts know some of the widgets' numbers by
// (ccui.Layout.BG_COLOR_SOLID, ccui.ScrollView.DIR_VERTICAL,
// ccui.Widget.TOUCH_ENDED): one table of rows (host/jsb_enum_names.h), each
// value taken from the engine's enumeration, defined read-only on the
// class's constructor. Relies on the UI classes being registered on `ccui`.
#include "jsb_cocos2dx_ui_manual.h"

#include "jsb_enum_names.h"
#include "ui/CocosGUI.h"

namespace {

const jsb::EnumName kEnumNames[] = {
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

}  // namespace

void register_ui_enum_names(JSContext* cx, JS::HandleObject global) { jsb::define_enum_names(cx, global, kEnumNames); }
