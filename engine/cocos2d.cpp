/*
 * Defines the engine's version text, returned as a fixed string literal.
 */
#include "cocos2d.h"

namespace cocos2d {

const char* cocos2dVersion() { return "Lumiverk Engine v3.3 Beta0"; }

} // namespace cocos2d
