// Generated natives of the particle family (cc.ParticleSystem in both of its
// registrations, cc.ParticleBatchNode, the eleven ready-made effects), the
// progress timer (cc.ProgressTimer), the render texture (cc.RenderTexture)
// the streak, parallax, protected and grid nodes (cc.MotionStreak,
// cc.ParallaxNode, cc.ProtectedNode, cc.NodeGrid) and the text field
// (cc.TextFieldTTF), one toolkit row each. Overload chains try their forms
// in order; where an object could be taken as its text, the object form
// comes first so a dictionary is read as a dictionary.
#include "jsb_cocos2dx_auto.h"
#include "jsb_toolkit.h"

#include "jsb_core_engine_types.h"
#include "2d/CCMotionStreak.h"
#include "2d/CCNodeGrid.h"
#include "2d/CCParallaxNode.h"
#include "2d/CCParticleBatchNode.h"
#include "2d/CCParticleExamples.h"
#include "2d/CCParticleSystem.h"
#include "2d/CCParticleSystemQuad.h"
#include "2d/CCProgressTimer.h"
#include "2d/CCProtectedNode.h"
#include "2d/CCRenderTexture.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCTextFieldTTF.h"
#include "base/CCEventCustom.h"
#include "platform/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureAtlas.h"

using namespace cocos2d;
using jsb::Chain;
using jsb::Defaults;
using jsb::Form;
using jsb::FormWhen;
using jsb::Method;
using jsb::MethodShort;
using jsb::sel;
using jsb::sel_static;
using jsb::Static;
using jsb::StaticChain;
using jsb::StaticDefaults;

namespace {
// BatchCapacity turns ParticleBatchNode::DEFAULT_CAPACITY into an int default for the capacity
// that create and createWithTexture take after the file or texture. A pointer to the engine
// function loses its C++ default arguments, so cc.ParticleBatchNode.create(file) gets its capacity
// from this row, while create(file, 50) passes 50 through unchanged. FlipImage gives newImage's
// flip flag the value true when the script calls it with no argument. CleanupTrue does the same
// for the cleanup flag of removeProtectedChild and removeProtectedChildByTag.
LV_DEFAULTS(BatchCapacity, int(ParticleBatchNode::DEFAULT_CAPACITY))
LV_DEFAULTS(FlipImage, true)
LV_DEFAULTS(CleanupTrue, true)

// One object argument that has an alpha: a colour with four components.
struct HasAlpha {
    // This is the guard for the first row of setColorSpaceHolder's chain: FormWhen<HasAlpha, ...>
    // lets that Color4B form run only when accepts returns true, and otherwise the Color3B row
    // comes next. It decides from the raw arguments alone, before any colour conversion has
    // touched them. A true result only picks the form; whether r, g and b are present and numeric
    // is left to that form's conversion.
    static bool accepts(jsb::Call& c, unsigned argc) {
        // Only a single object argument can be a colour object. A call such as
        // setColorSpaceHolder(255, 0, 0, 128), or one with a lone number or string, returns false
        // here. It then goes on to the Color3B form and then the final Color4B form, whose own
        // conversions decide whether the arguments fit.
        if (argc != 1 || !c.args[0].isObject()) return false;
        // JS_HasProperty takes a rooted handle. The lookup can run a proxy's has trap and so
        // collect garbage, and rooting keeps obj valid and current across that.
        JS::RootedObject obj(c.cx, &c.args[0].toObject());
        // Starts false and is read only after a lookup that succeeded, since a failed lookup
        // returns before reaching it.
        bool found = false;
        // A lookup that throws goes on to the four-component form, whose
        // conversion reports it.
        if (!JS_HasProperty(c.cx, obj, "a", &found)) return true;
        // JS_HasProperty follows the prototype chain like the in operator, so an inherited a
        // counts, and so does an own a whose value is undefined; only the name matters. Traced:
        // {r:255, g:200, b:0, a:128} gives found true, and the Color4B form sets a placeholder
        // colour with alpha 128. {r:255, g:200, b:0} gives false, so the call falls through to the
        // Color3B form.
        return found;
    }
};
} // namespace

// --- cc.ParticleSystem (the emitter base, cocos2d::ParticleSystem)
// initParticle and updateQuadWithParticle take the engine's particle record,
// which has no script form: every call with the right count fails.

LV_NATIVE(js_cocos2dx_ParticleSystem_addParticle, Method<&ParticleSystem::addParticle>)
LV_NATIVE(js_cocos2dx_ParticleSystem_create, Static<sel_static<ParticleSystem*(const std::string&)>(&ParticleSystem::create)>)
LV_NATIVE(js_cocos2dx_ParticleSystem_createWithTotalParticles, Static<&ParticleSystem::createWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getAngle, Method<&ParticleSystem::getAngle>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getAngleVar, Method<&ParticleSystem::getAngleVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getAtlasIndex, Method<&ParticleSystem::getAtlasIndex>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getBatchNode, Method<&ParticleSystem::getBatchNode>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getBlendFunc, Method<&ParticleSystem::getBlendFunc>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getDuration, Method<&ParticleSystem::getDuration>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getEmissionRate, Method<&ParticleSystem::getEmissionRate>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getEmitterMode, Method<&ParticleSystem::getEmitterMode>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getEndColor, Method<&ParticleSystem::getEndColor>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getEndColorVar, Method<&ParticleSystem::getEndColorVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getEndRadius, Method<&ParticleSystem::getEndRadius>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getEndRadiusVar, Method<&ParticleSystem::getEndRadiusVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getEndSize, Method<&ParticleSystem::getEndSize>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getEndSizeVar, Method<&ParticleSystem::getEndSizeVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getEndSpin, Method<&ParticleSystem::getEndSpin>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getEndSpinVar, Method<&ParticleSystem::getEndSpinVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getGravity, Method<&ParticleSystem::getGravity>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getLife, Method<&ParticleSystem::getLife>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getLifeVar, Method<&ParticleSystem::getLifeVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getParticleCount, Method<&ParticleSystem::getParticleCount>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getPosVar, Method<&ParticleSystem::getPosVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getPositionType, Method<&ParticleSystem::getPositionType>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getRadialAccel, Method<&ParticleSystem::getRadialAccel>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getRadialAccelVar, Method<&ParticleSystem::getRadialAccelVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getRotatePerSecond, Method<&ParticleSystem::getRotatePerSecond>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getRotatePerSecondVar, Method<&ParticleSystem::getRotatePerSecondVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getRotationIsDir, Method<&ParticleSystem::getRotationIsDir>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getSourcePosition, Method<&ParticleSystem::getSourcePosition>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getSpeed, Method<&ParticleSystem::getSpeed>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getSpeedVar, Method<&ParticleSystem::getSpeedVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getStartColor, Method<&ParticleSystem::getStartColor>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getStartColorVar, Method<&ParticleSystem::getStartColorVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getStartRadius, Method<&ParticleSystem::getStartRadius>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getStartRadiusVar, Method<&ParticleSystem::getStartRadiusVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getStartSize, Method<&ParticleSystem::getStartSize>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getStartSizeVar, Method<&ParticleSystem::getStartSizeVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getStartSpin, Method<&ParticleSystem::getStartSpin>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getStartSpinVar, Method<&ParticleSystem::getStartSpinVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getTangentialAccel, Method<&ParticleSystem::getTangentialAccel>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getTangentialAccelVar, Method<&ParticleSystem::getTangentialAccelVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getTexture, Method<&ParticleSystem::getTexture>)
LV_NATIVE(js_cocos2dx_ParticleSystem_getTotalParticles, Method<&ParticleSystem::getTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleSystem_init, Method<&ParticleSystem::init>)
LV_NATIVE(js_cocos2dx_ParticleSystem_initParticle, Method<&ParticleSystem::initParticle>)
LV_NATIVE(js_cocos2dx_ParticleSystem_initWithDictionary, Chain<ParticleSystem, Form<sel<bool(ValueMap&, const std::string&)>(&ParticleSystem::initWithDictionary)>,
                Form<sel<bool(ValueMap&)>(&ParticleSystem::initWithDictionary)>>)
LV_NATIVE(js_cocos2dx_ParticleSystem_initWithFile, Method<&ParticleSystem::initWithFile>)
LV_NATIVE(js_cocos2dx_ParticleSystem_initWithTotalParticles, Method<&ParticleSystem::initWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleSystem_isActive, Method<&ParticleSystem::isActive>)
LV_NATIVE(js_cocos2dx_ParticleSystem_isAutoRemoveOnFinish, Method<&ParticleSystem::isAutoRemoveOnFinish>)
LV_NATIVE(js_cocos2dx_ParticleSystem_isBlendAdditive, Method<&ParticleSystem::isBlendAdditive>)
LV_NATIVE(js_cocos2dx_ParticleSystem_isFull, Method<&ParticleSystem::isFull>)
LV_NATIVE(js_cocos2dx_ParticleSystem_isOpacityModifyRGB, Method<&ParticleSystem::isOpacityModifyRGB>)
LV_NATIVE(js_cocos2dx_ParticleSystem_postStep, Method<&ParticleSystem::postStep>)
LV_NATIVE(js_cocos2dx_ParticleSystem_resetSystem, Method<&ParticleSystem::resetSystem>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setAngle, Method<&ParticleSystem::setAngle>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setAngleVar, Method<&ParticleSystem::setAngleVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setAtlasIndex, Method<&ParticleSystem::setAtlasIndex>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setAutoRemoveOnFinish, Method<&ParticleSystem::setAutoRemoveOnFinish>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setBatchNode, Method<&ParticleSystem::setBatchNode>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setBlendAdditive, Method<&ParticleSystem::setBlendAdditive>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setBlendFunc, Method<&ParticleSystem::setBlendFunc>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setDuration, Method<&ParticleSystem::setDuration>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setEmissionRate, Method<&ParticleSystem::setEmissionRate>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setEmitterMode, Method<&ParticleSystem::setEmitterMode>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setEndColor, Method<&ParticleSystem::setEndColor>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setEndColorVar, Method<&ParticleSystem::setEndColorVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setEndRadius, Method<&ParticleSystem::setEndRadius>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setEndRadiusVar, Method<&ParticleSystem::setEndRadiusVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setEndSize, Method<&ParticleSystem::setEndSize>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setEndSizeVar, Method<&ParticleSystem::setEndSizeVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setEndSpin, Method<&ParticleSystem::setEndSpin>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setEndSpinVar, Method<&ParticleSystem::setEndSpinVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setGravity, Method<&ParticleSystem::setGravity>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setLife, Method<&ParticleSystem::setLife>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setLifeVar, Method<&ParticleSystem::setLifeVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setOpacityModifyRGB, Method<&ParticleSystem::setOpacityModifyRGB>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setPosVar, Method<&ParticleSystem::setPosVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setPositionType, Method<&ParticleSystem::setPositionType>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setRadialAccel, Method<&ParticleSystem::setRadialAccel>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setRadialAccelVar, Method<&ParticleSystem::setRadialAccelVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setRotatePerSecond, Method<&ParticleSystem::setRotatePerSecond>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setRotatePerSecondVar, Method<&ParticleSystem::setRotatePerSecondVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setRotation, Method<&ParticleSystem::setRotation>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setRotationIsDir, Method<&ParticleSystem::setRotationIsDir>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setScale, Method<sel<void(float)>(&ParticleSystem::setScale)>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setScaleX, Method<&ParticleSystem::setScaleX>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setScaleY, Method<&ParticleSystem::setScaleY>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setSourcePosition, Method<&ParticleSystem::setSourcePosition>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setSpeed, Method<&ParticleSystem::setSpeed>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setSpeedVar, Method<&ParticleSystem::setSpeedVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setStartColor, Method<&ParticleSystem::setStartColor>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setStartColorVar, Method<&ParticleSystem::setStartColorVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setStartRadius, Method<&ParticleSystem::setStartRadius>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setStartRadiusVar, Method<&ParticleSystem::setStartRadiusVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setStartSize, Method<&ParticleSystem::setStartSize>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setStartSizeVar, Method<&ParticleSystem::setStartSizeVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setStartSpin, Method<&ParticleSystem::setStartSpin>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setStartSpinVar, Method<&ParticleSystem::setStartSpinVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setTangentialAccel, Method<&ParticleSystem::setTangentialAccel>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setTangentialAccelVar, Method<&ParticleSystem::setTangentialAccelVar>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setTexture, Method<&ParticleSystem::setTexture>)
LV_NATIVE(js_cocos2dx_ParticleSystem_setTotalParticles, Method<&ParticleSystem::setTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleSystem_stopSystem, Method<&ParticleSystem::stopSystem>)
LV_NATIVE(js_cocos2dx_ParticleSystem_updateQuadWithParticle, Method<&ParticleSystem::updateQuadWithParticle>)
LV_NATIVE(js_cocos2dx_ParticleSystem_updateWithNoTime, Method<&ParticleSystem::updateWithNoTime>)

// --- cc.ParticleSystem (cocos2d::ParticleSystemQuad)

LV_NATIVE(js_cocos2dx_ParticleSystemQuad_create,
          StaticChain<Form<sel_static<ParticleSystemQuad*(ValueMap&)>(&ParticleSystemQuad::create)>,
                      Form<sel_static<ParticleSystemQuad*(const std::string&)>(&ParticleSystemQuad::create)>,
                      Form<sel_static<ParticleSystemQuad*()>(&ParticleSystemQuad::create)>>)
LV_NATIVE(js_cocos2dx_ParticleSystemQuad_createWithTotalParticles, Static<&ParticleSystemQuad::createWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleSystemQuad_listenRendererRecreated, Method<&ParticleSystemQuad::listenRendererRecreated>)
LV_NATIVE(js_cocos2dx_ParticleSystemQuad_setDisplayFrame, Method<&ParticleSystemQuad::setDisplayFrame>)
LV_NATIVE(js_cocos2dx_ParticleSystemQuad_setTextureWithRect, Method<&ParticleSystemQuad::setTextureWithRect>)

// --- cc.ParticleBatchNode

LV_NATIVE(js_cocos2dx_ParticleBatchNode_create, StaticDefaults<&ParticleBatchNode::create, BatchCapacity>)
LV_NATIVE(js_cocos2dx_ParticleBatchNode_createWithTexture, StaticDefaults<&ParticleBatchNode::createWithTexture, BatchCapacity>)
LV_NATIVE(js_cocos2dx_ParticleBatchNode_disableParticle, Method<&ParticleBatchNode::disableParticle>)
LV_NATIVE(js_cocos2dx_ParticleBatchNode_getBlendFunc, Method<&ParticleBatchNode::getBlendFunc>)
LV_NATIVE(js_cocos2dx_ParticleBatchNode_getTexture, Method<&ParticleBatchNode::getTexture>)
// No script class stands for a texture atlas: always null.
LV_NATIVE(js_cocos2dx_ParticleBatchNode_getTextureAtlas, Method<&ParticleBatchNode::getTextureAtlas>)
LV_NATIVE(js_cocos2dx_ParticleBatchNode_initWithFile, Method<&ParticleBatchNode::initWithFile>)
LV_NATIVE(js_cocos2dx_ParticleBatchNode_initWithTexture, Method<&ParticleBatchNode::initWithTexture>)
LV_NATIVE(js_cocos2dx_ParticleBatchNode_insertChild, Method<&ParticleBatchNode::insertChild>)
LV_NATIVE(js_cocos2dx_ParticleBatchNode_removeAllChildrenWithCleanup, Method<&ParticleBatchNode::removeAllChildrenWithCleanup>)
LV_NATIVE(js_cocos2dx_ParticleBatchNode_removeChildAtIndex, Method<&ParticleBatchNode::removeChildAtIndex>)
LV_NATIVE(js_cocos2dx_ParticleBatchNode_setBlendFunc, Method<&ParticleBatchNode::setBlendFunc>)
LV_NATIVE(js_cocos2dx_ParticleBatchNode_setTexture, Method<&ParticleBatchNode::setTexture>)
LV_NATIVE(js_cocos2dx_ParticleBatchNode_setTextureAtlas, Method<&ParticleBatchNode::setTextureAtlas>)

// --- the ready-made effects: init and initWithTotalParticles call the
// emitter's virtual functions, so each effect's own values are set.

LV_NATIVE(js_cocos2dx_ParticleExplosion_create, Static<&ParticleExplosion::create>)
LV_NATIVE(js_cocos2dx_ParticleExplosion_createWithTotalParticles, Static<&ParticleExplosion::createWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleExplosion_init, Method<&ParticleSystem::init>)
LV_NATIVE(js_cocos2dx_ParticleExplosion_initWithTotalParticles, Method<&ParticleSystem::initWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleFire_create, Static<&ParticleFire::create>)
LV_NATIVE(js_cocos2dx_ParticleFire_createWithTotalParticles, Static<&ParticleFire::createWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleFire_init, Method<&ParticleSystem::init>)
LV_NATIVE(js_cocos2dx_ParticleFireworks_create, Static<&ParticleFireworks::create>)
LV_NATIVE(js_cocos2dx_ParticleFireworks_createWithTotalParticles, Static<&ParticleFireworks::createWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleFireworks_init, Method<&ParticleSystem::init>)
LV_NATIVE(js_cocos2dx_ParticleFireworks_initWithTotalParticles, Method<&ParticleSystem::initWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleFlower_create, Static<&ParticleFlower::create>)
LV_NATIVE(js_cocos2dx_ParticleFlower_createWithTotalParticles, Static<&ParticleFlower::createWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleFlower_init, Method<&ParticleSystem::init>)
LV_NATIVE(js_cocos2dx_ParticleFlower_initWithTotalParticles, Method<&ParticleSystem::initWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleGalaxy_create, Static<&ParticleGalaxy::create>)
LV_NATIVE(js_cocos2dx_ParticleGalaxy_createWithTotalParticles, Static<&ParticleGalaxy::createWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleGalaxy_init, Method<&ParticleSystem::init>)
LV_NATIVE(js_cocos2dx_ParticleGalaxy_initWithTotalParticles, Method<&ParticleSystem::initWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleMeteor_create, Static<&ParticleMeteor::create>)
LV_NATIVE(js_cocos2dx_ParticleMeteor_createWithTotalParticles, Static<&ParticleMeteor::createWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleMeteor_init, Method<&ParticleSystem::init>)
LV_NATIVE(js_cocos2dx_ParticleMeteor_initWithTotalParticles, Method<&ParticleSystem::initWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleRain_create, Static<&ParticleRain::create>)
LV_NATIVE(js_cocos2dx_ParticleRain_createWithTotalParticles, Static<&ParticleRain::createWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleRain_init, Method<&ParticleSystem::init>)
LV_NATIVE(js_cocos2dx_ParticleRain_initWithTotalParticles, Method<&ParticleSystem::initWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleSmoke_create, Static<&ParticleSmoke::create>)
LV_NATIVE(js_cocos2dx_ParticleSmoke_createWithTotalParticles, Static<&ParticleSmoke::createWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleSmoke_init, Method<&ParticleSystem::init>)
LV_NATIVE(js_cocos2dx_ParticleSmoke_initWithTotalParticles, Method<&ParticleSystem::initWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleSnow_create, Static<&ParticleSnow::create>)
LV_NATIVE(js_cocos2dx_ParticleSnow_createWithTotalParticles, Static<&ParticleSnow::createWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleSnow_init, Method<&ParticleSystem::init>)
LV_NATIVE(js_cocos2dx_ParticleSnow_initWithTotalParticles, Method<&ParticleSystem::initWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleSpiral_create, Static<&ParticleSpiral::create>)
LV_NATIVE(js_cocos2dx_ParticleSpiral_createWithTotalParticles, Static<&ParticleSpiral::createWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleSpiral_init, Method<&ParticleSystem::init>)
LV_NATIVE(js_cocos2dx_ParticleSpiral_initWithTotalParticles, Method<&ParticleSystem::initWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleSun_create, Static<&ParticleSun::create>)
LV_NATIVE(js_cocos2dx_ParticleSun_createWithTotalParticles, Static<&ParticleSun::createWithTotalParticles>)
LV_NATIVE(js_cocos2dx_ParticleSun_init, Method<&ParticleSystem::init>)
LV_NATIVE(js_cocos2dx_ParticleSun_initWithTotalParticles, Method<&ParticleSystem::initWithTotalParticles>)

// --- cc.ProgressTimer

LV_NATIVE(js_cocos2dx_ProgressTimer_create, Static<&ProgressTimer::create>)
LV_NATIVE(js_cocos2dx_ProgressTimer_getBarChangeRate, Method<&ProgressTimer::getBarChangeRate>)
LV_NATIVE(js_cocos2dx_ProgressTimer_getMidpoint, Method<&ProgressTimer::getMidpoint>)
LV_NATIVE(js_cocos2dx_ProgressTimer_getPercentage, Method<&ProgressTimer::getPercentage>)
LV_NATIVE(js_cocos2dx_ProgressTimer_getSprite, Method<&ProgressTimer::getSprite>)
LV_NATIVE(js_cocos2dx_ProgressTimer_getType, Method<&ProgressTimer::getType>)
LV_NATIVE(js_cocos2dx_ProgressTimer_initWithSprite, Method<&ProgressTimer::initWithSprite>)
LV_NATIVE(js_cocos2dx_ProgressTimer_isReverseDirection, Method<&ProgressTimer::isReverseDirection>)
LV_NATIVE(js_cocos2dx_ProgressTimer_setBarChangeRate, Method<&ProgressTimer::setBarChangeRate>)
LV_NATIVE(js_cocos2dx_ProgressTimer_setMidpoint, Method<&ProgressTimer::setMidpoint>)
LV_NATIVE(js_cocos2dx_ProgressTimer_setPercentage, Method<&ProgressTimer::setPercentage>)
LV_NATIVE(js_cocos2dx_ProgressTimer_setReverseDirection, MethodShort<&ProgressTimer::setReverseDirection>)
LV_NATIVE(js_cocos2dx_ProgressTimer_setSprite, Method<&ProgressTimer::setSprite>)
LV_NATIVE(js_cocos2dx_ProgressTimer_setType, Method<&ProgressTimer::setType>)

// --- cc.RenderTexture

LV_NATIVE(js_cocos2dx_RenderTexture_begin, Method<&RenderTexture::begin>)
LV_NATIVE(js_cocos2dx_RenderTexture_beginWithClear,
          Chain<RenderTexture, Form<sel<void(float, float, float, float)>(&RenderTexture::beginWithClear)>,
                Form<sel<void(float, float, float, float, float)>(&RenderTexture::beginWithClear)>,
                Form<sel<void(float, float, float, float, float, int)>(&RenderTexture::beginWithClear)>>)
LV_NATIVE(js_cocos2dx_RenderTexture_clear, Method<&RenderTexture::clear>)
LV_NATIVE(js_cocos2dx_RenderTexture_clearDepth, Method<&RenderTexture::clearDepth>)
LV_NATIVE(js_cocos2dx_RenderTexture_clearStencil, Method<&RenderTexture::clearStencil>)
LV_NATIVE(js_cocos2dx_RenderTexture_create,
          StaticChain<Form<sel_static<RenderTexture*(int, int)>(&RenderTexture::create)>,
                      Form<sel_static<RenderTexture*(int, int, Texture2D::PixelFormat)>(&RenderTexture::create)>,
                      Form<sel_static<RenderTexture*(int, int, Texture2D::PixelFormat, unsigned int)>(
                          &RenderTexture::create)>>)
LV_NATIVE(js_cocos2dx_RenderTexture_end, Method<&RenderTexture::end>)
LV_NATIVE(js_cocos2dx_RenderTexture_endToLua, Method<&RenderTexture::endToLua>)
LV_NATIVE(js_cocos2dx_RenderTexture_getClearColor, Method<&RenderTexture::getClearColor>)
LV_NATIVE(js_cocos2dx_RenderTexture_getClearDepth, Method<&RenderTexture::getClearDepth>)
LV_NATIVE(js_cocos2dx_RenderTexture_getClearFlags, Method<&RenderTexture::getClearFlags>)
LV_NATIVE(js_cocos2dx_RenderTexture_getClearStencil, Method<&RenderTexture::getClearStencil>)
LV_NATIVE(js_cocos2dx_RenderTexture_getSprite, Method<&RenderTexture::getSprite>)
LV_NATIVE(js_cocos2dx_RenderTexture_initWithWidthAndHeight,
          Chain<RenderTexture,
                Form<sel<bool(int, int, Texture2D::PixelFormat)>(&RenderTexture::initWithWidthAndHeight)>,
                Form<sel<bool(int, int, Texture2D::PixelFormat, unsigned int)>(&RenderTexture::initWithWidthAndHeight)>>)
LV_NATIVE(js_cocos2dx_RenderTexture_isAutoDraw, Method<&RenderTexture::isAutoDraw>)
// An image has no script class: the result is null, and the image the
// engine made goes with the frame.
LV_NATIVE(js_cocos2dx_RenderTexture_newImage, Defaults<&RenderTexture::newImage, FlipImage>)
LV_NATIVE(js_cocos2dx_RenderTexture_setAutoDraw, Method<&RenderTexture::setAutoDraw>)
LV_NATIVE(js_cocos2dx_RenderTexture_setClearColor, Method<&RenderTexture::setClearColor>)
LV_NATIVE(js_cocos2dx_RenderTexture_setClearDepth, Method<&RenderTexture::setClearDepth>)
LV_NATIVE(js_cocos2dx_RenderTexture_setClearFlags, Method<&RenderTexture::setClearFlags>)
LV_NATIVE(js_cocos2dx_RenderTexture_setClearStencil, Method<&RenderTexture::setClearStencil>)
LV_NATIVE(js_cocos2dx_RenderTexture_setKeepMatrix, Method<&RenderTexture::setKeepMatrix>)
LV_NATIVE(js_cocos2dx_RenderTexture_setSprite, Method<&RenderTexture::setSprite>)
LV_NATIVE(js_cocos2dx_RenderTexture_setVirtualViewport, Method<&RenderTexture::setVirtualViewport>)

// --- cc.MotionStreak: five arguments only; a texture object first, then
// anything as the image's path.

LV_NATIVE(js_cocos2dx_MotionStreak_create,
          StaticChain<Form<sel_static<MotionStreak*(float, float, float, const Color3B&, Texture2D*)>(&MotionStreak::create)>,
                      Form<sel_static<MotionStreak*(float, float, float, const Color3B&, const std::string&)>(
                          &MotionStreak::create)>>)
LV_NATIVE(js_cocos2dx_MotionStreak_getBlendFunc, Method<&MotionStreak::getBlendFunc>)
LV_NATIVE(js_cocos2dx_MotionStreak_getTexture, Method<&MotionStreak::getTexture>)
LV_NATIVE(js_cocos2dx_MotionStreak_initWithFade,
          Chain<MotionStreak,
                Form<sel<bool(float, float, float, const Color3B&, Texture2D*)>(&MotionStreak::initWithFade)>,
                Form<sel<bool(float, float, float, const Color3B&, const std::string&)>(&MotionStreak::initWithFade)>>)
LV_NATIVE(js_cocos2dx_MotionStreak_isFastMode, Method<&MotionStreak::isFastMode>)
LV_NATIVE(js_cocos2dx_MotionStreak_isStartingPositionInitialized, Method<&MotionStreak::isStartingPositionInitialized>)
LV_NATIVE(js_cocos2dx_MotionStreak_reset, Method<&MotionStreak::reset>)
LV_NATIVE(js_cocos2dx_MotionStreak_setBlendFunc, Method<&MotionStreak::setBlendFunc>)
LV_NATIVE(js_cocos2dx_MotionStreak_setFastMode, Method<&MotionStreak::setFastMode>)
LV_NATIVE(js_cocos2dx_MotionStreak_setStartingPositionInitialized, Method<&MotionStreak::setStartingPositionInitialized>)
LV_NATIVE(js_cocos2dx_MotionStreak_setTexture, Method<&MotionStreak::setTexture>)
LV_NATIVE(js_cocos2dx_MotionStreak_tintWithColor, Method<&MotionStreak::tintWithColor>)

// --- cc.NodeGrid

LV_NATIVE(js_cocos2dx_NodeGrid_create, Static<&NodeGrid::create>)
LV_NATIVE(js_cocos2dx_NodeGrid_getGrid, MethodShort<&NodeGrid::getGrid>)
LV_NATIVE(js_cocos2dx_NodeGrid_setTarget, Method<&NodeGrid::setTarget>)

// --- cc.ParallaxNode: the parallax array has no script form (always null;
// setting it always fails).

LV_NATIVE(js_cocos2dx_ParallaxNode_addChild,
          Method<sel<void(Node*, int, const Vec2&, const Vec2&)>(&ParallaxNode::addChild)>)
LV_NATIVE(js_cocos2dx_ParallaxNode_create, Static<&ParallaxNode::create>)
LV_NATIVE(js_cocos2dx_ParallaxNode_getParallaxArray, MethodShort<&ParallaxNode::getParallaxArray>)
LV_NATIVE(js_cocos2dx_ParallaxNode_removeAllChildrenWithCleanup, Method<&ParallaxNode::removeAllChildrenWithCleanup>)
LV_NATIVE(js_cocos2dx_ParallaxNode_setParallaxArray, Method<&ParallaxNode::setParallaxArray>)

// --- cc.ProtectedNode: addProtectedChild tries two arguments, then one,
// then three.

LV_NATIVE(js_cocos2dx_ProtectedNode_addProtectedChild,
          Chain<ProtectedNode, Form<sel<void(Node*, int)>(&ProtectedNode::addProtectedChild)>,
                Form<sel<void(Node*)>(&ProtectedNode::addProtectedChild)>,
                Form<sel<void(Node*, int, int)>(&ProtectedNode::addProtectedChild)>>)
LV_NATIVE(js_cocos2dx_ProtectedNode_create, Static<&ProtectedNode::create>)
LV_NATIVE(js_cocos2dx_ProtectedNode_disableCascadeColor, Method<&ProtectedNode::disableCascadeColor>)
LV_NATIVE(js_cocos2dx_ProtectedNode_disableCascadeOpacity, Method<&ProtectedNode::disableCascadeOpacity>)
LV_NATIVE(js_cocos2dx_ProtectedNode_getProtectedChildByTag, Method<&ProtectedNode::getProtectedChildByTag>)
LV_NATIVE(js_cocos2dx_ProtectedNode_removeAllProtectedChildren, Method<&ProtectedNode::removeAllProtectedChildren>)
LV_NATIVE(js_cocos2dx_ProtectedNode_removeAllProtectedChildrenWithCleanup,
          Method<&ProtectedNode::removeAllProtectedChildrenWithCleanup>)
LV_NATIVE(js_cocos2dx_ProtectedNode_removeProtectedChild, Defaults<&ProtectedNode::removeProtectedChild, CleanupTrue>)
LV_NATIVE(js_cocos2dx_ProtectedNode_removeProtectedChildByTag,
          Defaults<&ProtectedNode::removeProtectedChildByTag, CleanupTrue>)
LV_NATIVE(js_cocos2dx_ProtectedNode_reorderProtectedChild, Method<&ProtectedNode::reorderProtectedChild>)
LV_NATIVE(js_cocos2dx_ProtectedNode_sortAllProtectedChildren, Method<&ProtectedNode::sortAllProtectedChildren>)

// --- cc.TextFieldTTF: create is the engine's textFieldWithPlaceHolder. A
// placeholder colour with an alpha is a Color4B; one without (r, g, b) a
// Color3B, opaque.

LV_NATIVE(js_cocos2dx_TextFieldTTF_attachWithIME, Method<&TextFieldTTF::attachWithIME>)
LV_NATIVE(js_cocos2dx_TextFieldTTF_detachWithIME, Method<&TextFieldTTF::detachWithIME>)
LV_NATIVE(js_cocos2dx_TextFieldTTF_getCharCount, Method<&TextFieldTTF::getCharCount>)
LV_NATIVE(js_cocos2dx_TextFieldTTF_getColorSpaceHolder, Method<&TextFieldTTF::getColorSpaceHolder>)
LV_NATIVE(js_cocos2dx_TextFieldTTF_getPlaceHolder, Method<&TextFieldTTF::getPlaceHolder>)
LV_NATIVE(js_cocos2dx_TextFieldTTF_initWithPlaceHolder,
          Chain<TextFieldTTF,
                Form<sel<bool(const std::string&, const std::string&, float)>(&TextFieldTTF::initWithPlaceHolder)>,
                Form<sel<bool(const std::string&, const Size&, TextHAlignment, const std::string&, float)>(
                    &TextFieldTTF::initWithPlaceHolder)>>)
LV_NATIVE(js_cocos2dx_TextFieldTTF_isSecureTextEntry, Method<&TextFieldTTF::isSecureTextEntry>)
LV_NATIVE(js_cocos2dx_TextFieldTTF_setColorSpaceHolder,
          Chain<TextFieldTTF,
                FormWhen<HasAlpha, sel<void(const Color4B&)>(&TextFieldTTF::setColorSpaceHolder)>,
                Form<sel<void(const Color3B&)>(&TextFieldTTF::setColorSpaceHolder)>,
                Form<sel<void(const Color4B&)>(&TextFieldTTF::setColorSpaceHolder)>>)
LV_NATIVE(js_cocos2dx_TextFieldTTF_setPlaceHolder, Method<&TextFieldTTF::setPlaceHolder>)
LV_NATIVE(js_cocos2dx_TextFieldTTF_setSecureTextEntry, Method<&TextFieldTTF::setSecureTextEntry>)
LV_NATIVE(js_cocos2dx_TextFieldTTF_textFieldWithPlaceHolder,
          StaticChain<Form<sel_static<TextFieldTTF*(const std::string&, const std::string&, float)>(
                          &TextFieldTTF::textFieldWithPlaceHolder)>,
                      Form<sel_static<TextFieldTTF*(const std::string&, const Size&, TextHAlignment,
                                                    const std::string&, float)>(&TextFieldTTF::textFieldWithPlaceHolder)>>)
