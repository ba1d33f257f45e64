#pragma once
// Everything of the engine core in one include.
#include "base/CCRef.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCConsole.h"
#include "base/CCScriptSupport.h"
#include "base/ccMacros.h"
#include "base/ccTypes.h"
#include "base/CCValue.h"
#include "base/CCData.h"
#include "base/CCVector.h"
#include "base/CCMap.h"
#include "base/ccUTF8.h"
#include "base/CCScheduler.h"
#include "base/CCDirector.h"
#include "math/CCMath.h"
#include "deprecated/CCString.h"
#include "deprecated/CCArray.h"
#include "deprecated/CCBool.h"
#include "deprecated/CCDictionary.h"
#include "platform/CCApplicationProtocol.h"
#include "platform/CCApplication.h"
#include "platform/CCGLView.h"
#include "platform/CCFileUtils.h"

namespace cocos2d {
// The engine's version text.
const char* cocos2dVersion();
} // namespace cocos2d
