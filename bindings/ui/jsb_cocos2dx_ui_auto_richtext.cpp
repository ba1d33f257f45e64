// Generated natives of ccui.RichText and its elements, one toolkit row each.
// removeElement takes an element object first and an index otherwise.
#include "jsb_toolkit.h"

#include "ui/UIRichText.h"

using namespace cocos2d;
using cocos2d::ui::RichElement;
using cocos2d::ui::RichElementCustomNode;
using cocos2d::ui::RichElementImage;
using cocos2d::ui::RichElementText;
using cocos2d::ui::RichText;
using jsb::Chain;
using jsb::Form;
using jsb::Method;
using jsb::sel;
using jsb::Static;

// --- ccui.RichText

LV_NATIVE(js_cocos2dx_ui_RichText_insertElement, Method<&RichText::insertElement>)
LV_NATIVE(js_cocos2dx_ui_RichText_setAnchorPoint, Method<&RichText::setAnchorPoint>)
LV_NATIVE(js_cocos2dx_ui_RichText_pushBackElement, Method<&RichText::pushBackElement>)
LV_NATIVE(js_cocos2dx_ui_RichText_ignoreContentAdaptWithSize, Method<&RichText::ignoreContentAdaptWithSize>)
LV_NATIVE(js_cocos2dx_ui_RichText_setVerticalSpace, Method<&RichText::setVerticalSpace>)
LV_NATIVE(js_cocos2dx_ui_RichText_formatText, Method<&RichText::formatText>)
LV_NATIVE(js_cocos2dx_ui_RichText_removeElement,
          Chain<RichText, Form<sel<void(RichElement*)>(&RichText::removeElement)>,
                Form<sel<void(int)>(&RichText::removeElement)>>)
LV_NATIVE(js_cocos2dx_ui_RichText_create, Static<&RichText::create>)

// --- the elements

LV_NATIVE(js_cocos2dx_ui_RichElement_init, Method<&RichElement::init>)
LV_NATIVE(js_cocos2dx_ui_RichElementCustomNode_init, Method<&RichElementCustomNode::init>)
LV_NATIVE(js_cocos2dx_ui_RichElementCustomNode_create, Static<&RichElementCustomNode::create>)
LV_NATIVE(js_cocos2dx_ui_RichElementText_init, Method<&RichElementText::init>)
LV_NATIVE(js_cocos2dx_ui_RichElementText_create, Static<&RichElementText::create>)
LV_NATIVE(js_cocos2dx_ui_RichElementImage_init, Method<&RichElementImage::init>)
LV_NATIVE(js_cocos2dx_ui_RichElementImage_create, Static<&RichElementImage::create>)
