// Generated natives of the extension controls (cc.Control and its eight
// subclasses), one toolkit row each; their registration rows are in
// jsb_extension_methods_controls.inc. The overloaded creators and
// initialisers are chains tried in the order scripts rely on: for three
// arguments the slider takes sprites before file names, for four file
// names before sprites.
#include "2d/CCLabel.h"
#include "2d/CCProgressTimer.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"
#include "base/CCEvent.h"
#include "base/CCTouch.h"
#include "extensions/cocos-ext-controls.h"
#include "jsb_toolkit.h"
#include "ui/UIScale9Sprite.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using jsb::Chain;
using jsb::Form;
using jsb::Method;
using jsb::MethodShort;
using jsb::sel;
using jsb::sel_static;
using jsb::Static;
using jsb::StaticChain;

namespace {
using Ctl = Control;
using Hue = ControlHuePicker;
using Step = ControlStepper;
using Colour = ControlColourPicker;
using Btn = ControlButton;
using Sld = ControlSlider;
using SB = ControlSaturationBrightnessPicker;
using Pot = ControlPotentiometer;
using Sw = ControlSwitch;
using S9 = ui::Scale9Sprite;
} // namespace

// Rows for cc.Control itself. Each Method row wraps a pointer to the named member of Control, so
// that member's declaration fixes the argument types and the result. Static wraps the class-level
// create, which takes no receiver. Later blocks give each subclass its own rows for setEnabled,
// needsLayout, isTouchInside and similar members, each naming that subclass's member pointer. A
// bare pointer such as &Btn::create cannot pick one of several overloads without a target type.
// For that reason the ControlButton, ControlSlider and ControlSwitch chains spell out every
// signature through sel or sel_static.
LV_NATIVE(js_cocos2dx_extension_Control_getState, Method<&Ctl::getState>)
LV_NATIVE(js_cocos2dx_extension_Control_isEnabled, Method<&Ctl::isEnabled>)
LV_NATIVE(js_cocos2dx_extension_Control_isHighlighted, Method<&Ctl::isHighlighted>)
LV_NATIVE(js_cocos2dx_extension_Control_isSelected, Method<&Ctl::isSelected>)
LV_NATIVE(js_cocos2dx_extension_Control_hasVisibleParents, Method<&Ctl::hasVisibleParents>)
LV_NATIVE(js_cocos2dx_extension_Control_setEnabled, Method<&Ctl::setEnabled>)
LV_NATIVE(js_cocos2dx_extension_Control_setHighlighted, Method<&Ctl::setHighlighted>)
LV_NATIVE(js_cocos2dx_extension_Control_setSelected, Method<&Ctl::setSelected>)
LV_NATIVE(js_cocos2dx_extension_Control_needsLayout, Method<&Ctl::needsLayout>)
LV_NATIVE(js_cocos2dx_extension_Control_isTouchInside, Method<&Ctl::isTouchInside>)
LV_NATIVE(js_cocos2dx_extension_Control_getTouchLocation, Method<&Ctl::getTouchLocation>)
LV_NATIVE(js_cocos2dx_extension_Control_onTouchBegan, Method<&Ctl::onTouchBegan>)
LV_NATIVE(js_cocos2dx_extension_Control_onTouchMoved, Method<&Ctl::onTouchMoved>)
LV_NATIVE(js_cocos2dx_extension_Control_onTouchEnded, Method<&Ctl::onTouchEnded>)
LV_NATIVE(js_cocos2dx_extension_Control_onTouchCancelled, Method<&Ctl::onTouchCancelled>)
LV_NATIVE(js_cocos2dx_extension_Control_sendActionsForControlEvents, Method<&Ctl::sendActionsForControlEvents>)
LV_NATIVE(js_cocos2dx_extension_Control_create, Static<&Ctl::create>)

LV_NATIVE(js_cocos2dx_extension_ControlHuePicker_initWithTargetAndPos, Method<&Hue::initWithTargetAndPos>)
LV_NATIVE(js_cocos2dx_extension_ControlHuePicker_getBackground, Method<&Hue::getBackground>)
LV_NATIVE(js_cocos2dx_extension_ControlHuePicker_getSlider, Method<&Hue::getSlider>)
LV_NATIVE(js_cocos2dx_extension_ControlHuePicker_setBackground, Method<&Hue::setBackground>)
LV_NATIVE(js_cocos2dx_extension_ControlHuePicker_setSlider, Method<&Hue::setSlider>)
LV_NATIVE(js_cocos2dx_extension_ControlHuePicker_getHue, Method<&Hue::getHue>)
LV_NATIVE(js_cocos2dx_extension_ControlHuePicker_getHuePercentage, Method<&Hue::getHuePercentage>)
LV_NATIVE(js_cocos2dx_extension_ControlHuePicker_setHue, Method<&Hue::setHue>)
LV_NATIVE(js_cocos2dx_extension_ControlHuePicker_setHuePercentage, Method<&Hue::setHuePercentage>)
LV_NATIVE(js_cocos2dx_extension_ControlHuePicker_getStartPos, Method<&Hue::getStartPos>)
LV_NATIVE(js_cocos2dx_extension_ControlHuePicker_setEnabled, Method<&Hue::setEnabled>)
LV_NATIVE(js_cocos2dx_extension_ControlHuePicker_create, Static<&Hue::create>)

LV_NATIVE(js_cocos2dx_extension_ControlStepper_initWithMinusSpriteAndPlusSprite, Method<&Step::initWithMinusSpriteAndPlusSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_getValue, Method<&Step::getValue>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_setValue, Method<&Step::setValue>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_setMinimumValue, Method<&Step::setMinimumValue>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_setMaximumValue, Method<&Step::setMaximumValue>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_setStepValue, Method<&Step::setStepValue>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_setValueWithSendingEvent, Method<&Step::setValueWithSendingEvent>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_setWraps, Method<&Step::setWraps>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_isContinuous, Method<&Step::isContinuous>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_getMinusSprite, Method<&Step::getMinusSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_getPlusSprite, Method<&Step::getPlusSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_setMinusSprite, Method<&Step::setMinusSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_setPlusSprite, Method<&Step::setPlusSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_getMinusLabel, Method<&Step::getMinusLabel>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_getPlusLabel, Method<&Step::getPlusLabel>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_setMinusLabel, Method<&Step::setMinusLabel>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_setPlusLabel, Method<&Step::setPlusLabel>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_startAutorepeat, Method<&Step::startAutorepeat>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_stopAutorepeat, Method<&Step::stopAutorepeat>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_update, Method<&Step::update>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_updateLayoutUsingTouchLocation, Method<&Step::updateLayoutUsingTouchLocation>)
LV_NATIVE(js_cocos2dx_extension_ControlStepper_create, Static<&Step::create>)

LV_NATIVE(js_cocos2dx_extension_ControlColourPicker_getBackground, Method<&Colour::getBackground>)
LV_NATIVE(js_cocos2dx_extension_ControlColourPicker_setBackground, Method<&Colour::setBackground>)
LV_NATIVE(js_cocos2dx_extension_ControlColourPicker_getHuePicker, Method<&Colour::getHuePicker>)
LV_NATIVE(js_cocos2dx_extension_ControlColourPicker_setHuePicker, Method<&Colour::setHuePicker>)
LV_NATIVE(js_cocos2dx_extension_ControlColourPicker_getcolourPicker, Method<&Colour::getcolourPicker>)
LV_NATIVE(js_cocos2dx_extension_ControlColourPicker_setcolourPicker, Method<&Colour::setcolourPicker>)
LV_NATIVE(js_cocos2dx_extension_ControlColourPicker_setColor, Method<&Colour::setColor>)
LV_NATIVE(js_cocos2dx_extension_ControlColourPicker_setEnabled, Method<&Colour::setEnabled>)
LV_NATIVE(js_cocos2dx_extension_ControlColourPicker_hueSliderValueChanged, Method<&Colour::hueSliderValueChanged>)
LV_NATIVE(js_cocos2dx_extension_ControlColourPicker_colourSliderValueChanged, Method<&Colour::colourSliderValueChanged>)
LV_NATIVE(js_cocos2dx_extension_ControlColourPicker_create, Static<&Colour::create>)

LV_NATIVE(js_cocos2dx_extension_ControlButton_initWithBackgroundSprite, Method<&Btn::initWithBackgroundSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_initWithLabelAndBackgroundSprite, Method<&Btn::initWithLabelAndBackgroundSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_initWithTitleAndFontNameAndFontSize, Method<&Btn::initWithTitleAndFontNameAndFontSize>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_isPushed, Method<&Btn::isPushed>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_doesAdjustBackgroundImage, Method<&Btn::doesAdjustBackgroundImage>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_getZoomOnTouchDown, Method<&Btn::getZoomOnTouchDown>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setAdjustBackgroundImage, Method<&Btn::setAdjustBackgroundImage>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setZoomOnTouchDown, Method<&Btn::setZoomOnTouchDown>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setEnabled, Method<&Btn::setEnabled>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setHighlighted, Method<&Btn::setHighlighted>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setSelected, Method<&Btn::setSelected>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_getBackgroundSprite, Method<&Btn::getBackgroundSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setBackgroundSprite, Method<&Btn::setBackgroundSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_getBackgroundSpriteForState, Method<&Btn::getBackgroundSpriteForState>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setBackgroundSpriteForState, Method<&Btn::setBackgroundSpriteForState>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setBackgroundSpriteFrameForState, Method<&Btn::setBackgroundSpriteFrameForState>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_getCurrentTitle, MethodShort<&Btn::getCurrentTitle>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_getCurrentTitleColor, Method<&Btn::getCurrentTitleColor>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_getTitleForState, Method<&Btn::getTitleForState>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_getTitleTTFForState, Method<&Btn::getTitleTTFForState>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_getTitleBMFontForState, Method<&Btn::getTitleBMFontForState>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setTitleForState, Method<&Btn::setTitleForState>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setTitleTTFForState, Method<&Btn::setTitleTTFForState>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setTitleBMFontForState, Method<&Btn::setTitleBMFontForState>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_getTitleColorForState, Method<&Btn::getTitleColorForState>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setTitleColorForState, Method<&Btn::setTitleColorForState>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_getTitleTTFSizeForState, Method<&Btn::getTitleTTFSizeForState>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setTitleTTFSizeForState, Method<&Btn::setTitleTTFSizeForState>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_getTitleLabel, Method<&Btn::getTitleLabel>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setTitleLabel, Method<&Btn::setTitleLabel>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_getTitleLabelForState, Method<&Btn::getTitleLabelForState>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setTitleLabelForState, Method<&Btn::setTitleLabelForState>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_getHorizontalOrigin, Method<&Btn::getHorizontalOrigin>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_getVerticalMargin, Method<&Btn::getVerticalMargin>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setMargins, Method<&Btn::setMargins>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_getLabelAnchorPoint, Method<&Btn::getLabelAnchorPoint>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setLabelAnchorPoint, Method<&Btn::setLabelAnchorPoint>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_getPreferredSize, Method<&Btn::getPreferredSize>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setPreferredSize, Method<&Btn::setPreferredSize>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_getScaleRatio, Method<&Btn::getScaleRatio>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_setScaleRatio, Method<&Btn::setScaleRatio>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_needsLayout, Method<&Btn::needsLayout>)
LV_NATIVE(js_cocos2dx_extension_ControlButton_create, StaticChain<Form<sel_static<Btn*()>(&Btn::create)>, Form<sel_static<Btn*(S9*)>(&Btn::create)>,
                      Form<sel_static<Btn*(Node*, S9*)>(&Btn::create)>,
                      Form<sel_static<Btn*(const std::string&, const std::string&, float)>(&Btn::create)>>)

LV_NATIVE(js_cocos2dx_extension_ControlSlider_initWithSprites, Chain<Sld, Form<sel<bool(Sprite*, Sprite*, Sprite*, Sprite*)>(&Sld::initWithSprites)>,
                Form<sel<bool(Sprite*, Sprite*, Sprite*)>(&Sld::initWithSprites)>>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_getValue, Method<&Sld::getValue>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_getMinimumValue, Method<&Sld::getMinimumValue>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_getMaximumValue, Method<&Sld::getMaximumValue>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_getMinimumAllowedValue, Method<&Sld::getMinimumAllowedValue>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_getMaximumAllowedValue, Method<&Sld::getMaximumAllowedValue>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_setValue, Method<&Sld::setValue>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_setMinimumValue, Method<&Sld::setMinimumValue>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_setMaximumValue, Method<&Sld::setMaximumValue>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_setMinimumAllowedValue, Method<&Sld::setMinimumAllowedValue>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_setMaximumAllowedValue, Method<&Sld::setMaximumAllowedValue>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_getBackgroundSprite, Method<&Sld::getBackgroundSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_getProgressSprite, Method<&Sld::getProgressSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_getThumbSprite, Method<&Sld::getThumbSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_getSelectedThumbSprite, Method<&Sld::getSelectedThumbSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_setBackgroundSprite, Method<&Sld::setBackgroundSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_setProgressSprite, Method<&Sld::setProgressSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_setThumbSprite, Method<&Sld::setThumbSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_setSelectedThumbSprite, Method<&Sld::setSelectedThumbSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_isTouchInside, Method<&Sld::isTouchInside>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_locationFromTouch, Method<&Sld::locationFromTouch>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_needsLayout, Method<&Sld::needsLayout>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_setEnabled, Method<&Sld::setEnabled>)
LV_NATIVE(js_cocos2dx_extension_ControlSlider_create, StaticChain<Form<sel_static<Sld*(Sprite*, Sprite*, Sprite*)>(&Sld::create)>,
                      Form<sel_static<Sld*(const char*, const char*, const char*)>(&Sld::create)>,
                      Form<sel_static<Sld*(const char*, const char*, const char*, const char*)>(&Sld::create)>,
                      Form<sel_static<Sld*(Sprite*, Sprite*, Sprite*, Sprite*)>(&Sld::create)>>)

LV_NATIVE(js_cocos2dx_extension_ControlSaturationBrightnessPicker_initWithTargetAndPos, Method<&SB::initWithTargetAndPos>)
LV_NATIVE(js_cocos2dx_extension_ControlSaturationBrightnessPicker_getBackground, Method<&SB::getBackground>)
LV_NATIVE(js_cocos2dx_extension_ControlSaturationBrightnessPicker_getOverlay, Method<&SB::getOverlay>)
LV_NATIVE(js_cocos2dx_extension_ControlSaturationBrightnessPicker_getShadow, Method<&SB::getShadow>)
LV_NATIVE(js_cocos2dx_extension_ControlSaturationBrightnessPicker_getSlider, Method<&SB::getSlider>)
LV_NATIVE(js_cocos2dx_extension_ControlSaturationBrightnessPicker_getSaturation, Method<&SB::getSaturation>)
LV_NATIVE(js_cocos2dx_extension_ControlSaturationBrightnessPicker_getBrightness, Method<&SB::getBrightness>)
LV_NATIVE(js_cocos2dx_extension_ControlSaturationBrightnessPicker_getStartPos, Method<&SB::getStartPos>)
LV_NATIVE(js_cocos2dx_extension_ControlSaturationBrightnessPicker_setEnabled, Method<&SB::setEnabled>)
LV_NATIVE(js_cocos2dx_extension_ControlSaturationBrightnessPicker_create, Static<&SB::create>)

LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_initWithTrackSprite_ProgressTimer_ThumbSprite, Method<&Pot::initWithTrackSprite_ProgressTimer_ThumbSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_getValue, Method<&Pot::getValue>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_getMinimumValue, Method<&Pot::getMinimumValue>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_getMaximumValue, Method<&Pot::getMaximumValue>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_setValue, Method<&Pot::setValue>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_setMinimumValue, Method<&Pot::setMinimumValue>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_setMaximumValue, Method<&Pot::setMaximumValue>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_getThumbSprite, Method<&Pot::getThumbSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_setThumbSprite, Method<&Pot::setThumbSprite>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_getProgressTimer, Method<&Pot::getProgressTimer>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_setProgressTimer, Method<&Pot::setProgressTimer>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_getPreviousLocation, Method<&Pot::getPreviousLocation>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_setPreviousLocation, Method<&Pot::setPreviousLocation>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_potentiometerBegan, Method<&Pot::potentiometerBegan>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_potentiometerMoved, Method<&Pot::potentiometerMoved>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_potentiometerEnded, Method<&Pot::potentiometerEnded>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_distanceBetweenPointAndPoint, Method<&Pot::distanceBetweenPointAndPoint>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint, Method<&Pot::angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint>)
LV_NATIVE(js_cocos2dx_extension_ControlPotentiometer_create, Static<&Pot::create>)

LV_NATIVE(js_cocos2dx_extension_ControlSwitch_initWithMaskSprite, Chain<Sw, Form<sel<bool(Sprite*, Sprite*, Sprite*, Sprite*)>(&Sw::initWithMaskSprite)>,
                Form<sel<bool(Sprite*, Sprite*, Sprite*, Sprite*, Label*, Label*)>(&Sw::initWithMaskSprite)>>)
LV_NATIVE(js_cocos2dx_extension_ControlSwitch_isOn, Method<&Sw::isOn>)
LV_NATIVE(js_cocos2dx_extension_ControlSwitch_hasMoved, Method<&Sw::hasMoved>)
LV_NATIVE(js_cocos2dx_extension_ControlSwitch_setOn, Chain<Sw, Form<sel<void(bool)>(&Sw::setOn)>, Form<sel<void(bool, bool)>(&Sw::setOn)>>)
LV_NATIVE(js_cocos2dx_extension_ControlSwitch_locationFromTouch, Method<&Sw::locationFromTouch>)
LV_NATIVE(js_cocos2dx_extension_ControlSwitch_setEnabled, Method<&Sw::setEnabled>)
LV_NATIVE(js_cocos2dx_extension_ControlSwitch_create, StaticChain<Form<sel_static<Sw*(Sprite*, Sprite*, Sprite*, Sprite*)>(&Sw::create)>,
                      Form<sel_static<Sw*(Sprite*, Sprite*, Sprite*, Sprite*, Label*, Label*)>(&Sw::create)>>)
