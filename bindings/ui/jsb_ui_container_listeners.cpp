// The listener natives of the text field and the scroll, list and page
// views (LV_UI_LISTENER rows over their engine registrations). The list
// view's own native stands on its own prototype, so a list view reports its
// item selection, not the scroll view's events, to it.
#include "jsb_cocos2dx_ui_manual.h"

#include "ui/UIListView.h"
#include "ui/UIPageView.h"
#include "ui/UIScrollView.h"
#include "ui/UITextField.h"

using namespace cocos2d::ui;

// script ccui.TextField#addEventListener: (callback: function (sender: ccui.TextField, type: enum ui::TextFiledEventType)[, target: object]) → undefined
LV_UI_LISTENER(js_cocos2dx_UITextField_addEventListener, TextField, addEventListenerTextField, addEventListener)
// script ccui.PageView#addEventListener: (callback: function (sender: ccui.PageView, type: enum ui::PageViewEventType)[, target: object]) → undefined
LV_UI_LISTENER(js_cocos2dx_UIPageView_addEventListener, PageView, addEventListenerPageView, addEventListener)
// script ccui.ScrollView#addEventListener: (callback: function (sender: ccui.ScrollView, type: enum ui::ScrollviewEventType)[, target: object]) → undefined
LV_UI_LISTENER(js_cocos2dx_UIScrollView_addEventListener, ScrollView, addEventListenerScrollView, addEventListener)
// script ccui.ListView#addEventListener: (callback: function (sender: ccui.ListView, type: enum ui::ListViewEventType)[, target: object]) → undefined
LV_UI_LISTENER(js_cocos2dx_UIListView_addEventListener, ListView, addEventListenerListView, addEventListener)

namespace {
void defineOn(JSContext* cx, JSTypeRecord* record, const char* name, JSNative native) {
    if (!record || !record->prototype) return;
    JS::RootedObject proto(cx, record->prototype);
    JS_DefineFunction(cx, proto, name, native, 2, JSPROP_ENUMERATE | JSPROP_PERMANENT);
}
} // namespace

void register_ui_container_listeners(JSContext* cx, JS::HandleObject) {
    defineOn(cx, type_record_of<TextField>(), "addEventListener", js_cocos2dx_UITextField_addEventListener);
    defineOn(cx, type_record_of<PageView>(), "addEventListener", js_cocos2dx_UIPageView_addEventListener);
    defineOn(cx, type_record_of<ScrollView>(), "addEventListener", js_cocos2dx_UIScrollView_addEventListener);
    defineOn(cx, type_record_of<ListView>(), "addEventListener", js_cocos2dx_UIListView_addEventListener);
}
