// The natives of the text widgets: one toolkit row per engine method.
#include "jsb_toolkit.h"
#include "ui/CocosGUI.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using namespace jsb;

namespace {
// These are named lists of argument values for Defaults rows; ShadowDefaults feeds the
// enableShadow row and OutlineDefaults feeds the enableOutline row. Their values match the
// engine's own declared defaults: for Text::enableShadow, a Color4B::BLACK color, a Size(2, -2)
// offset and a blur of 0, and for enableOutline, a size of 1. So a script that leaves those
// arguments out gets the same result as a native caller that omits them. Each list keeps the order
// and types of its method's trailing parameters, so swapping two entries would hand a value to the
// wrong parameter.
LV_DEFAULTS(KindLocal, Widget::TextureResType::LOCAL)
LV_DEFAULTS(NameKindLocal, std::string(), Widget::TextureResType::LOCAL)
LV_DEFAULTS(TwoNamesKindLocal, std::string(), std::string(), Widget::TextureResType::LOCAL)
LV_DEFAULTS(PercentZero, 0.0f)
LV_DEFAULTS(ShadowDefaults, Color4B::BLACK, Size(2, -2), 0)
LV_DEFAULTS(OutlineDefaults, 1)
} // namespace

// --- TextAtlas
LV_NATIVE(js_cocos2dx_ui_TextAtlas_getStringLength, Method<&TextAtlas::getStringLength>)
LV_NATIVE(js_cocos2dx_ui_TextAtlas_getString, Method<&TextAtlas::getString>)
LV_NATIVE(js_cocos2dx_ui_TextAtlas_setString, Method<&TextAtlas::setString>)
LV_NATIVE(js_cocos2dx_ui_TextAtlas_setProperty, Method<&TextAtlas::setProperty>)
LV_NATIVE(js_cocos2dx_ui_TextAtlas_adaptRenderers, Method<&TextAtlas::adaptRenderers>)
LV_NATIVE(js_cocos2dx_ui_TextAtlas_create, StaticChain<Form<sel_static<TextAtlas*(const std::string&, const std::string&, int, int, const std::string&)>(&TextAtlas::create)>, Form<sel_static<TextAtlas*()>(&TextAtlas::create)>>)
LV_NATIVE(js_cocos2dx_ui_TextAtlas_createInstance, Static<&TextAtlas::createInstance>)

// --- TextBMFont
LV_NATIVE(js_cocos2dx_ui_TextBMFont_setFntFile, Method<&TextBMFont::setFntFile>)
LV_NATIVE(js_cocos2dx_ui_TextBMFont_getStringLength, Method<&TextBMFont::getStringLength>)
LV_NATIVE(js_cocos2dx_ui_TextBMFont_setString, Method<&TextBMFont::setString>)
LV_NATIVE(js_cocos2dx_ui_TextBMFont_getString, Method<&TextBMFont::getString>)
LV_NATIVE(js_cocos2dx_ui_TextBMFont_create, StaticChain<Form<sel_static<TextBMFont*(const std::string&, const std::string&)>(&TextBMFont::create)>, Form<sel_static<TextBMFont*()>(&TextBMFont::create)>>)
LV_NATIVE(js_cocos2dx_ui_TextBMFont_createInstance, Static<&TextBMFont::createInstance>)

// --- Text
LV_NATIVE(js_cocos2dx_ui_Text_enableShadow, Defaults<&Text::enableShadow, ShadowDefaults>)
LV_NATIVE(js_cocos2dx_ui_Text_getFontSize, Method<&Text::getFontSize>)
LV_NATIVE(js_cocos2dx_ui_Text_getString, Method<&Text::getString>)
LV_NATIVE(js_cocos2dx_ui_Text_disableEffect, Method<&Text::disableEffect>)
LV_NATIVE(js_cocos2dx_ui_Text_getTextColor, Method<&Text::getTextColor>)
LV_NATIVE(js_cocos2dx_ui_Text_setTextVerticalAlignment, Method<&Text::setTextVerticalAlignment>)
LV_NATIVE(js_cocos2dx_ui_Text_setFontName, Method<&Text::setFontName>)
LV_NATIVE(js_cocos2dx_ui_Text_setTouchScaleChangeEnabled, Method<&Text::setTouchScaleChangeEnabled>)
LV_NATIVE(js_cocos2dx_ui_Text_setString, Method<&Text::setString>)
LV_NATIVE(js_cocos2dx_ui_Text_init, Method<sel<bool(const std::string&, const std::string&, int)>(&Text::init)>)
LV_NATIVE(js_cocos2dx_ui_Text_isTouchScaleChangeEnabled, Method<&Text::isTouchScaleChangeEnabled>)
LV_NATIVE(js_cocos2dx_ui_Text_getFontName, Method<&Text::getFontName>)
LV_NATIVE(js_cocos2dx_ui_Text_setTextAreaSize, Method<&Text::setTextAreaSize>)
LV_NATIVE(js_cocos2dx_ui_Text_getStringLength, Method<&Text::getStringLength>)
LV_NATIVE(js_cocos2dx_ui_Text_getAutoRenderSize, Method<&Text::getAutoRenderSize>)
LV_NATIVE(js_cocos2dx_ui_Text_enableOutline, Defaults<&Text::enableOutline, OutlineDefaults>)
LV_NATIVE(js_cocos2dx_ui_Text_getType, Method<&Text::getType>)
LV_NATIVE(js_cocos2dx_ui_Text_getTextHorizontalAlignment, Method<&Text::getTextHorizontalAlignment>)
LV_NATIVE(js_cocos2dx_ui_Text_setFontSize, Method<&Text::setFontSize>)
LV_NATIVE(js_cocos2dx_ui_Text_setTextColor, Method<&Text::setTextColor>)
LV_NATIVE(js_cocos2dx_ui_Text_enableGlow, Method<&Text::enableGlow>)
LV_NATIVE(js_cocos2dx_ui_Text_getTextVerticalAlignment, Method<&Text::getTextVerticalAlignment>)
LV_NATIVE(js_cocos2dx_ui_Text_getTextAreaSize, Method<&Text::getTextAreaSize>)
LV_NATIVE(js_cocos2dx_ui_Text_setTextHorizontalAlignment, Method<&Text::setTextHorizontalAlignment>)
LV_NATIVE(js_cocos2dx_ui_Text_create, StaticChain<Form<sel_static<Text*(const std::string&, const std::string&, int)>(&Text::create)>, Form<sel_static<Text*()>(&Text::create)>>)
LV_NATIVE(js_cocos2dx_ui_Text_createInstance, Static<&Text::createInstance>)
