// The natives of the layouts, the boxes, the layout parameters and the
// layout component: one toolkit row per engine method (the margin methods
// are hand-written, in this folder).
#include "jsb_toolkit.h"
#include "ui/CocosGUI.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using namespace jsb;

namespace {
// The same sets of defaults as in the controls file, in their own unnamed namespace so the
// repeated names stay local to this file. Here KindLocal serves Layout::setBackGroundImage:
// layout.setBackGroundImage("bg.png") loads with TextureResType::LOCAL. The chained rows below
// list their forms in order. Layout's setBackGroundColor lists its two-colour form before the
// one-colour form. The RelativeBox, VBox and HBox create rows list the Size form before the empty
// one.
LV_DEFAULTS(KindLocal, Widget::TextureResType::LOCAL)
LV_DEFAULTS(NameKindLocal, std::string(), Widget::TextureResType::LOCAL)
LV_DEFAULTS(TwoNamesKindLocal, std::string(), std::string(), Widget::TextureResType::LOCAL)
LV_DEFAULTS(PercentZero, 0.0f)
LV_DEFAULTS(ShadowDefaults, Color4B::BLACK, Size(2, -2), 0)
LV_DEFAULTS(OutlineDefaults, 1)
} // namespace

// --- Layout
LV_NATIVE(js_cocos2dx_ui_Layout_setBackGroundColorVector, Method<&Layout::setBackGroundColorVector>)
LV_NATIVE(js_cocos2dx_ui_Layout_setClippingType, Method<&Layout::setClippingType>)
LV_NATIVE(js_cocos2dx_ui_Layout_setBackGroundColorType, Method<&Layout::setBackGroundColorType>)
LV_NATIVE(js_cocos2dx_ui_Layout_setLoopFocus, Method<&Layout::setLoopFocus>)
LV_NATIVE(js_cocos2dx_ui_Layout_setBackGroundImageColor, Method<&Layout::setBackGroundImageColor>)
LV_NATIVE(js_cocos2dx_ui_Layout_getBackGroundColorVector, Method<&Layout::getBackGroundColorVector>)
LV_NATIVE(js_cocos2dx_ui_Layout_getClippingType, Method<&Layout::getClippingType>)
LV_NATIVE(js_cocos2dx_ui_Layout_isLoopFocus, Method<&Layout::isLoopFocus>)
LV_NATIVE(js_cocos2dx_ui_Layout_removeBackGroundImage, Method<&Layout::removeBackGroundImage>)
LV_NATIVE(js_cocos2dx_ui_Layout_getBackGroundColorOpacity, Method<&Layout::getBackGroundColorOpacity>)
LV_NATIVE(js_cocos2dx_ui_Layout_isClippingEnabled, Method<&Layout::isClippingEnabled>)
LV_NATIVE(js_cocos2dx_ui_Layout_setBackGroundImageOpacity, Method<&Layout::setBackGroundImageOpacity>)
LV_NATIVE(js_cocos2dx_ui_Layout_setBackGroundImage, Defaults<&Layout::setBackGroundImage, KindLocal>)
LV_NATIVE(js_cocos2dx_ui_Layout_setBackGroundColor, Chain<Layout, Form<sel<void(const Color3B&, const Color3B&)>(&Layout::setBackGroundColor)>, Form<sel<void(const Color3B&)>(&Layout::setBackGroundColor)>>)
LV_NATIVE(js_cocos2dx_ui_Layout_requestDoLayout, Method<&Layout::requestDoLayout>)
LV_NATIVE(js_cocos2dx_ui_Layout_getBackGroundImageCapInsets, Method<&Layout::getBackGroundImageCapInsets>)
LV_NATIVE(js_cocos2dx_ui_Layout_getBackGroundColor, Method<&Layout::getBackGroundColor>)
LV_NATIVE(js_cocos2dx_ui_Layout_setClippingEnabled, Method<&Layout::setClippingEnabled>)
LV_NATIVE(js_cocos2dx_ui_Layout_getBackGroundImageColor, Method<&Layout::getBackGroundImageColor>)
LV_NATIVE(js_cocos2dx_ui_Layout_isBackGroundImageScale9Enabled, Method<&Layout::isBackGroundImageScale9Enabled>)
LV_NATIVE(js_cocos2dx_ui_Layout_getBackGroundColorType, Method<&Layout::getBackGroundColorType>)
LV_NATIVE(js_cocos2dx_ui_Layout_getBackGroundEndColor, Method<&Layout::getBackGroundEndColor>)
LV_NATIVE(js_cocos2dx_ui_Layout_setBackGroundColorOpacity, Method<&Layout::setBackGroundColorOpacity>)
LV_NATIVE(js_cocos2dx_ui_Layout_getBackGroundImageOpacity, Method<&Layout::getBackGroundImageOpacity>)
LV_NATIVE(js_cocos2dx_ui_Layout_isPassFocusToChild, Method<&Layout::isPassFocusToChild>)
LV_NATIVE(js_cocos2dx_ui_Layout_setBackGroundImageCapInsets, Method<&Layout::setBackGroundImageCapInsets>)
LV_NATIVE(js_cocos2dx_ui_Layout_getBackGroundImageTextureSize, Method<&Layout::getBackGroundImageTextureSize>)
LV_NATIVE(js_cocos2dx_ui_Layout_forceDoLayout, Method<&Layout::forceDoLayout>)
LV_NATIVE(js_cocos2dx_ui_Layout_getLayoutType, Method<&Layout::getLayoutType>)
LV_NATIVE(js_cocos2dx_ui_Layout_setPassFocusToChild, Method<&Layout::setPassFocusToChild>)
LV_NATIVE(js_cocos2dx_ui_Layout_getBackGroundStartColor, Method<&Layout::getBackGroundStartColor>)
LV_NATIVE(js_cocos2dx_ui_Layout_setBackGroundImageScale9Enabled, Method<&Layout::setBackGroundImageScale9Enabled>)
LV_NATIVE(js_cocos2dx_ui_Layout_setLayoutType, Method<&Layout::setLayoutType>)
LV_NATIVE(js_cocos2dx_ui_Layout_create, Static<&Layout::create>)
LV_NATIVE(js_cocos2dx_ui_Layout_createInstance, Static<&Layout::createInstance>)

// --- RelativeBox
LV_NATIVE(js_cocos2dx_ui_RelativeBox_initWithSize, Method<&RelativeBox::initWithSize>)
LV_NATIVE(js_cocos2dx_ui_RelativeBox_create, StaticChain<Form<sel_static<RelativeBox*(const Size&)>(&RelativeBox::create)>, Form<sel_static<RelativeBox*()>(&RelativeBox::create)>>)

// --- VBox
LV_NATIVE(js_cocos2dx_ui_VBox_initWithSize, Method<&VBox::initWithSize>)
LV_NATIVE(js_cocos2dx_ui_VBox_create, StaticChain<Form<sel_static<VBox*(const Size&)>(&VBox::create)>, Form<sel_static<VBox*()>(&VBox::create)>>)

// --- LayoutComponent
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setStretchWidthEnabled, Method<&LayoutComponent::setStretchWidthEnabled>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setPercentWidth, Method<&LayoutComponent::setPercentWidth>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_getAnchorPosition, Method<&LayoutComponent::getAnchorPosition>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setPositionPercentXEnabled, Method<&LayoutComponent::setPositionPercentXEnabled>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setStretchHeightEnabled, Method<&LayoutComponent::setStretchHeightEnabled>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setActiveEnabled, Method<&LayoutComponent::setActiveEnabled>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_getRightMargin, Method<&LayoutComponent::getRightMargin>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_getSize, Method<&LayoutComponent::getSize>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setAnchorPosition, Method<&LayoutComponent::setAnchorPosition>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_refreshLayout, Method<&LayoutComponent::refreshLayout>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_isPercentWidthEnabled, Method<&LayoutComponent::isPercentWidthEnabled>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setVerticalEdge, Method<&LayoutComponent::setVerticalEdge>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_getTopMargin, Method<&LayoutComponent::getTopMargin>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setSizeWidth, Method<&LayoutComponent::setSizeWidth>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_getPercentContentSize, Method<&LayoutComponent::getPercentContentSize>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_getVerticalEdge, Method<&LayoutComponent::getVerticalEdge>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setPercentWidthEnabled, Method<&LayoutComponent::setPercentWidthEnabled>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_isStretchWidthEnabled, Method<&LayoutComponent::isStretchWidthEnabled>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setLeftMargin, Method<&LayoutComponent::setLeftMargin>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_getSizeWidth, Method<&LayoutComponent::getSizeWidth>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setPositionPercentYEnabled, Method<&LayoutComponent::setPositionPercentYEnabled>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_getSizeHeight, Method<&LayoutComponent::getSizeHeight>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_getPositionPercentY, Method<&LayoutComponent::getPositionPercentY>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_getPositionPercentX, Method<&LayoutComponent::getPositionPercentX>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setTopMargin, Method<&LayoutComponent::setTopMargin>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_getPercentHeight, Method<&LayoutComponent::getPercentHeight>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_getUsingPercentContentSize, Method<&LayoutComponent::getUsingPercentContentSize>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setPositionPercentY, Method<&LayoutComponent::setPositionPercentY>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setPositionPercentX, Method<&LayoutComponent::setPositionPercentX>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setRightMargin, Method<&LayoutComponent::setRightMargin>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_isPositionPercentYEnabled, Method<&LayoutComponent::isPositionPercentYEnabled>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setPercentHeight, Method<&LayoutComponent::setPercentHeight>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setPercentOnlyEnabled, Method<&LayoutComponent::setPercentOnlyEnabled>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setHorizontalEdge, Method<&LayoutComponent::setHorizontalEdge>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setPosition, Method<&LayoutComponent::setPosition>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setUsingPercentContentSize, Method<&LayoutComponent::setUsingPercentContentSize>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_getLeftMargin, Method<&LayoutComponent::getLeftMargin>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_getPosition, Method<&LayoutComponent::getPosition>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setSizeHeight, Method<&LayoutComponent::setSizeHeight>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_isPositionPercentXEnabled, Method<&LayoutComponent::isPositionPercentXEnabled>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_getBottomMargin, Method<&LayoutComponent::getBottomMargin>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setPercentHeightEnabled, Method<&LayoutComponent::setPercentHeightEnabled>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setPercentContentSize, Method<&LayoutComponent::setPercentContentSize>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_isPercentHeightEnabled, Method<&LayoutComponent::isPercentHeightEnabled>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_getPercentWidth, Method<&LayoutComponent::getPercentWidth>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_getHorizontalEdge, Method<&LayoutComponent::getHorizontalEdge>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_isStretchHeightEnabled, Method<&LayoutComponent::isStretchHeightEnabled>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setBottomMargin, Method<&LayoutComponent::setBottomMargin>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_setSize, Method<&LayoutComponent::setSize>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_create, Static<&LayoutComponent::create>)
LV_NATIVE(js_cocos2dx_ui_LayoutComponent_bindLayoutComponent, Static<&LayoutComponent::bindLayoutComponent>)

// --- LayoutParameter
LV_NATIVE(js_cocos2dx_ui_LayoutParameter_clone, Method<&LayoutParameter::clone>)
LV_NATIVE(js_cocos2dx_ui_LayoutParameter_getLayoutType, Method<&LayoutParameter::getLayoutType>)
LV_NATIVE(js_cocos2dx_ui_LayoutParameter_createCloneInstance, Method<&LayoutParameter::createCloneInstance>)
LV_NATIVE(js_cocos2dx_ui_LayoutParameter_copyProperties, Method<&LayoutParameter::copyProperties>)
LV_NATIVE(js_cocos2dx_ui_LayoutParameter_create, Static<&LayoutParameter::create>)

// --- LinearLayoutParameter
LV_NATIVE(js_cocos2dx_ui_LinearLayoutParameter_setGravity, Method<&LinearLayoutParameter::setGravity>)
LV_NATIVE(js_cocos2dx_ui_LinearLayoutParameter_getGravity, Method<&LinearLayoutParameter::getGravity>)
LV_NATIVE(js_cocos2dx_ui_LinearLayoutParameter_create, Static<&LinearLayoutParameter::create>)

// --- HBox
LV_NATIVE(js_cocos2dx_ui_HBox_initWithSize, Method<&HBox::initWithSize>)
LV_NATIVE(js_cocos2dx_ui_HBox_create, StaticChain<Form<sel_static<HBox*(const Size&)>(&HBox::create)>, Form<sel_static<HBox*()>(&HBox::create)>>)

// --- RelativeLayoutParameter
LV_NATIVE(js_cocos2dx_ui_RelativeLayoutParameter_setAlign, Method<&RelativeLayoutParameter::setAlign>)
LV_NATIVE(js_cocos2dx_ui_RelativeLayoutParameter_setRelativeToWidgetName, Method<&RelativeLayoutParameter::setRelativeToWidgetName>)
LV_NATIVE(js_cocos2dx_ui_RelativeLayoutParameter_getRelativeName, Method<&RelativeLayoutParameter::getRelativeName>)
LV_NATIVE(js_cocos2dx_ui_RelativeLayoutParameter_getRelativeToWidgetName, Method<&RelativeLayoutParameter::getRelativeToWidgetName>)
LV_NATIVE(js_cocos2dx_ui_RelativeLayoutParameter_setRelativeName, Method<&RelativeLayoutParameter::setRelativeName>)
LV_NATIVE(js_cocos2dx_ui_RelativeLayoutParameter_getAlign, Method<&RelativeLayoutParameter::getAlign>)
LV_NATIVE(js_cocos2dx_ui_RelativeLayoutParameter_create, Static<&RelativeLayoutParameter::create>)
