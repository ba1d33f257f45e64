// Generated natives of the sprites (cc.Sprite, cc.SpriteBatchNode,
// cc.SpriteFrame, cc.SpriteFrameCache), the textures (cc.Texture2D,
// cc.TextureCache), cc.Touch and cc.LayerRGBA, one toolkit row each.
// Overloads are chains tried in order; where a texture or frame object and a
// file name share a count, the object form comes first, so an object never
// travels as its string form while a matching object form exists.
// addImageAsync is written by hand: it refuses a callback that is not a
// function, which the toolkit's callback parameters accept as empty.
#include "jsb_cocos2dx_auto.h"
#include "jsb_toolkit.h"

#include "jsb_core_engine_types.h"
#include "2d/CCLayer.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteBatchNode.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "platform/CCImage.h"
#include "renderer/CCGLProgram.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureAtlas.h"
#include "renderer/CCTextureCache.h"

using namespace cocos2d;
using jsb::Chain;
using jsb::Form;
using jsb::FormDefaults;
using jsb::Method;
using jsb::sel;
using jsb::sel_static;
using jsb::Static;
using jsb::StaticChain;
using jsb::StaticDefaults;

namespace {
// Each LV_DEFAULTS list holds the trailing values a defaults row fills in when a script leaves
// them off. NotRotated lets createWithTexture(texture, rect) reach the three-parameter form with
// rotated false. BatchCapacity gives SpriteBatchNode create, createWithTexture, initWithFile and
// initWithTexture the engine's DEFAULT_CAPACITY when only the file or texture is passed.
// TextureStringDefaults supplies the last three parameters of initWithString in order: a zero
// Size, then centre and top alignment. A script can therefore call initWithString with three to
// six arguments, and each value it does give replaces the default in the same position.
LV_DEFAULTS(NotRotated, false)
LV_DEFAULTS(BatchCapacity, ssize_t(SpriteBatchNode::DEFAULT_CAPACITY))
// initWithString's short forms: no dimensions, centred, top.
LV_DEFAULTS(TextureStringDefaults, Size(0, 0), TextHAlignment::CENTER, TextVAlignment::TOP)
} // namespace

// The mipmap list has no script form: not even an object without a native
// stands for it.
namespace jsb {
// The toolkit reads this trait when it converts the _MipmapInfo parameter of initWithMipmaps. With
// it set to true, that conversion is reported as failed instead of being attempted, so the engine
// method is never entered from script.
template <>
struct NoScriptValue<Texture2D::_MipmapInfo> : std::true_type {};
} // namespace jsb

// --- cc.Sprite

LV_NATIVE(js_cocos2dx_Sprite_create,
          StaticChain<Form<sel_static<Sprite*(const std::string&)>(&Sprite::create)>,
                      Form<sel_static<Sprite*()>(&Sprite::create)>,
                      Form<sel_static<Sprite*(const std::string&, const Rect&)>(&Sprite::create)>>)
LV_NATIVE(js_cocos2dx_Sprite_createWithSpriteFrame, Static<&Sprite::createWithSpriteFrame>)
LV_NATIVE(js_cocos2dx_Sprite_createWithSpriteFrameName, Static<&Sprite::createWithSpriteFrameName>)
LV_NATIVE(js_cocos2dx_Sprite_createWithTexture,
          StaticChain<FormDefaults<sel_static<Sprite*(Texture2D*, const Rect&, bool)>(&Sprite::createWithTexture),
                                   NotRotated>,
                      Form<sel_static<Sprite*(Texture2D*)>(&Sprite::createWithTexture)>>)
LV_NATIVE(js_cocos2dx_Sprite_getAtlasIndex, Method<&Sprite::getAtlasIndex>)
LV_NATIVE(js_cocos2dx_Sprite_getBatchNode, Method<&Sprite::getBatchNode>)
LV_NATIVE(js_cocos2dx_Sprite_getBlendFunc, Method<&Sprite::getBlendFunc>)
LV_NATIVE(js_cocos2dx_Sprite_getOffsetPosition, Method<&Sprite::getOffsetPosition>)
LV_NATIVE(js_cocos2dx_Sprite_getSpriteFrame, Method<&Sprite::getSpriteFrame>)
LV_NATIVE(js_cocos2dx_Sprite_getTexture, Method<&Sprite::getTexture>)
// A texture atlas has no script class: always null.
LV_NATIVE(js_cocos2dx_Sprite_getTextureAtlas, Method<&Sprite::getTextureAtlas>)
LV_NATIVE(js_cocos2dx_Sprite_getTextureRect, Method<&Sprite::getTextureRect>)
LV_NATIVE(js_cocos2dx_Sprite_init, Method<&Sprite::init>)
LV_NATIVE(js_cocos2dx_Sprite_initWithFile,
          Chain<Sprite, Form<sel<bool(const std::string&, const Rect&)>(&Sprite::initWithFile)>,
                Form<sel<bool(const std::string&)>(&Sprite::initWithFile)>>)
LV_NATIVE(js_cocos2dx_Sprite_initWithSpriteFrame, Method<&Sprite::initWithSpriteFrame>)
LV_NATIVE(js_cocos2dx_Sprite_initWithSpriteFrameName, Method<&Sprite::initWithSpriteFrameName>)
LV_NATIVE(js_cocos2dx_Sprite_initWithTexture,
          Chain<Sprite, Form<sel<bool(Texture2D*, const Rect&)>(&Sprite::initWithTexture)>,
                Form<sel<bool(Texture2D*)>(&Sprite::initWithTexture)>,
                Form<sel<bool(Texture2D*, const Rect&, bool)>(&Sprite::initWithTexture)>>)
LV_NATIVE(js_cocos2dx_Sprite_isDirty, Method<&Sprite::isDirty>)
LV_NATIVE(js_cocos2dx_Sprite_isFlippedX, Method<&Sprite::isFlippedX>)
LV_NATIVE(js_cocos2dx_Sprite_isFlippedY, Method<&Sprite::isFlippedY>)
LV_NATIVE(js_cocos2dx_Sprite_isFrameDisplayed, Method<&Sprite::isFrameDisplayed>)
LV_NATIVE(js_cocos2dx_Sprite_isTextureRectRotated, Method<&Sprite::isTextureRectRotated>)
LV_NATIVE(js_cocos2dx_Sprite_removeAllChildrenWithCleanup, Method<&Sprite::removeAllChildrenWithCleanup>)
LV_NATIVE(js_cocos2dx_Sprite_setAtlasIndex, Method<&Sprite::setAtlasIndex>)
LV_NATIVE(js_cocos2dx_Sprite_setBatchNode, Method<&Sprite::setBatchNode>)
LV_NATIVE(js_cocos2dx_Sprite_setBlendFunc, Method<&Sprite::setBlendFunc>)
LV_NATIVE(js_cocos2dx_Sprite_setDirty, Method<&Sprite::setDirty>)
LV_NATIVE(js_cocos2dx_Sprite_setDisplayFrameWithAnimationName, Method<&Sprite::setDisplayFrameWithAnimationName>)
LV_NATIVE(js_cocos2dx_Sprite_setFlippedX, Method<&Sprite::setFlippedX>)
LV_NATIVE(js_cocos2dx_Sprite_setFlippedY, Method<&Sprite::setFlippedY>)
LV_NATIVE(js_cocos2dx_Sprite_setRotationSkewX, Method<&Sprite::setRotationSkewX>)
LV_NATIVE(js_cocos2dx_Sprite_setRotationSkewY, Method<&Sprite::setRotationSkewY>)
LV_NATIVE(js_cocos2dx_Sprite_setSpriteFrame,
          Chain<Sprite, Form<sel<void(SpriteFrame*)>(&Sprite::setSpriteFrame)>,
                Form<sel<void(const std::string&)>(&Sprite::setSpriteFrame)>>)
LV_NATIVE(js_cocos2dx_Sprite_setTexture,
          Chain<Sprite, Form<sel<void(Texture2D*)>(&Sprite::setTexture)>,
                Form<sel<void(const std::string&)>(&Sprite::setTexture)>>)
LV_NATIVE(js_cocos2dx_Sprite_setTextureAtlas, Method<&Sprite::setTextureAtlas>)
LV_NATIVE(js_cocos2dx_Sprite_setTextureRect,
          Chain<Sprite, Form<sel<void(const Rect&, bool, const Size&)>(&Sprite::setTextureRect)>,
                Form<sel<void(const Rect&)>(&Sprite::setTextureRect)>>)
LV_NATIVE(js_cocos2dx_Sprite_setVertexRect, Method<&Sprite::setVertexRect>)
LV_NATIVE(js_cocos2dx_Sprite_updateTransform, Method<&Sprite::updateTransform>)

// --- cc.SpriteBatchNode

LV_NATIVE(js_cocos2dx_SpriteBatchNode_addSpriteWithoutQuad, Method<&SpriteBatchNode::addSpriteWithoutQuad>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_appendChild, Method<&SpriteBatchNode::appendChild>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_atlasIndexForChild, Method<&SpriteBatchNode::atlasIndexForChild>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_create, StaticDefaults<&SpriteBatchNode::create, BatchCapacity>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_createWithTexture,
          StaticDefaults<&SpriteBatchNode::createWithTexture, BatchCapacity>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_getBlendFunc, Method<&SpriteBatchNode::getBlendFunc>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_getTexture, Method<&SpriteBatchNode::getTexture>)
// A texture atlas has no script class: always null.
LV_NATIVE(js_cocos2dx_SpriteBatchNode_getTextureAtlas, Method<&SpriteBatchNode::getTextureAtlas>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_highestAtlasIndexInChild, Method<&SpriteBatchNode::highestAtlasIndexInChild>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_increaseAtlasCapacity, Method<&SpriteBatchNode::increaseAtlasCapacity>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_init, Method<&SpriteBatchNode::init>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_initWithFile, jsb::Defaults<&SpriteBatchNode::initWithFile, BatchCapacity>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_initWithTexture,
          jsb::Defaults<&SpriteBatchNode::initWithTexture, BatchCapacity>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_insertQuadFromSprite, Method<&SpriteBatchNode::insertQuadFromSprite>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_lowestAtlasIndexInChild, Method<&SpriteBatchNode::lowestAtlasIndexInChild>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_rebuildIndexInOrder, Method<&SpriteBatchNode::rebuildIndexInOrder>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_removeChildAtIndex, Method<&SpriteBatchNode::removeChildAtIndex>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_removeSpriteFromAtlas, Method<&SpriteBatchNode::removeSpriteFromAtlas>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_reorderBatch, Method<&SpriteBatchNode::reorderBatch>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_setBlendFunc, Method<&SpriteBatchNode::setBlendFunc>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_setTexture, Method<&SpriteBatchNode::setTexture>)
LV_NATIVE(js_cocos2dx_SpriteBatchNode_setTextureAtlas, Method<&SpriteBatchNode::setTextureAtlas>)

// --- cc.SpriteFrame

LV_NATIVE(js_cocos2dx_SpriteFrame_clone, Method<&SpriteFrame::clone>)
LV_NATIVE(js_cocos2dx_SpriteFrame_create,
          StaticChain<Form<sel_static<SpriteFrame*(const std::string&, const Rect&, bool, const Vec2&, const Size&)>(
                          &SpriteFrame::create)>,
                      Form<sel_static<SpriteFrame*(const std::string&, const Rect&)>(&SpriteFrame::create)>>)
LV_NATIVE(js_cocos2dx_SpriteFrame_createWithTexture,
          StaticChain<Form<sel_static<SpriteFrame*(Texture2D*, const Rect&, bool, const Vec2&, const Size&)>(
                          &SpriteFrame::createWithTexture)>,
                      Form<sel_static<SpriteFrame*(Texture2D*, const Rect&)>(&SpriteFrame::createWithTexture)>>)
LV_NATIVE(js_cocos2dx_SpriteFrame_getOffset, Method<&SpriteFrame::getOffset>)
LV_NATIVE(js_cocos2dx_SpriteFrame_getOffsetInPixels, Method<&SpriteFrame::getOffsetInPixels>)
LV_NATIVE(js_cocos2dx_SpriteFrame_getOriginalSize, Method<&SpriteFrame::getOriginalSize>)
LV_NATIVE(js_cocos2dx_SpriteFrame_getOriginalSizeInPixels, Method<&SpriteFrame::getOriginalSizeInPixels>)
LV_NATIVE(js_cocos2dx_SpriteFrame_getRect, Method<&SpriteFrame::getRect>)
LV_NATIVE(js_cocos2dx_SpriteFrame_getRectInPixels, Method<&SpriteFrame::getRectInPixels>)
LV_NATIVE(js_cocos2dx_SpriteFrame_getTexture, Method<&SpriteFrame::getTexture>)
LV_NATIVE(js_cocos2dx_SpriteFrame_initWithTexture,
          Chain<SpriteFrame,
                Form<sel<bool(Texture2D*, const Rect&, bool, const Vec2&, const Size&)>(&SpriteFrame::initWithTexture)>,
                Form<sel<bool(Texture2D*, const Rect&)>(&SpriteFrame::initWithTexture)>>)
LV_NATIVE(js_cocos2dx_SpriteFrame_initWithTextureFilename,
          Chain<SpriteFrame,
                Form<sel<bool(const std::string&, const Rect&, bool, const Vec2&, const Size&)>(
                    &SpriteFrame::initWithTextureFilename)>,
                Form<sel<bool(const std::string&, const Rect&)>(&SpriteFrame::initWithTextureFilename)>>)
LV_NATIVE(js_cocos2dx_SpriteFrame_isRotated, Method<&SpriteFrame::isRotated>)
LV_NATIVE(js_cocos2dx_SpriteFrame_setOffset, Method<&SpriteFrame::setOffset>)
LV_NATIVE(js_cocos2dx_SpriteFrame_setOffsetInPixels, Method<&SpriteFrame::setOffsetInPixels>)
LV_NATIVE(js_cocos2dx_SpriteFrame_setOriginalSize, Method<&SpriteFrame::setOriginalSize>)
LV_NATIVE(js_cocos2dx_SpriteFrame_setOriginalSizeInPixels, Method<&SpriteFrame::setOriginalSizeInPixels>)
LV_NATIVE(js_cocos2dx_SpriteFrame_setRect, Method<&SpriteFrame::setRect>)
LV_NATIVE(js_cocos2dx_SpriteFrame_setRectInPixels, Method<&SpriteFrame::setRectInPixels>)
LV_NATIVE(js_cocos2dx_SpriteFrame_setRotated, Method<&SpriteFrame::setRotated>)
LV_NATIVE(js_cocos2dx_SpriteFrame_setTexture, Method<&SpriteFrame::setTexture>)

// --- cc.SpriteFrameCache

LV_NATIVE(js_cocos2dx_SpriteFrameCache_addSpriteFrame, Method<&SpriteFrameCache::addSpriteFrame>)
// A texture object takes the texture form before anything travels as a file name.
LV_NATIVE(js_cocos2dx_SpriteFrameCache_addSpriteFramesWithFile,
          Chain<SpriteFrameCache,
                Form<sel<void(const std::string&, Texture2D*)>(&SpriteFrameCache::addSpriteFramesWithFile)>,
                Form<sel<void(const std::string&, const std::string&)>(&SpriteFrameCache::addSpriteFramesWithFile)>,
                Form<sel<void(const std::string&)>(&SpriteFrameCache::addSpriteFramesWithFile)>>)
LV_NATIVE(js_cocos2dx_SpriteFrameCache_addSpriteFramesWithFileContent,
          Method<&SpriteFrameCache::addSpriteFramesWithFileContent>)
LV_NATIVE(js_cocos2dx_SpriteFrameCache_destroyInstance, Static<&SpriteFrameCache::destroyInstance>)
LV_NATIVE(js_cocos2dx_SpriteFrameCache_getInstance, Static<&SpriteFrameCache::getInstance>)
LV_NATIVE(js_cocos2dx_SpriteFrameCache_getSpriteFrameByName, Method<&SpriteFrameCache::getSpriteFrameByName>)
LV_NATIVE(js_cocos2dx_SpriteFrameCache_init, Method<&SpriteFrameCache::init>)
LV_NATIVE(js_cocos2dx_SpriteFrameCache_removeSpriteFrameByName, Method<&SpriteFrameCache::removeSpriteFrameByName>)
LV_NATIVE(js_cocos2dx_SpriteFrameCache_removeSpriteFrames, Method<&SpriteFrameCache::removeSpriteFrames>)
LV_NATIVE(js_cocos2dx_SpriteFrameCache_removeSpriteFramesFromFile,
          Method<&SpriteFrameCache::removeSpriteFramesFromFile>)
LV_NATIVE(js_cocos2dx_SpriteFrameCache_removeSpriteFramesFromFileContent,
          Method<&SpriteFrameCache::removeSpriteFramesFromFileContent>)
LV_NATIVE(js_cocos2dx_SpriteFrameCache_removeSpriteFramesFromTexture,
          Method<&SpriteFrameCache::removeSpriteFramesFromTexture>)
LV_NATIVE(js_cocos2dx_SpriteFrameCache_removeUnusedSpriteFrames, Method<&SpriteFrameCache::removeUnusedSpriteFrames>)

// --- cc.Texture2D

LV_NATIVE(js_cocos2dx_Texture2D_drawAtPoint, Method<&Texture2D::drawAtPoint>)
LV_NATIVE(js_cocos2dx_Texture2D_drawInRect, Method<&Texture2D::drawInRect>)
LV_NATIVE(js_cocos2dx_Texture2D_generateMipmap, Method<&Texture2D::generateMipmap>)
LV_NATIVE(js_cocos2dx_Texture2D_getBitsPerPixelForFormat,
          Chain<Texture2D,
                Form<sel<unsigned int(Texture2D::PixelFormat) const>(&Texture2D::getBitsPerPixelForFormat)>,
                Form<sel<unsigned int() const>(&Texture2D::getBitsPerPixelForFormat)>>)
LV_NATIVE(js_cocos2dx_Texture2D_getContentSize, Method<&Texture2D::getContentSize>)
LV_NATIVE(js_cocos2dx_Texture2D_getContentSizeInPixels, Method<&Texture2D::getContentSizeInPixels>)
LV_NATIVE(js_cocos2dx_Texture2D_getDefaultAlphaPixelFormat, Static<&Texture2D::getDefaultAlphaPixelFormat>)
LV_NATIVE(js_cocos2dx_Texture2D_getDescription, Method<&Texture2D::getDescription>)
LV_NATIVE(js_cocos2dx_Texture2D_getGLProgram, Method<&Texture2D::getGLProgram>)
LV_NATIVE(js_cocos2dx_Texture2D_getMaxS, Method<&Texture2D::getMaxS>)
LV_NATIVE(js_cocos2dx_Texture2D_getMaxT, Method<&Texture2D::getMaxT>)
LV_NATIVE(js_cocos2dx_Texture2D_getName, Method<&Texture2D::getName>)
LV_NATIVE(js_cocos2dx_Texture2D_getPixelFormat, Method<&Texture2D::getPixelFormat>)
LV_NATIVE(js_cocos2dx_Texture2D_getPixelsHigh, Method<&Texture2D::getPixelsHigh>)
LV_NATIVE(js_cocos2dx_Texture2D_getPixelsWide, Method<&Texture2D::getPixelsWide>)
LV_NATIVE(js_cocos2dx_Texture2D_getStringForFormat, Method<&Texture2D::getStringForFormat>)
LV_NATIVE(js_cocos2dx_Texture2D_hasMipmaps, Method<&Texture2D::hasMipmaps>)
LV_NATIVE(js_cocos2dx_Texture2D_hasPremultipliedAlpha, Method<&Texture2D::hasPremultipliedAlpha>)
LV_NATIVE(js_cocos2dx_Texture2D_initWithImage,
          Chain<Texture2D, Form<sel<bool(Image*, Texture2D::PixelFormat)>(&Texture2D::initWithImage)>,
                Form<sel<bool(Image*)>(&Texture2D::initWithImage)>>)
// The mipmap list has no script form: every call fails after its conversions.
LV_NATIVE(js_cocos2dx_Texture2D_initWithMipmaps, Method<&Texture2D::initWithMipmaps>)
LV_NATIVE(js_cocos2dx_Texture2D_initWithString,
          Chain<Texture2D,
                Form<sel<bool(const char*, const FontDefinition&)>(&Texture2D::initWithString)>,
                FormDefaults<sel<bool(const char*, const std::string&, float, const Size&, TextHAlignment,
                                      TextVAlignment)>(&Texture2D::initWithString),
                             TextureStringDefaults>>)
LV_NATIVE(js_cocos2dx_Texture2D_releaseGLTexture, Method<&Texture2D::releaseGLTexture>)
LV_NATIVE(js_cocos2dx_Texture2D_setAliasTexParameters, Method<&Texture2D::setAliasTexParameters>)
LV_NATIVE(js_cocos2dx_Texture2D_setAntiAliasTexParameters, Method<&Texture2D::setAntiAliasTexParameters>)
LV_NATIVE(js_cocos2dx_Texture2D_setDefaultAlphaPixelFormat, Static<&Texture2D::setDefaultAlphaPixelFormat>)
LV_NATIVE(js_cocos2dx_Texture2D_setGLProgram, Method<&Texture2D::setGLProgram>)
LV_NATIVE(js_cocos2dx_Texture2D_setMaxS, Method<&Texture2D::setMaxS>)
LV_NATIVE(js_cocos2dx_Texture2D_setMaxT, Method<&Texture2D::setMaxT>)

// --- cc.TextureCache

LV_NATIVE(js_cocos2dx_TextureCache_addImage,
          Chain<TextureCache, Form<sel<Texture2D*(Image*, const std::string&)>(&TextureCache::addImage)>,
                Form<sel<Texture2D*(const std::string&)>(&TextureCache::addImage)>>)
LV_NATIVE(js_cocos2dx_TextureCache_getCachedTextureInfo, Method<&TextureCache::getCachedTextureInfo>)
LV_NATIVE(js_cocos2dx_TextureCache_getDescription, Method<&TextureCache::getDescription>)
LV_NATIVE(js_cocos2dx_TextureCache_getTextureForKey, Method<&TextureCache::getTextureForKey>)
LV_NATIVE(js_cocos2dx_TextureCache_reloadTexture, Method<&TextureCache::reloadTexture>)
LV_NATIVE(js_cocos2dx_TextureCache_removeAllTextures, Method<&TextureCache::removeAllTextures>)
LV_NATIVE(js_cocos2dx_TextureCache_removeTexture, Method<&TextureCache::removeTexture>)
LV_NATIVE(js_cocos2dx_TextureCache_removeTextureForKey, Method<&TextureCache::removeTextureForKey>)
LV_NATIVE(js_cocos2dx_TextureCache_removeUnusedTextures, Method<&TextureCache::removeUnusedTextures>)
LV_NATIVE(js_cocos2dx_TextureCache_unbindAllImageAsync, Method<&TextureCache::unbindAllImageAsync>)
LV_NATIVE(js_cocos2dx_TextureCache_unbindImageAsync, Method<&TextureCache::unbindImageAsync>)
LV_NATIVE(js_cocos2dx_TextureCache_waitForQuit, Method<&TextureCache::waitForQuit>)

// The callback gets the texture (null when the file could not be loaded)
// with `this` the cache object the load was asked of.
// script: (path: string, callback: function (texture: cc.Texture2D)) → undefined
bool js_cocos2dx_TextureCache_addImageAsync(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Names this native, and the file and line it comes from, in every report below (the
    // wrong-count report and the processing-error report). Being static and constexpr, it is built
    // once rather than on each call.
    static constexpr jsb::Site site{"js_cocos2dx_TextureCache_addImageAsync", __FILE__, __LINE__};
    // Wraps the raw engine arguments. Everything after this line reads the receiver, the
    // arguments, the return slot and the `this` object through c.
    jsb::Call c(cx, argc, vp, site);
    // Stays null unless the receiver check below finds a TextureCache native behind `this`.
    TextureCache* cache = nullptr;
    // The receiver is checked before the argument count. A call on an object with no TextureCache
    // native returns false here, even if it also has the wrong number of arguments.
    if (!c.receiver(&cache)) return false;
    // Only exactly two arguments are accepted, with no optional callback. For example,
    // addImageAsync("a.png") reports 1 against the 2 required and returns before any conversion.
    if (argc != 2) return jsb::wrong_count(cx, site, argc, 2);
    // Holds the converted path for the rest of the call. It is passed by reference into
    // addImageAsync below.
    jsb::Arg<std::string>::Storage path;
    // A failed path conversion does not return here. The callback is still examined, and both
    // failures end in the same single processing-error report.
    bool ok = jsb::Arg<std::string>::from(c, c.args[0], path) == jsb::Conv::Ok;
    // Stays empty unless the second argument is a function. The emptiness test below depends on
    // that default.
    std::function<void(Texture2D*)> callback;
    // Only values whose script type is function get a callback. Null, undefined, plain objects and
    // numbers all leave callback empty, so the call is refused.
    if (JS_TypeOfValue(cx, c.args[1]) == JSTYPE_FUNCTION) {
        // Captures the object the method was called on, rooted while make_js_callback runs. That
        // object becomes `this` when the callback fires.
        JS::RootedObject self(cx, c.thisObject());
        // Builds a std::function taking a Texture2D*. When the engine calls it, the texture
        // pointer is converted to its script value and passed to the script function.
        callback = make_js_callback<void, Texture2D*>(cx, self, c.args[1]);
    }
    // Either failure, a bad path or a missing function, stops the call here. Nothing is queued
    // with the cache in that case.
    if (!ok || !callback) return jsb::error_processing(cx, site);
    // Queues the load and returns at once. The result reaches the script only through the
    // callback, later.
    cache->addImageAsync(path, callback);
    // The call itself always yields undefined on success. The texture is delivered only to the
    // callback.
    c.args.rval().setUndefined();
    return true;
}
LV_TYPED_ENTRY(js_cocos2dx_TextureCache_addImageAsync)

// --- cc.Touch

LV_NATIVE(js_cocos2dx_Touch_getDelta, Method<&Touch::getDelta>)
LV_NATIVE(js_cocos2dx_Touch_getID, Method<&Touch::getID>)
LV_NATIVE(js_cocos2dx_Touch_getLocation, Method<&Touch::getLocation>)
LV_NATIVE(js_cocos2dx_Touch_getLocationInView, Method<&Touch::getLocationInView>)
LV_NATIVE(js_cocos2dx_Touch_getPreviousLocation, Method<&Touch::getPreviousLocation>)
LV_NATIVE(js_cocos2dx_Touch_getPreviousLocationInView, Method<&Touch::getPreviousLocationInView>)
LV_NATIVE(js_cocos2dx_Touch_getStartLocation, Method<&Touch::getStartLocation>)
LV_NATIVE(js_cocos2dx_Touch_getStartLocationInView, Method<&Touch::getStartLocationInView>)
LV_NATIVE(js_cocos2dx_Touch_setTouchInfo, Method<&Touch::setTouchInfo>)

// --- cc.LayerRGBA

LV_NATIVE(js_cocos2dx___LayerRGBA_create, Static<&__LayerRGBA::create>)
