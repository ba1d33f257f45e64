// The natives of ccui.Helper: static functions only.
#include "jsb_toolkit.h"
#include "ui/CocosGUI.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using namespace jsb;

// --- Helper
LV_NATIVE(js_cocos2dx_ui_Helper_getSubStringOfUTF8String, Static<&Helper::getSubStringOfUTF8String>)
LV_NATIVE(js_cocos2dx_ui_Helper_changeLayoutSystemActiveState, Static<&Helper::changeLayoutSystemActiveState>)
LV_NATIVE(js_cocos2dx_ui_Helper_seekActionWidgetByActionTag, Static<&Helper::seekActionWidgetByActionTag>)
LV_NATIVE(js_cocos2dx_ui_Helper_seekWidgetByName, Static<&Helper::seekWidgetByName>)
LV_NATIVE(js_cocos2dx_ui_Helper_seekWidgetByTag, Static<&Helper::seekWidgetByTag>)
LV_NATIVE(js_cocos2dx_ui_Helper_restrictCapInsetRect, Static<&Helper::restrictCapInsetRect>)
LV_NATIVE(js_cocos2dx_ui_Helper_doLayout, Static<&Helper::doLayout>)
