// The natives of the buttons, check boxes, image views, loading bars and
// sliders: one toolkit row per engine method; texture kinds left out are 0
// and trailing texture names left out are empty (the listener natives are
// hand-written, in this folder).
#include "jsb_toolkit.h"
#include "ui/CocosGUI.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using namespace jsb;

namespace {
// Each set of defaults fills the last parameters of the engine method a script call leaves out.
// For example, button.loadTextures("a.png", "b.png") takes NameKindLocal's empty disabled name and
// TextureResType::LOCAL, and LoadingBar.create("bar.png") takes PercentZero's 0. Button.create and
// Slider.loadSlidBallTextures take two empty names before LOCAL. The CheckBox, LoadingBar, Slider,
// Button and ImageView create rows list their forms in StaticChain order: CheckBox puts the
// five-name form first, the empty form second and the two-name form last. The unnamed namespace
// gives this file its own copy, so the same names in the layout file do not clash at link time.
LV_DEFAULTS(KindLocal, Widget::TextureResType::LOCAL)
LV_DEFAULTS(NameKindLocal, std::string(), Widget::TextureResType::LOCAL)
LV_DEFAULTS(TwoNamesKindLocal, std::string(), std::string(), Widget::TextureResType::LOCAL)
LV_DEFAULTS(PercentZero, 0.0f)
LV_DEFAULTS(ShadowDefaults, Color4B::BLACK, Size(2, -2), 0)
LV_DEFAULTS(OutlineDefaults, 1)
} // namespace

// --- CheckBox
LV_NATIVE(js_cocos2dx_ui_CheckBox_loadTextureBackGroundSelected, Defaults<&CheckBox::loadTextureBackGroundSelected, KindLocal>)
LV_NATIVE(js_cocos2dx_ui_CheckBox_loadTextureBackGroundDisabled, Defaults<&CheckBox::loadTextureBackGroundDisabled, KindLocal>)
LV_NATIVE(js_cocos2dx_ui_CheckBox_setSelected, Method<&CheckBox::setSelected>)
LV_NATIVE(js_cocos2dx_ui_CheckBox_loadTextureFrontCross, Defaults<&CheckBox::loadTextureFrontCross, KindLocal>)
LV_NATIVE(js_cocos2dx_ui_CheckBox_isSelected, Method<&CheckBox::isSelected>)
LV_NATIVE(js_cocos2dx_ui_CheckBox_init, Defaults<sel<bool(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, Widget::TextureResType)>(&CheckBox::init), KindLocal>)
LV_NATIVE(js_cocos2dx_ui_CheckBox_loadTextures, Defaults<&CheckBox::loadTextures, KindLocal>)
LV_NATIVE(js_cocos2dx_ui_CheckBox_getZoomScale, Method<&CheckBox::getZoomScale>)
LV_NATIVE(js_cocos2dx_ui_CheckBox_loadTextureBackGround, Defaults<&CheckBox::loadTextureBackGround, KindLocal>)
LV_NATIVE(js_cocos2dx_ui_CheckBox_setZoomScale, Method<&CheckBox::setZoomScale>)
LV_NATIVE(js_cocos2dx_ui_CheckBox_loadTextureFrontCrossDisabled, Defaults<&CheckBox::loadTextureFrontCrossDisabled, KindLocal>)
LV_NATIVE(js_cocos2dx_ui_CheckBox_create, StaticChain<FormDefaults<sel_static<CheckBox*(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, Widget::TextureResType)>(&CheckBox::create), KindLocal>, Form<sel_static<CheckBox*()>(&CheckBox::create)>, FormDefaults<sel_static<CheckBox*(const std::string&, const std::string&, Widget::TextureResType)>(&CheckBox::create), KindLocal>>)
LV_NATIVE(js_cocos2dx_ui_CheckBox_createInstance, Static<&CheckBox::createInstance>)

// --- LoadingBar
LV_NATIVE(js_cocos2dx_ui_LoadingBar_setPercent, Method<&LoadingBar::setPercent>)
LV_NATIVE(js_cocos2dx_ui_LoadingBar_loadTexture, Defaults<&LoadingBar::loadTexture, KindLocal>)
LV_NATIVE(js_cocos2dx_ui_LoadingBar_setDirection, Method<&LoadingBar::setDirection>)
LV_NATIVE(js_cocos2dx_ui_LoadingBar_setScale9Enabled, Method<&LoadingBar::setScale9Enabled>)
LV_NATIVE(js_cocos2dx_ui_LoadingBar_setCapInsets, Method<&LoadingBar::setCapInsets>)
LV_NATIVE(js_cocos2dx_ui_LoadingBar_getDirection, Method<&LoadingBar::getDirection>)
LV_NATIVE(js_cocos2dx_ui_LoadingBar_getCapInsets, Method<&LoadingBar::getCapInsets>)
LV_NATIVE(js_cocos2dx_ui_LoadingBar_isScale9Enabled, Method<&LoadingBar::isScale9Enabled>)
LV_NATIVE(js_cocos2dx_ui_LoadingBar_getPercent, Method<&LoadingBar::getPercent>)
LV_NATIVE(js_cocos2dx_ui_LoadingBar_create, StaticChain<FormDefaults<sel_static<LoadingBar*(const std::string&, float)>(&LoadingBar::create), PercentZero>, FormDefaults<sel_static<LoadingBar*(const std::string&, Widget::TextureResType, float)>(&LoadingBar::create), PercentZero>, Form<sel_static<LoadingBar*()>(&LoadingBar::create)>>)
LV_NATIVE(js_cocos2dx_ui_LoadingBar_createInstance, Static<&LoadingBar::createInstance>)

// --- Slider
LV_NATIVE(js_cocos2dx_ui_Slider_setPercent, Method<&Slider::setPercent>)
LV_NATIVE(js_cocos2dx_ui_Slider_loadSlidBallTextureDisabled, Defaults<&Slider::loadSlidBallTextureDisabled, KindLocal>)
LV_NATIVE(js_cocos2dx_ui_Slider_loadSlidBallTextureNormal, Defaults<&Slider::loadSlidBallTextureNormal, KindLocal>)
LV_NATIVE(js_cocos2dx_ui_Slider_loadBarTexture, Defaults<&Slider::loadBarTexture, KindLocal>)
LV_NATIVE(js_cocos2dx_ui_Slider_loadProgressBarTexture, Defaults<&Slider::loadProgressBarTexture, KindLocal>)
LV_NATIVE(js_cocos2dx_ui_Slider_loadSlidBallTextures, Defaults<&Slider::loadSlidBallTextures, TwoNamesKindLocal>)
LV_NATIVE(js_cocos2dx_ui_Slider_setCapInsetProgressBarRebderer, Method<&Slider::setCapInsetProgressBarRebderer>)
LV_NATIVE(js_cocos2dx_ui_Slider_setCapInsetsBarRenderer, Method<&Slider::setCapInsetsBarRenderer>)
LV_NATIVE(js_cocos2dx_ui_Slider_getCapInsetsProgressBarRebderer, Method<&Slider::getCapInsetsProgressBarRebderer>)
LV_NATIVE(js_cocos2dx_ui_Slider_setScale9Enabled, Method<&Slider::setScale9Enabled>)
LV_NATIVE(js_cocos2dx_ui_Slider_setZoomScale, Method<&Slider::setZoomScale>)
LV_NATIVE(js_cocos2dx_ui_Slider_setCapInsets, Method<&Slider::setCapInsets>)
LV_NATIVE(js_cocos2dx_ui_Slider_getZoomScale, Method<&Slider::getZoomScale>)
LV_NATIVE(js_cocos2dx_ui_Slider_loadSlidBallTexturePressed, Defaults<&Slider::loadSlidBallTexturePressed, KindLocal>)
LV_NATIVE(js_cocos2dx_ui_Slider_isScale9Enabled, Method<&Slider::isScale9Enabled>)
LV_NATIVE(js_cocos2dx_ui_Slider_getCapInsetsBarRenderer, Method<&Slider::getCapInsetsBarRenderer>)
LV_NATIVE(js_cocos2dx_ui_Slider_getPercent, Method<&Slider::getPercent>)
LV_NATIVE(js_cocos2dx_ui_Slider_create, StaticChain<FormDefaults<sel_static<Slider*(const std::string&, const std::string&, Widget::TextureResType)>(&Slider::create), KindLocal>, Form<sel_static<Slider*()>(&Slider::create)>>)
LV_NATIVE(js_cocos2dx_ui_Slider_createInstance, Static<&Slider::createInstance>)

// --- Button
LV_NATIVE(js_cocos2dx_ui_Button_getNormalTextureSize, Method<&Button::getNormalTextureSize>)
LV_NATIVE(js_cocos2dx_ui_Button_getTitleText, Method<&Button::getTitleText>)
LV_NATIVE(js_cocos2dx_ui_Button_setTitleFontSize, Method<&Button::setTitleFontSize>)
LV_NATIVE(js_cocos2dx_ui_Button_setScale9Enabled, Method<&Button::setScale9Enabled>)
LV_NATIVE(js_cocos2dx_ui_Button_getTitleRenderer, Method<&Button::getTitleRenderer>)
LV_NATIVE(js_cocos2dx_ui_Button_getZoomScale, Method<&Button::getZoomScale>)
LV_NATIVE(js_cocos2dx_ui_Button_getCapInsetsDisabledRenderer, Method<&Button::getCapInsetsDisabledRenderer>)
LV_NATIVE(js_cocos2dx_ui_Button_setTitleColor, Method<&Button::setTitleColor>)
LV_NATIVE(js_cocos2dx_ui_Button_setCapInsetsDisabledRenderer, Method<&Button::setCapInsetsDisabledRenderer>)
LV_NATIVE(js_cocos2dx_ui_Button_setCapInsets, Method<&Button::setCapInsets>)
LV_NATIVE(js_cocos2dx_ui_Button_loadTextureDisabled, Defaults<&Button::loadTextureDisabled, KindLocal>)
LV_NATIVE(js_cocos2dx_ui_Button_init, Defaults<sel<bool(const std::string&, const std::string&, const std::string&, Widget::TextureResType)>(&Button::init), TwoNamesKindLocal>)
LV_NATIVE(js_cocos2dx_ui_Button_setTitleText, Method<&Button::setTitleText>)
LV_NATIVE(js_cocos2dx_ui_Button_setCapInsetsNormalRenderer, Method<&Button::setCapInsetsNormalRenderer>)
LV_NATIVE(js_cocos2dx_ui_Button_loadTexturePressed, Defaults<&Button::loadTexturePressed, KindLocal>)
LV_NATIVE(js_cocos2dx_ui_Button_setTitleFontName, Method<&Button::setTitleFontName>)
LV_NATIVE(js_cocos2dx_ui_Button_getCapInsetsNormalRenderer, Method<&Button::getCapInsetsNormalRenderer>)
LV_NATIVE(js_cocos2dx_ui_Button_getCapInsetsPressedRenderer, Method<&Button::getCapInsetsPressedRenderer>)
LV_NATIVE(js_cocos2dx_ui_Button_loadTextures, Defaults<&Button::loadTextures, NameKindLocal>)
LV_NATIVE(js_cocos2dx_ui_Button_isScale9Enabled, Method<&Button::isScale9Enabled>)
LV_NATIVE(js_cocos2dx_ui_Button_loadTextureNormal, Defaults<&Button::loadTextureNormal, KindLocal>)
LV_NATIVE(js_cocos2dx_ui_Button_setCapInsetsPressedRenderer, Method<&Button::setCapInsetsPressedRenderer>)
LV_NATIVE(js_cocos2dx_ui_Button_getTitleFontSize, Method<&Button::getTitleFontSize>)
LV_NATIVE(js_cocos2dx_ui_Button_getTitleFontName, Method<&Button::getTitleFontName>)
LV_NATIVE(js_cocos2dx_ui_Button_getTitleColor, Method<&Button::getTitleColor>)
LV_NATIVE(js_cocos2dx_ui_Button_setPressedActionEnabled, Method<&Button::setPressedActionEnabled>)
LV_NATIVE(js_cocos2dx_ui_Button_setZoomScale, Method<&Button::setZoomScale>)
LV_NATIVE(js_cocos2dx_ui_Button_create, StaticChain<FormDefaults<sel_static<Button*(const std::string&, const std::string&, const std::string&, Widget::TextureResType)>(&Button::create), TwoNamesKindLocal>, Form<sel_static<Button*()>(&Button::create)>>)
LV_NATIVE(js_cocos2dx_ui_Button_createInstance, Static<&Button::createInstance>)

// --- ImageView
LV_NATIVE(js_cocos2dx_ui_ImageView_loadTexture, Defaults<&ImageView::loadTexture, KindLocal>)
LV_NATIVE(js_cocos2dx_ui_ImageView_init, Defaults<sel<bool(const std::string&, Widget::TextureResType)>(&ImageView::init), KindLocal>)
LV_NATIVE(js_cocos2dx_ui_ImageView_setScale9Enabled, Method<&ImageView::setScale9Enabled>)
LV_NATIVE(js_cocos2dx_ui_ImageView_setTextureRect, Method<&ImageView::setTextureRect>)
LV_NATIVE(js_cocos2dx_ui_ImageView_setCapInsets, Method<&ImageView::setCapInsets>)
LV_NATIVE(js_cocos2dx_ui_ImageView_getCapInsets, Method<&ImageView::getCapInsets>)
LV_NATIVE(js_cocos2dx_ui_ImageView_isScale9Enabled, Method<&ImageView::isScale9Enabled>)
LV_NATIVE(js_cocos2dx_ui_ImageView_create, StaticChain<FormDefaults<sel_static<ImageView*(const std::string&, Widget::TextureResType)>(&ImageView::create), KindLocal>, Form<sel_static<ImageView*()>(&ImageView::create)>>)
LV_NATIVE(js_cocos2dx_ui_ImageView_createInstance, Static<&ImageView::createInstance>)
