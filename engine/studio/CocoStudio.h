#pragma once
// The studio library, one header per part: weak links, armature data
// records and their manager, armatures and bones with their animation
// processes, displays and colliders, the action manager and its action
// objects, the studio components, and timeline actions with their frames.
// Relies on the core node, sprite, action and component classes.
#include <functional>
#include <string>
#include <vector>

#include "2d/CCComponent.h"
#include "2d/CCNode.h"
#include "2d/CCSprite.h"
#include "actions/CCAction.h"
#include "base/CCMap.h"
#include "base/CCRef.h"
#include "base/CCVector.h"
#include "base/CCTouch.h"
#include "math/Mat4.h"
#include "studio/CCMovementBoneData.h"

#include <rapidjson/document.h>

namespace cocos2d {
class CallFunc;
class Scheduler;
}

// The binary studio format's reader types: only ever named, never made here.
namespace cocostudio {
class CocoLoader;
struct stExpCocoNode;
}

#include "studio/CocoStudioWeakLink.h"
#include "studio/CocoStudioData.h"
#include "studio/CocoStudioArmature.h"
#include "studio/CocoStudioDisplays.h"
#include "studio/CocoStudioActions.h"
#include "studio/CocoStudioComponents.h"
#include "studio/CocoStudioTimeline.h"
