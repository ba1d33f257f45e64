// The natives of the studio armature classes: data records, the data manager, armatures, bones, their processes, displays and colliders.
#include "jsb_toolkit.h"
#include "studio/CocoStudio.h"

using namespace cocos2d;
using namespace cocostudio;
using namespace cocostudio::timeline;
using namespace jsb;

namespace {
// Trailing arguments left out by a script.
LV_DEFAULTS(EmptyPath, std::string())
LV_DEFAULTS(TwoMinusOnes, -1, -1)
LV_DEFAULTS(MinusOneTrue, -1, true)
} // namespace

// --- ProcessBase
LV_NATIVE(js_cocos2dx_studio_ProcessBase_play, Method<&ProcessBase::play>)
LV_NATIVE(js_cocos2dx_studio_ProcessBase_pause, Method<&ProcessBase::pause>)
LV_NATIVE(js_cocos2dx_studio_ProcessBase_getRawDuration, Method<&ProcessBase::getRawDuration>)
LV_NATIVE(js_cocos2dx_studio_ProcessBase_resume, Method<&ProcessBase::resume>)
LV_NATIVE(js_cocos2dx_studio_ProcessBase_setIsComplete, Method<&ProcessBase::setIsComplete>)
LV_NATIVE(js_cocos2dx_studio_ProcessBase_stop, Method<&ProcessBase::stop>)
LV_NATIVE(js_cocos2dx_studio_ProcessBase_update, Method<&ProcessBase::update>)
LV_NATIVE(js_cocos2dx_studio_ProcessBase_getCurrentFrameIndex, Method<&ProcessBase::getCurrentFrameIndex>)
LV_NATIVE(js_cocos2dx_studio_ProcessBase_isComplete, Method<&ProcessBase::isComplete>)
LV_NATIVE(js_cocos2dx_studio_ProcessBase_getCurrentPercent, Method<&ProcessBase::getCurrentPercent>)
LV_NATIVE(js_cocos2dx_studio_ProcessBase_setIsPause, Method<&ProcessBase::setIsPause>)
LV_NATIVE(js_cocos2dx_studio_ProcessBase_getProcessScale, Method<&ProcessBase::getProcessScale>)
LV_NATIVE(js_cocos2dx_studio_ProcessBase_isPause, Method<&ProcessBase::isPause>)
LV_NATIVE(js_cocos2dx_studio_ProcessBase_isPlaying, Method<&ProcessBase::isPlaying>)
LV_NATIVE(js_cocos2dx_studio_ProcessBase_setProcessScale, Method<&ProcessBase::setProcessScale>)
LV_NATIVE(js_cocos2dx_studio_ProcessBase_setIsPlaying, Method<&ProcessBase::setIsPlaying>)

// --- Tween
LV_NATIVE(js_cocos2dx_studio_Tween_getAnimation, Method<&Tween::getAnimation>)
LV_NATIVE(js_cocos2dx_studio_Tween_gotoAndPause, Method<&Tween::gotoAndPause>)
LV_NATIVE(js_cocos2dx_studio_Tween_gotoAndPlay, Method<&Tween::gotoAndPlay>)
LV_NATIVE(js_cocos2dx_studio_Tween_init, Method<&Tween::init>)
LV_NATIVE(js_cocos2dx_studio_Tween_setAnimation, Method<&Tween::setAnimation>)
LV_NATIVE(js_cocos2dx_studio_Tween_create, Static<&Tween::create>)

// --- MovementData
LV_NATIVE(js_cocos2dx_studio_MovementData_create, Static<&MovementData::create>)

// --- ArmatureDataManager
LV_NATIVE(js_cocos2dx_studio_ArmatureDataManager_getAnimationDatas, Method<&ArmatureDataManager::getAnimationDatas>)
LV_NATIVE(js_cocos2dx_studio_ArmatureDataManager_removeAnimationData, Method<&ArmatureDataManager::removeAnimationData>)
LV_NATIVE_PATHS(js_cocos2dx_studio_ArmatureDataManager_addArmatureFileInfo, Chain<ArmatureDataManager, Form<sel<void(const std::string&, const std::string&, const std::string&)>(&ArmatureDataManager::addArmatureFileInfo)>, Form<sel<void(const std::string&)>(&ArmatureDataManager::addArmatureFileInfo)>>)
LV_NATIVE_PATHS(js_cocos2dx_studio_ArmatureDataManager_removeArmatureFileInfo, Method<&ArmatureDataManager::removeArmatureFileInfo>)
LV_NATIVE(js_cocos2dx_studio_ArmatureDataManager_getArmatureData, Method<&ArmatureDataManager::getArmatureData>)
LV_NATIVE(js_cocos2dx_studio_ArmatureDataManager_getAnimationData, Method<&ArmatureDataManager::getAnimationData>)
LV_NATIVE(js_cocos2dx_studio_ArmatureDataManager_addAnimationData, Defaults<&ArmatureDataManager::addAnimationData, EmptyPath>)
LV_NATIVE(js_cocos2dx_studio_ArmatureDataManager_removeArmatureData, Method<&ArmatureDataManager::removeArmatureData>)
LV_NATIVE(js_cocos2dx_studio_ArmatureDataManager_getArmatureDatas, Method<&ArmatureDataManager::getArmatureDatas>)
LV_NATIVE(js_cocos2dx_studio_ArmatureDataManager_isAutoLoadSpriteFile, Method<&ArmatureDataManager::isAutoLoadSpriteFile>)
LV_NATIVE(js_cocos2dx_studio_ArmatureDataManager_destroyInstance, Static<&ArmatureDataManager::destroyInstance>)
LV_NATIVE(js_cocos2dx_studio_ArmatureDataManager_getInstance, Static<&ArmatureDataManager::getInstance>)

// --- DecorativeDisplay
LV_NATIVE(js_cocos2dx_studio_DecorativeDisplay_getDisplay, Method<&DecorativeDisplay::getDisplay>)
LV_NATIVE(js_cocos2dx_studio_DecorativeDisplay_setDisplay, Method<&DecorativeDisplay::setDisplay>)
LV_NATIVE(js_cocos2dx_studio_DecorativeDisplay_create, Static<&DecorativeDisplay::create>)

// --- ColliderDetector
LV_NATIVE(js_cocos2dx_studio_ColliderDetector_getBone, Method<&ColliderDetector::getBone>)
LV_NATIVE(js_cocos2dx_studio_ColliderDetector_getActive, Method<&ColliderDetector::getActive>)
LV_NATIVE(js_cocos2dx_studio_ColliderDetector_getColliderBodyList, Method<&ColliderDetector::getColliderBodyList>)
LV_NATIVE(js_cocos2dx_studio_ColliderDetector_updateTransform, Method<&ColliderDetector::updateTransform>)
LV_NATIVE(js_cocos2dx_studio_ColliderDetector_setActive, Method<&ColliderDetector::setActive>)
LV_NATIVE(js_cocos2dx_studio_ColliderDetector_setBone, Method<&ColliderDetector::setBone>)
LV_NATIVE(js_cocos2dx_studio_ColliderDetector_removeAll, Method<&ColliderDetector::removeAll>)
LV_NATIVE(js_cocos2dx_studio_ColliderDetector_create, StaticChain<Form<sel_static<ColliderDetector*()>(&ColliderDetector::create)>, Form<sel_static<ColliderDetector*(Bone*)>(&ColliderDetector::create)>>)

// --- BatchNode
LV_NATIVE(js_cocos2dx_studio_BatchNode_create, Static<&BatchNode::create>)

// --- AnimationData
LV_NATIVE(js_cocos2dx_studio_AnimationData_getMovement, Method<&AnimationData::getMovement>)
LV_NATIVE(js_cocos2dx_studio_AnimationData_getMovementCount, Method<&AnimationData::getMovementCount>)
LV_NATIVE(js_cocos2dx_studio_AnimationData_addMovement, Method<&AnimationData::addMovement>)
LV_NATIVE(js_cocos2dx_studio_AnimationData_create, Static<&AnimationData::create>)

// --- DisplayManager
LV_NATIVE(js_cocos2dx_studio_DisplayManager_getDisplayRenderNode, Method<&DisplayManager::getDisplayRenderNode>)
LV_NATIVE(js_cocos2dx_studio_DisplayManager_removeDisplay, Method<&DisplayManager::removeDisplay>)
LV_NATIVE(js_cocos2dx_studio_DisplayManager_setForceChangeDisplay, Method<&DisplayManager::setForceChangeDisplay>)
LV_NATIVE(js_cocos2dx_studio_DisplayManager_init, Method<&DisplayManager::init>)
LV_NATIVE(js_cocos2dx_studio_DisplayManager_addDisplay, Method<&DisplayManager::addDisplay>)
LV_NATIVE(js_cocos2dx_studio_DisplayManager_changeDisplayWithIndex, Method<&DisplayManager::changeDisplayWithIndex>)
LV_NATIVE(js_cocos2dx_studio_DisplayManager_isForceChangeDisplay, Method<&DisplayManager::isForceChangeDisplay>)
LV_NATIVE(js_cocos2dx_studio_DisplayManager_getCurrentDisplayIndex, Method<&DisplayManager::getCurrentDisplayIndex>)
LV_NATIVE(js_cocos2dx_studio_DisplayManager_getDecorativeDisplayList, Method<&DisplayManager::getDecorativeDisplayList>)
LV_NATIVE(js_cocos2dx_studio_DisplayManager_isVisible, Method<&DisplayManager::isVisible>)
LV_NATIVE(js_cocos2dx_studio_DisplayManager_setVisible, Method<&DisplayManager::setVisible>)
LV_NATIVE(js_cocos2dx_studio_DisplayManager_create, Static<&DisplayManager::create>)

// --- ArmatureAnimation
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_getSpeedScale, Method<&ArmatureAnimation::getSpeedScale>)
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_pause, Method<&ProcessBase::pause, ArmatureAnimation>)
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_setSpeedScale, Method<&ArmatureAnimation::setSpeedScale>)
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_init, Method<&ArmatureAnimation::init>)
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_play, Defaults<&ArmatureAnimation::play, TwoMinusOnes>)
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_gotoAndPause, Method<&ArmatureAnimation::gotoAndPause>)
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_resume, Method<&ProcessBase::resume, ArmatureAnimation>)
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_stop, Method<&ArmatureAnimation::stop>)
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_update, Method<&ArmatureAnimation::update>)
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_getAnimationData, Method<&ArmatureAnimation::getAnimationData>)
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_playWithIndex, Defaults<&ArmatureAnimation::playWithIndex, TwoMinusOnes>)
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_getCurrentMovementID, Method<&ArmatureAnimation::getCurrentMovementID>)
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_setAnimationData, Method<&ArmatureAnimation::setAnimationData>)
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_gotoAndPlay, Method<&ArmatureAnimation::gotoAndPlay>)
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_playWithIndexes, Defaults<&ArmatureAnimation::playWithIndexes, MinusOneTrue>)
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_playWithNames, Defaults<&ArmatureAnimation::playWithNames, MinusOneTrue>)
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_getMovementCount, Method<&ArmatureAnimation::getMovementCount>)
LV_NATIVE(js_cocos2dx_studio_ArmatureAnimation_create, Static<&ArmatureAnimation::create>)

// --- Armature
LV_NATIVE(js_cocos2dx_studio_Armature_getBone, Method<&Armature::getBone>)
LV_NATIVE(js_cocos2dx_studio_Armature_changeBoneParent, Method<&Armature::changeBoneParent>)
LV_NATIVE(js_cocos2dx_studio_Armature_setAnimation, Method<&Armature::setAnimation>)
LV_NATIVE(js_cocos2dx_studio_Armature_setVersion, Method<&Armature::setVersion>)
LV_NATIVE(js_cocos2dx_studio_Armature_getParentBone, Method<&Armature::getParentBone>)
LV_NATIVE(js_cocos2dx_studio_Armature_removeBone, Method<&Armature::removeBone>)
LV_NATIVE(js_cocos2dx_studio_Armature_init, Chain<Armature, Form<sel<bool(const std::string&)>(&Armature::init)>>)
LV_NATIVE(js_cocos2dx_studio_Armature_setParentBone, Method<&Armature::setParentBone>)
LV_NATIVE(js_cocos2dx_studio_Armature_addBone, Method<&Armature::addBone>)
LV_NATIVE(js_cocos2dx_studio_Armature_getBoundingBox, Method<&Armature::getBoundingBox>)
LV_NATIVE(js_cocos2dx_studio_Armature_getVersion, Method<&Armature::getVersion>)
LV_NATIVE(js_cocos2dx_studio_Armature_getAnimation, Method<&Armature::getAnimation>)
LV_NATIVE(js_cocos2dx_studio_Armature_getBoneDic, Method<&Armature::getBoneDic>)
LV_NATIVE(js_cocos2dx_studio_Armature_create, StaticChain<Form<sel_static<Armature*(const std::string&)>(&Armature::create)>, Form<sel_static<Armature*()>(&Armature::create)>>)

// --- Bone
LV_NATIVE(js_cocos2dx_studio_Bone_isIgnoreMovementBoneData, Method<&Bone::isIgnoreMovementBoneData>)
LV_NATIVE(js_cocos2dx_studio_Bone_getDisplayRenderNode, Method<&Bone::getDisplayRenderNode>)
LV_NATIVE(js_cocos2dx_studio_Bone_isBlendDirty, Method<&Bone::isBlendDirty>)
LV_NATIVE(js_cocos2dx_studio_Bone_addChildBone, Method<&Bone::addChildBone>)
LV_NATIVE(js_cocos2dx_studio_Bone_getWorldInfo, Method<&Bone::getWorldInfo>)
LV_NATIVE(js_cocos2dx_studio_Bone_getTween, Method<&Bone::getTween>)
LV_NATIVE(js_cocos2dx_studio_Bone_getParentBone, Method<&Bone::getParentBone>)
LV_NATIVE(js_cocos2dx_studio_Bone_removeDisplay, Method<&Bone::removeDisplay>)
LV_NATIVE(js_cocos2dx_studio_Bone_init, Method<sel<bool(const std::string&)>(&Bone::init)>)
LV_NATIVE(js_cocos2dx_studio_Bone_setParentBone, Method<&Bone::setParentBone>)
LV_NATIVE(js_cocos2dx_studio_Bone_addDisplay, Chain<Bone, Form<&Bone::addDisplay>>)
LV_NATIVE(js_cocos2dx_studio_Bone_setIgnoreMovementBoneData, Method<&Bone::setIgnoreMovementBoneData>)
LV_NATIVE(js_cocos2dx_studio_Bone_removeFromParent, Method<sel<void(bool)>(&Bone::removeFromParent)>)
LV_NATIVE(js_cocos2dx_studio_Bone_getColliderDetector, Method<&Bone::getColliderDetector>)
LV_NATIVE(js_cocos2dx_studio_Bone_getChildArmature, Method<&Bone::getChildArmature>)
LV_NATIVE(js_cocos2dx_studio_Bone_changeDisplayWithIndex, Method<&Bone::changeDisplayWithIndex>)
LV_NATIVE(js_cocos2dx_studio_Bone_changeDisplayWithName, Method<&Bone::changeDisplayWithName>)
LV_NATIVE(js_cocos2dx_studio_Bone_setArmature, Method<&Bone::setArmature>)
LV_NATIVE(js_cocos2dx_studio_Bone_setBlendDirty, Method<&Bone::setBlendDirty>)
LV_NATIVE(js_cocos2dx_studio_Bone_removeChildBone, Method<&Bone::removeChildBone>)
LV_NATIVE(js_cocos2dx_studio_Bone_setChildArmature, Method<&Bone::setChildArmature>)
LV_NATIVE(js_cocos2dx_studio_Bone_getNodeToArmatureTransform, Method<&Bone::getNodeToArmatureTransform>)
LV_NATIVE(js_cocos2dx_studio_Bone_getDisplayManager, Method<&Bone::getDisplayManager>)
LV_NATIVE(js_cocos2dx_studio_Bone_getArmature, Method<&Bone::getArmature>)
LV_NATIVE(js_cocos2dx_studio_Bone_create, StaticChain<Form<sel_static<Bone*(const std::string&)>(&Bone::create)>, Form<sel_static<Bone*()>(&Bone::create)>>)

// --- Skin
LV_NATIVE(js_cocos2dx_studio_Skin_getBone, Method<&Skin::getBone>)
LV_NATIVE(js_cocos2dx_studio_Skin_getDisplayName, Method<&Skin::getDisplayName>)
LV_NATIVE(js_cocos2dx_studio_Skin_setBone, Method<&Skin::setBone>)
LV_NATIVE(js_cocos2dx_studio_Skin_create, StaticChain<Form<sel_static<Skin*(const std::string&)>(&Skin::create)>, Form<sel_static<Skin*()>(&Skin::create)>>)

// --- BaseData
LV_NATIVE(js_cocos2dx_studio_BaseData_getColor, Method<&BaseData::getColor>)
LV_NATIVE(js_cocos2dx_studio_BaseData_setColor, Method<&BaseData::setColor>)
LV_NATIVE(js_cocos2dx_studio_BaseData_create, Static<&BaseData::create>)
