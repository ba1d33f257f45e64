// The physics node classes on `cc` (cc.PhysicsSprite, cc.PhysicsDebugNode).
// They need the engine's Sprite and DrawNode classes and their script classes.
#include "chipmunk/js_bindings_chipmunk_manual.h"

void define_cc_PhysicsSprite(JSContext*, JS::HandleObject) {}
void define_cc_PhysicsDebugNode(JSContext*, JS::HandleObject) {}
