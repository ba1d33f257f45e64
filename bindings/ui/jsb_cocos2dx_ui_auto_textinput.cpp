// Generated natives of the text input widgets ccui.TextField,
// ccui.UICCTextField and ccui.EditBox, one toolkit row each. The edit box's
// getString and setString are the engine's getText and setText; its creators
// take the nine-slice form whenever the second argument is a nine-slice
// sprite, so a sprite never travels as its string form.
#include "jsb_toolkit.h"

#include "ui/UICCTextField.h"
#include "ui/UIEditBox.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UITextField.h"

using namespace cocos2d;
using cocos2d::ui::EditBox;
using cocos2d::ui::Scale9Sprite;
using cocos2d::ui::TextField;
using cocos2d::ui::UICCTextField;
using cocos2d::ui::Widget;
using jsb::Chain;
using jsb::Form;
using jsb::FormDefaults;
using jsb::FormWhen;
using jsb::Method;
using jsb::sel;
using jsb::sel_static;
using jsb::Static;
using jsb::StaticChain;

namespace {
// LocalTexture supplies Widget::TextureResType::LOCAL to the string Forms of
// initWithSizeAndBackgroundSprite and create through FormDefaults; LOCAL is the texture kind that
// loads the name as an image file rather than looking it up as a sprite frame. So
// EditBox.create(size, "bg.png") reaches the three-parameter string overload with LOCAL filled in.
// NoMoreSprites on the next line gives the four-sprite create Forms two null Scale9Sprite
// pointers. So create(size, sprite) passes that sprite in the second slot and null in the third
// and fourth.
LV_DEFAULTS(LocalTexture, Widget::TextureResType::LOCAL)
LV_DEFAULTS(NoMoreSprites, static_cast<Scale9Sprite*>(nullptr), static_cast<Scale9Sprite*>(nullptr))

// A second argument paired with a nine-slice sprite.
struct SpriteSecond {
    // FormWhen asks this gate before trying the first create Form, so the four-sprite overload is
    // taken there only when accepts returns true. Here c is the current call, whose args are read,
    // and argc is the number of script arguments. EditBox.create(size, sprite) with a wrapped
    // Scale9Sprite returns true. EditBox.create(size, "bg.png") returns false, and the chain moves
    // on to the string Form with LOCAL.
    static bool accepts(jsb::Call& c, unsigned argc) {
        // With fewer than two arguments there is no second slot to read, so create(size) is
        // refused here before args[1] is touched. The isObject test turns away strings, numbers,
        // null and undefined without a native lookup, since none of them is an object that could
        // wrap a sprite.
        if (argc < 2 || !c.args[1].isObject()) return false;
        // This is the probe's out slot. It starts null, and only the status returned on the next
        // line is used; the pointer itself is dropped when accepts returns.
        Scale9Sprite* sprite = nullptr;
        // Only Native::Ok passes. Any other status makes the gate return false, so the chain goes
        // on to its later Forms instead of ending on this one.
        return c.native(c.args[1], &sprite) == jsb::Native::Ok;
    }
};

using TF = TextField;
using UTF = UICCTextField;
} // namespace

// --- ccui.TextField

LV_NATIVE(js_cocos2dx_ui_TextField_setAttachWithIME, Method<&TF::setAttachWithIME>)
LV_NATIVE(js_cocos2dx_ui_TextField_getFontSize, Method<&TF::getFontSize>)
LV_NATIVE(js_cocos2dx_ui_TextField_getString, Method<&TF::getString>)
LV_NATIVE(js_cocos2dx_ui_TextField_setPasswordStyleText, Method<&TF::setPasswordStyleText>)
LV_NATIVE(js_cocos2dx_ui_TextField_getDeleteBackward, Method<&TF::getDeleteBackward>)
LV_NATIVE(js_cocos2dx_ui_TextField_getPlaceHolder, Method<&TF::getPlaceHolder>)
LV_NATIVE(js_cocos2dx_ui_TextField_getAttachWithIME, Method<&TF::getAttachWithIME>)
LV_NATIVE(js_cocos2dx_ui_TextField_setFontName, Method<&TF::setFontName>)
LV_NATIVE(js_cocos2dx_ui_TextField_getInsertText, Method<&TF::getInsertText>)
LV_NATIVE(js_cocos2dx_ui_TextField_setInsertText, Method<&TF::setInsertText>)
LV_NATIVE(js_cocos2dx_ui_TextField_setString, Method<&TF::setString>)
LV_NATIVE(js_cocos2dx_ui_TextField_getDetachWithIME, Method<&TF::getDetachWithIME>)
LV_NATIVE(js_cocos2dx_ui_TextField_setTextVerticalAlignment, Method<&TF::setTextVerticalAlignment>)
LV_NATIVE(js_cocos2dx_ui_TextField_didNotSelectSelf, Method<&TF::didNotSelectSelf>)
LV_NATIVE(js_cocos2dx_ui_TextField_getFontName, Method<&TF::getFontName>)
LV_NATIVE(js_cocos2dx_ui_TextField_setTextAreaSize, Method<&TF::setTextAreaSize>)
LV_NATIVE(js_cocos2dx_ui_TextField_attachWithIME, Method<&TF::attachWithIME>)
LV_NATIVE(js_cocos2dx_ui_TextField_getStringLength, Method<&TF::getStringLength>)
LV_NATIVE(js_cocos2dx_ui_TextField_getAutoRenderSize, Method<&TF::getAutoRenderSize>)
LV_NATIVE(js_cocos2dx_ui_TextField_setPasswordEnabled, Method<&TF::setPasswordEnabled>)
LV_NATIVE(js_cocos2dx_ui_TextField_getPlaceHolderColor, Method<&TF::getPlaceHolderColor>)
LV_NATIVE(js_cocos2dx_ui_TextField_getPasswordStyleText, Method<&TF::getPasswordStyleText>)
LV_NATIVE(js_cocos2dx_ui_TextField_setMaxLengthEnabled, Method<&TF::setMaxLengthEnabled>)
LV_NATIVE(js_cocos2dx_ui_TextField_isPasswordEnabled, Method<&TF::isPasswordEnabled>)
LV_NATIVE(js_cocos2dx_ui_TextField_setDeleteBackward, Method<&TF::setDeleteBackward>)
LV_NATIVE(js_cocos2dx_ui_TextField_setFontSize, Method<&TF::setFontSize>)
LV_NATIVE(js_cocos2dx_ui_TextField_setPlaceHolder, Method<&TF::setPlaceHolder>)
// Four components first: any object converts to them (a missing alpha as
// that conversion takes it); three only when that fails.
LV_NATIVE(js_cocos2dx_ui_TextField_setPlaceHolderColor,
          Chain<TF, Form<sel<void(const Color4B&)>(&TF::setPlaceHolderColor)>,
                Form<sel<void(const Color3B&)>(&TF::setPlaceHolderColor)>>)
LV_NATIVE(js_cocos2dx_ui_TextField_setTextHorizontalAlignment, Method<&TF::setTextHorizontalAlignment>)
LV_NATIVE(js_cocos2dx_ui_TextField_setTextColor, Method<&TF::setTextColor>)
LV_NATIVE(js_cocos2dx_ui_TextField_getMaxLength, Method<&TF::getMaxLength>)
LV_NATIVE(js_cocos2dx_ui_TextField_isMaxLengthEnabled, Method<&TF::isMaxLengthEnabled>)
LV_NATIVE(js_cocos2dx_ui_TextField_setDetachWithIME, Method<&TF::setDetachWithIME>)
LV_NATIVE(js_cocos2dx_ui_TextField_setTouchAreaEnabled, Method<&TF::setTouchAreaEnabled>)
LV_NATIVE(js_cocos2dx_ui_TextField_hitTest, Method<&TF::hitTest>)
LV_NATIVE(js_cocos2dx_ui_TextField_setMaxLength, Method<&TF::setMaxLength>)
LV_NATIVE(js_cocos2dx_ui_TextField_setTouchSize, Method<&TF::setTouchSize>)
LV_NATIVE(js_cocos2dx_ui_TextField_getTouchSize, Method<&TF::getTouchSize>)
LV_NATIVE(js_cocos2dx_ui_TextField_create,
          StaticChain<Form<sel_static<TF*(const std::string&, const std::string&, int)>(&TF::create)>,
                      Form<sel_static<TF*()>(&TF::create)>>)
LV_NATIVE(js_cocos2dx_ui_TextField_createInstance, Static<&TF::createInstance>)

// --- ccui.UICCTextField (inherited engine methods are bound for this class)

LV_NATIVE(js_cocos2dx_ui_UICCTextField_onTextFieldAttachWithIME, Method<&UTF::onTextFieldAttachWithIME>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_setPasswordText, Method<&UTF::setPasswordText>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_setAttachWithIME, Method<&UTF::setAttachWithIME>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_getDeleteBackward, Method<&UTF::getDeleteBackward>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_getAttachWithIME, Method<&UTF::getAttachWithIME>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_onTextFieldDeleteBackward, Method<&UTF::onTextFieldDeleteBackward>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_getInsertText, Method<&UTF::getInsertText>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_deleteBackward, Method<&UTF::deleteBackward>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_setInsertText, Method<&UTF::setInsertText>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_getDetachWithIME, Method<&UTF::getDetachWithIME>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_getCharCount, Method<&UTF::getCharCount, UTF>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_closeIME, Method<&UTF::closeIME>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_setPasswordEnabled, Method<&UTF::setPasswordEnabled>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_setMaxLengthEnabled, Method<&UTF::setMaxLengthEnabled>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_isPasswordEnabled, Method<&UTF::isPasswordEnabled>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_insertText, Method<&UTF::insertText>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_setPasswordStyleText, Method<&UTF::setPasswordStyleText>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_onTextFieldInsertText, Method<&UTF::onTextFieldInsertText>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_onTextFieldDetachWithIME, Method<&UTF::onTextFieldDetachWithIME>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_getMaxLength, Method<&UTF::getMaxLength>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_isMaxLengthEnabled, Method<&UTF::isMaxLengthEnabled>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_openIME, Method<&UTF::openIME>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_setDetachWithIME, Method<&UTF::setDetachWithIME>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_setMaxLength, Method<&UTF::setMaxLength>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_setDeleteBackward, Method<&UTF::setDeleteBackward>)
LV_NATIVE(js_cocos2dx_ui_UICCTextField_create, Static<&UTF::create>)

// --- ccui.EditBox

LV_NATIVE(js_cocos2dx_ui_EditBox_getText, Method<&EditBox::getText>)
LV_NATIVE(js_cocos2dx_ui_EditBox_setFontSize, Method<&EditBox::setFontSize>)
LV_NATIVE(js_cocos2dx_ui_EditBox_setPlaceholderFontName, Method<&EditBox::setPlaceholderFontName>)
LV_NATIVE(js_cocos2dx_ui_EditBox_getPlaceHolder, Method<&EditBox::getPlaceHolder>)
LV_NATIVE(js_cocos2dx_ui_EditBox_setFontName, Method<&EditBox::setFontName>)
LV_NATIVE(js_cocos2dx_ui_EditBox_setText, Method<&EditBox::setText>)
LV_NATIVE(js_cocos2dx_ui_EditBox_setPlaceholderFontSize, Method<&EditBox::setPlaceholderFontSize>)
LV_NATIVE(js_cocos2dx_ui_EditBox_setInputMode, Method<&EditBox::setInputMode>)
LV_NATIVE(js_cocos2dx_ui_EditBox_setPlaceholderFontColor, Method<&EditBox::setPlaceholderFontColor>)
LV_NATIVE(js_cocos2dx_ui_EditBox_setFontColor, Method<&EditBox::setFontColor>)
LV_NATIVE(js_cocos2dx_ui_EditBox_setPlaceholderFont, Method<&EditBox::setPlaceholderFont>)
LV_NATIVE(js_cocos2dx_ui_EditBox_initWithSizeAndBackgroundSprite,
          Chain<EditBox,
                Form<sel<bool(const Size&, Scale9Sprite*)>(&EditBox::initWithSizeAndBackgroundSprite)>,
                FormDefaults<sel<bool(const Size&, const std::string&, Widget::TextureResType)>(
                                 &EditBox::initWithSizeAndBackgroundSprite),
                             LocalTexture>>)
LV_NATIVE(js_cocos2dx_ui_EditBox_setPlaceHolder, Method<&EditBox::setPlaceHolder>)
LV_NATIVE(js_cocos2dx_ui_EditBox_setReturnType, Method<&EditBox::setReturnType>)
LV_NATIVE(js_cocos2dx_ui_EditBox_setInputFlag, Method<&EditBox::setInputFlag>)
LV_NATIVE(js_cocos2dx_ui_EditBox_getMaxLength, Method<&EditBox::getMaxLength>)
LV_NATIVE(js_cocos2dx_ui_EditBox_setMaxLength, Method<&EditBox::setMaxLength>)
LV_NATIVE(js_cocos2dx_ui_EditBox_setFont, Method<&EditBox::setFont>)
LV_NATIVE(js_cocos2dx_ui_EditBox_create,
          StaticChain<FormWhen<SpriteSecond,
                               sel_static<EditBox*(const Size&, Scale9Sprite*, Scale9Sprite*, Scale9Sprite*)>(
                                   &EditBox::create),
                               NoMoreSprites>,
                      FormDefaults<sel_static<EditBox*(const Size&, const std::string&, Widget::TextureResType)>(
                                       &EditBox::create),
                                   LocalTexture>,
                      FormDefaults<sel_static<EditBox*(const Size&, Scale9Sprite*, Scale9Sprite*, Scale9Sprite*)>(
                                       &EditBox::create),
                                   NoMoreSprites>>)
