// The listener natives of the text field and the scroll, list and page
// views (LV_UI_LISTENER rows over their engine registrations; none while
// those classes are shells).
#include "ui/jsb_cocos2dx_ui_manual.h"

void register_ui_container_listeners(JSContext*, JS::HandleObject) {}
