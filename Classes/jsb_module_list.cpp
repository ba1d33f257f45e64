// The binding modules, in the order the program registers them. A module
// whose bindings are not built yet is an empty callback that keeps its place.
#include "jsb_module_list.h"
#include "bindings/physics/js_bindings_chipmunk_manual.h"
#include "bindings/network/jsb_network.h"
#include "bindings/gl/jsb_opengl_registration.h"
#include "bindings/ui/jsb_cocos2dx_ui_manual.h"
#include "bindings/ui/jsb_cocos2dx_ui_auto.h"
#include "bindings/studio/jsb_cocos2dx_studio_auto.h"
#include "bindings/studio/jsb_cocos2dx_studio_manual.h"
#include "bindings/spine/jsb_cocos2dx_spine_auto.h"
#include "bindings/extension/jsb_cocos2dx_extension_auto.h"
#include "bindings/extension/jsb_cocos2dx_extension_manual.h"
#include "bindings/spine/jsb_cocos2dx_spine_manual.h"
#include "bindings/builder/jsb_cocos2dx_builder_auto.h"
#include "bindings/builder/js_bindings_ccbreader.h"

namespace {
// Registers nothing, so a module that is not built yet still takes its place in the queue.
void pending_module(JSContext*, JS::HandleObject) {}
} // namespace

// Any LV_PENDING(name) in the headers included before the #undef becomes a static stub that calls
// pending_module; the macro is gone for the rest of the file.
#define LV_PENDING(name) static void name(JSContext* cx, JS::HandleObject g) { pending_module(cx, g); }
#include "bindings/core/jsb_cocos2dx_auto.h"
#include "bindings/core/cocos2d_specifics_extras.h"
#include "bindings/core/cocos2d_specifics_core.h"
#include "jsb_lv_functions.h"
#undef LV_PENDING

void queue_binding_modules(ScriptingCore* sc) {
    // The order below is the order the host gets them: core first, and each module's manual
    // callback right after its generated one (extension, builder, ui, studio, spine).
    sc->addRegistrationCallback(js_cocos2dx_registerAll);
    sc->addRegistrationCallback(register_plist_parser_bindings);
    sc->addRegistrationCallback(register_core_manual_bindings);
    sc->addRegistrationCallback(register_localstorage_bindings);
    sc->addRegistrationCallback(js_cocos2dx_extension_registerAll);
    sc->addRegistrationCallback(register_extension_manual_bindings);
    sc->addRegistrationCallback(register_chipmunk_bindings);
    sc->addRegistrationCallback(register_opengl_bindings);
    sc->addRegistrationCallback(js_cocos2dx_builder_registerAll);
    sc->addRegistrationCallback(register_builder_manual_bindings);
    sc->addRegistrationCallback(js_cocos2dx_ui_registerAll);
    sc->addRegistrationCallback(register_ui_manual_bindings);
    sc->addRegistrationCallback(js_cocos2dx_studio_registerAll);
    sc->addRegistrationCallback(register_studio_manual_bindings);
    sc->addRegistrationCallback(js_cocos2dx_spine_registerAll);
    sc->addRegistrationCallback(register_spine_manual_bindings);
    // The network modules (XMLHttpRequest, WebSocket, Socket.IO) come after every engine module.
    sc->addRegistrationCallback(register_xmlhttprequest_bindings);
    sc->addRegistrationCallback(register_websocket_bindings);
    sc->addRegistrationCallback(register_socketio_bindings);
    // Queued last, so the global `lv` is set after every other module's objects.
    sc->addRegistrationCallback(register_lv_bindings);
}
