#pragma once
// Registration callbacks of the network and storage bindings, in the order the
// application shell queues them: local storage early (after the core
// modules), the three network classes after the skeletal-animation module.
// The network module depends on the script host (host/) and the engine only.
#include "js_engine.h"

void register_localstorage_bindings(JSContext* cx, JS::HandleObject global);
void register_xmlhttprequest_bindings(JSContext* cx, JS::HandleObject global);
void register_websocket_bindings(JSContext* cx, JS::HandleObject global);
void register_socketio_bindings(JSContext* cx, JS::HandleObject global);
