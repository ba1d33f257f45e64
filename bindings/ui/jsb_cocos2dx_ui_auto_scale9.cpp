// Generated natives of ccui.Scale9Sprite, one toolkit row each. The
// overloaded initialisers and creators are chains tried in the engine's
// declared order for each count: a string form before a rectangle form of
// the same count fails on its rectangle, so (rectangle, file) and
// (file, rectangle) each reach their own overload.
#include "jsb_toolkit.h"

#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"
#include "ui/UIScale9Sprite.h"

using namespace cocos2d;
using cocos2d::ui::Scale9Sprite;
using jsb::Chain;
using jsb::Defaults;
using jsb::Form;
using jsb::Method;
using jsb::sel;
using jsb::sel_static;
using jsb::StaticChain;

namespace {
// Rect::ZERO, a rectangle with zero origin and zero size, is the only value in this list. Only the
// setSpriteFrame row below pairs with it, through Defaults. A script call that passes just a
// sprite frame still reaches the engine's two-parameter setSpriteFrame, with a zero rectangle in
// the second slot. Changing or adding values here changes what every row naming WholeFrame passes
// for the arguments a script leaves out.
LV_DEFAULTS(WholeFrame, Rect::ZERO)
using S9 = Scale9Sprite;
} // namespace

// Each row names the exported native and the toolkit shape behind it: Method calls one member on
// the object behind this, Static calls one class function, and Chain or StaticChain holds a list
// of Forms, each pinned by sel or sel_static to one engine overload. In init, updateWithSprite and
// the sprite frame initialisers and creators, every Form has its own argument count, so the count
// alone decides. The create chain has two two-argument Forms: create(rect, "btn.png") matches the
// (Rect, string) Form first, while create("btn.png", rect) fails that Form on its first argument
// and reaches (string, Rect).
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_disableCascadeColor, Method<&S9::disableCascadeColor>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_updateWithSprite,
          Chain<S9,
                Form<sel<bool(Sprite*, const Rect&, bool, const Vec2&, const Size&, const Rect&)>(
                    &S9::updateWithSprite)>,
                Form<sel<bool(Sprite*, const Rect&, bool, const Rect&)>(&S9::updateWithSprite)>>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_isFlippedX, Method<&S9::isFlippedX>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_setScale9Enabled, Method<&S9::setScale9Enabled>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_setFlippedY, Method<&S9::setFlippedY>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_setFlippedX, Method<&S9::setFlippedX>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_resizableSpriteWithCapInsets, Method<&S9::resizableSpriteWithCapInsets>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_disableCascadeOpacity, Method<&S9::disableCascadeOpacity>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_setState, Method<&S9::setState>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_setInsetBottom, Method<&S9::setInsetBottom>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_initWithSpriteFrameName,
          Chain<S9, Form<sel<bool(const std::string&)>(&S9::initWithSpriteFrameName)>,
                Form<sel<bool(const std::string&, const Rect&)>(&S9::initWithSpriteFrameName)>>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_getSprite, Method<&S9::getSprite>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_setInsetTop, Method<&S9::setInsetTop>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_init,
          Chain<S9, Form<sel<bool(Sprite*, const Rect&, bool, const Rect&)>(&S9::init)>,
                Form<sel<bool()>(&S9::init)>,
                Form<sel<bool(Sprite*, const Rect&, const Rect&)>(&S9::init)>,
                Form<sel<bool(Sprite*, const Rect&, bool, const Vec2&, const Size&, const Rect&)>(&S9::init)>>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_setPreferredSize, Method<&S9::setPreferredSize>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_setSpriteFrame, Defaults<&S9::setSpriteFrame, WholeFrame>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_getInsetBottom, Method<&S9::getInsetBottom>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_getCapInsets, Method<&S9::getCapInsets>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_isScale9Enabled, Method<&S9::isScale9Enabled>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_getInsetRight, Method<&S9::getInsetRight>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_getOriginalSize, Method<&S9::getOriginalSize>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_initWithFile,
          Chain<S9, Form<sel<bool(const std::string&, const Rect&)>(&S9::initWithFile)>,
                Form<sel<bool(const Rect&, const std::string&)>(&S9::initWithFile)>,
                Form<sel<bool(const std::string&, const Rect&, const Rect&)>(&S9::initWithFile)>,
                Form<sel<bool(const std::string&)>(&S9::initWithFile)>>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_getInsetTop, Method<&S9::getInsetTop>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_setInsetLeft, Method<&S9::setInsetLeft>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_initWithSpriteFrame,
          Chain<S9, Form<sel<bool(SpriteFrame*)>(&S9::initWithSpriteFrame)>,
                Form<sel<bool(SpriteFrame*, const Rect&)>(&S9::initWithSpriteFrame)>>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_getPreferredSize, Method<&S9::getPreferredSize>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_setCapInsets, Method<&S9::setCapInsets>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_isFlippedY, Method<&S9::isFlippedY>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_getInsetLeft, Method<&S9::getInsetLeft>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_setInsetRight, Method<&S9::setInsetRight>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_create,
          StaticChain<Form<sel_static<S9*(const std::string&, const Rect&, const Rect&)>(&S9::create)>,
                      Form<sel_static<S9*()>(&S9::create)>,
                      Form<sel_static<S9*(const Rect&, const std::string&)>(&S9::create)>,
                      Form<sel_static<S9*(const std::string&, const Rect&)>(&S9::create)>,
                      Form<sel_static<S9*(const std::string&)>(&S9::create)>>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_createWithSpriteFrameName,
          StaticChain<Form<sel_static<S9*(const std::string&, const Rect&)>(&S9::createWithSpriteFrameName)>,
                      Form<sel_static<S9*(const std::string&)>(&S9::createWithSpriteFrameName)>>)
LV_NATIVE(js_cocos2dx_ui_Scale9Sprite_createWithSpriteFrame,
          StaticChain<Form<sel_static<S9*(SpriteFrame*, const Rect&)>(&S9::createWithSpriteFrame)>,
                      Form<sel_static<S9*(SpriteFrame*)>(&S9::createWithSpriteFrame)>>)
