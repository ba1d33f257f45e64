// Generated natives of the labels (cc.Label, cc.LabelAtlas, cc.LabelBMFont,
// cc.LabelTTF), the layers (cc.Layer, cc.LayerColor, cc.LayerGradient,
// cc.LayerMultiplex) and the menus (cc.Menu and the cc.MenuItem family), one
// toolkit row each. Overloads are chains tried in order; an object argument
// of the wrong class moves on to the next form (the character-map forms of
// labels: a texture object first, then anything as its text).
#include "jsb_cocos2dx_auto.h"
#include "jsb_toolkit.h"

#include "jsb_core_engine_types.h"

using namespace cocos2d;
using jsb::Chain;
using jsb::Defaults;
using jsb::Form;
using jsb::FormDefaults;
using jsb::Method;
using jsb::sel;
using jsb::sel_static;
using jsb::Static;
using jsb::StaticChain;
using jsb::StaticDefaults;

namespace {
// Each row holds the values for a method's trailing parameters, used when a script leaves them
// off. For example, createWithBMFont(path, text) runs with LEFT alignment, 0 and Vec2::ZERO as its
// last three arguments. OffsetDefaults is shared by setBMFontFilePath and setFntFile,
// BMFontLabelDefaults by LabelBMFont create and initWithString, and UpdateTextureTrue by the
// LabelTTF shadow, stroke and fill-colour rows. Changing one of these rows therefore changes every
// method that names it.
LV_DEFAULTS(BMFontDefaults, TextHAlignment::LEFT, 0, Vec2::ZERO)
LV_DEFAULTS(SystemFontDefaults, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP)
LV_DEFAULTS(OutlineDefaults, -1)
LV_DEFAULTS(ShadowDefaults, Color4B::BLACK, Size(2.0f, -2.0f), 0)
LV_DEFAULTS(OffsetDefaults, Vec2::ZERO)
LV_DEFAULTS(BMFontLabelDefaults, 0.0f, TextHAlignment::LEFT, Vec2::ZERO)
// cc.LabelTTF.create centres its text; initWithString puts it on the left.
LV_DEFAULTS(TTFCreateDefaults, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::TOP)
LV_DEFAULTS(TTFInitDefaults, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP)
LV_DEFAULTS(UpdateTextureTrue, true)
} // namespace

// --- cc.Label

LV_NATIVE(js_cocos2dx_Label_create, Static<sel_static<Label*()>(&Label::create)>)
LV_NATIVE(js_cocos2dx_Label_createWithBMFont, StaticDefaults<&Label::createWithBMFont, BMFontDefaults>)
LV_NATIVE(js_cocos2dx_Label_createWithCharMap,
          StaticChain<Form<sel_static<Label*(Texture2D*, int, int, int)>(&Label::createWithCharMap)>,
                      Form<sel_static<Label*(const std::string&, int, int, int)>(&Label::createWithCharMap)>,
                      Form<sel_static<Label*(const std::string&)>(&Label::createWithCharMap)>>)
LV_NATIVE(js_cocos2dx_Label_createWithSystemFont, StaticDefaults<&Label::createWithSystemFont, SystemFontDefaults>)
LV_NATIVE(js_cocos2dx_Label_disableEffect, Method<&Label::disableEffect>)
LV_NATIVE(js_cocos2dx_Label_enableGlow, Method<&Label::enableGlow>)
LV_NATIVE(js_cocos2dx_Label_enableOutline, Defaults<&Label::enableOutline, OutlineDefaults>)
LV_NATIVE(js_cocos2dx_Label_enableShadow, Defaults<&Label::enableShadow, ShadowDefaults>)
LV_NATIVE(js_cocos2dx_Label_getAdditionalKerning, Method<&Label::getAdditionalKerning>)
LV_NATIVE(js_cocos2dx_Label_getBMFontFilePath, Method<&Label::getBMFontFilePath>)
LV_NATIVE(js_cocos2dx_Label_getDimensions, Method<&Label::getDimensions>)
LV_NATIVE(js_cocos2dx_Label_getHeight, Method<&Label::getHeight>)
LV_NATIVE(js_cocos2dx_Label_getHorizontalAlignment, Method<&Label::getHorizontalAlignment>)
LV_NATIVE(js_cocos2dx_Label_getLetter, Method<&Label::getLetter>)
LV_NATIVE(js_cocos2dx_Label_getLineHeight, Method<&Label::getLineHeight>)
LV_NATIVE(js_cocos2dx_Label_getMaxLineWidth, Method<&Label::getMaxLineWidth>)
LV_NATIVE(js_cocos2dx_Label_getString, Method<&Label::getString>)
LV_NATIVE(js_cocos2dx_Label_getStringLength, Method<&Label::getStringLength>)
LV_NATIVE(js_cocos2dx_Label_getStringNumLines, Method<&Label::getStringNumLines>)
LV_NATIVE(js_cocos2dx_Label_getSystemFontName, Method<&Label::getSystemFontName>)
LV_NATIVE(js_cocos2dx_Label_getSystemFontSize, Method<&Label::getSystemFontSize>)
// The TrueType configuration has no script form: always null.
LV_NATIVE(js_cocos2dx_Label_getTTFConfig, Method<&Label::getTTFConfig>)
LV_NATIVE(js_cocos2dx_Label_getTextAlignment, Method<&Label::getTextAlignment>)
LV_NATIVE(js_cocos2dx_Label_getTextColor, Method<&Label::getTextColor>)
LV_NATIVE(js_cocos2dx_Label_getVerticalAlignment, Method<&Label::getVerticalAlignment>)
LV_NATIVE(js_cocos2dx_Label_getWidth, Method<&Label::getWidth>)
LV_NATIVE(js_cocos2dx_Label_isClipMarginEnabled, Method<&Label::isClipMarginEnabled>)
LV_NATIVE(js_cocos2dx_Label_requestSystemFontRefresh, Method<&Label::requestSystemFontRefresh>)
LV_NATIVE(js_cocos2dx_Label_setAdditionalKerning, Method<&Label::setAdditionalKerning>)
LV_NATIVE(js_cocos2dx_Label_setAlignment,
          Chain<Label, Form<sel<void(TextHAlignment, TextVAlignment)>(&Label::setAlignment)>,
                Form<sel<void(TextHAlignment)>(&Label::setAlignment)>>)
LV_NATIVE(js_cocos2dx_Label_setBMFontFilePath, Defaults<&Label::setBMFontFilePath, OffsetDefaults>)
LV_NATIVE(js_cocos2dx_Label_setCharMap,
          Chain<Label, Form<sel<bool(Texture2D*, int, int, int)>(&Label::setCharMap)>,
                Form<sel<bool(const std::string&, int, int, int)>(&Label::setCharMap)>,
                Form<sel<bool(const std::string&)>(&Label::setCharMap)>>)
LV_NATIVE(js_cocos2dx_Label_setClipMarginEnabled, Method<&Label::setClipMarginEnabled>)
LV_NATIVE(js_cocos2dx_Label_setDimensions, Method<&Label::setDimensions>)
LV_NATIVE(js_cocos2dx_Label_setHeight, Method<&Label::setHeight>)
LV_NATIVE(js_cocos2dx_Label_setHorizontalAlignment, Method<&Label::setHorizontalAlignment>)
LV_NATIVE(js_cocos2dx_Label_setLineBreakWithoutSpace, Method<&Label::setLineBreakWithoutSpace>)
LV_NATIVE(js_cocos2dx_Label_setLineHeight, Method<&Label::setLineHeight>)
LV_NATIVE(js_cocos2dx_Label_setMaxLineWidth, Method<&Label::setMaxLineWidth>)
LV_NATIVE(js_cocos2dx_Label_setString, Method<&Label::setString>)
LV_NATIVE(js_cocos2dx_Label_setSystemFontName, Method<&Label::setSystemFontName>)
LV_NATIVE(js_cocos2dx_Label_setSystemFontSize, Method<&Label::setSystemFontSize>)
LV_NATIVE(js_cocos2dx_Label_setTextColor, Method<&Label::setTextColor>)
LV_NATIVE(js_cocos2dx_Label_setVerticalAlignment, Method<&Label::setVerticalAlignment>)
LV_NATIVE(js_cocos2dx_Label_setWidth, Method<&Label::setWidth>)
LV_NATIVE(js_cocos2dx_Label_updateContent, Method<&Label::updateContent>)

// --- cc.LabelAtlas

LV_NATIVE(js_cocos2dx_LabelAtlas_create,
          StaticChain<Form<sel_static<LabelAtlas*()>(&LabelAtlas::create)>,
                      Form<sel_static<LabelAtlas*(const std::string&, const std::string&)>(&LabelAtlas::create)>,
                      Form<sel_static<LabelAtlas*(const std::string&, const std::string&, int, int, int)>(
                          &LabelAtlas::create)>>)
LV_NATIVE(js_cocos2dx_LabelAtlas_getString, Method<&LabelAtlas::getString>)
LV_NATIVE(js_cocos2dx_LabelAtlas_initWithString,
          Chain<LabelAtlas,
                Form<sel<bool(const std::string&, const std::string&, int, int, int)>(&LabelAtlas::initWithString)>,
                Form<sel<bool(const std::string&, Texture2D*, int, int, int)>(&LabelAtlas::initWithString)>,
                Form<sel<bool(const std::string&, const std::string&)>(&LabelAtlas::initWithString)>>)
LV_NATIVE(js_cocos2dx_LabelAtlas_setString, Method<&LabelAtlas::setString>)
LV_NATIVE(js_cocos2dx_LabelAtlas_updateAtlasValues, Method<&LabelAtlas::updateAtlasValues>)

// --- cc.LabelBMFont

LV_NATIVE(js_cocos2dx_LabelBMFont_create,
          StaticChain<Form<sel_static<LabelBMFont*()>(&LabelBMFont::create)>,
                      FormDefaults<sel_static<LabelBMFont*(const std::string&, const std::string&, float,
                                                           TextHAlignment, const Vec2&)>(&LabelBMFont::create),
                                   BMFontLabelDefaults>>)
LV_NATIVE(js_cocos2dx_LabelBMFont_getBlendFunc, Method<&LabelBMFont::getBlendFunc>)
LV_NATIVE(js_cocos2dx_LabelBMFont_getFntFile, Method<&LabelBMFont::getFntFile>)
LV_NATIVE(js_cocos2dx_LabelBMFont_getLetter, Method<&LabelBMFont::getLetter>)
LV_NATIVE(js_cocos2dx_LabelBMFont_getString, Method<&LabelBMFont::getString>)
LV_NATIVE(js_cocos2dx_LabelBMFont_initWithString, Defaults<&LabelBMFont::initWithString, BMFontLabelDefaults>)
LV_NATIVE(js_cocos2dx_LabelBMFont_isOpacityModifyRGB, Method<&LabelBMFont::isOpacityModifyRGB, LabelBMFont>)
LV_NATIVE(js_cocos2dx_LabelBMFont_setAlignment, Method<&LabelBMFont::setAlignment>)
LV_NATIVE(js_cocos2dx_LabelBMFont_setBlendFunc, Method<&LabelBMFont::setBlendFunc>)
LV_NATIVE(js_cocos2dx_LabelBMFont_setFntFile, Defaults<&LabelBMFont::setFntFile, OffsetDefaults>)
LV_NATIVE(js_cocos2dx_LabelBMFont_setLineBreakWithoutSpace, Method<&LabelBMFont::setLineBreakWithoutSpace>)
LV_NATIVE(js_cocos2dx_LabelBMFont_setOpacityModifyRGB, Method<&LabelBMFont::setOpacityModifyRGB, LabelBMFont>)
LV_NATIVE(js_cocos2dx_LabelBMFont_setString, Method<&LabelBMFont::setString>)
LV_NATIVE(js_cocos2dx_LabelBMFont_setWidth, Method<&LabelBMFont::setWidth>)

// --- cc.LabelTTF

LV_NATIVE(js_cocos2dx_LabelTTF_create,
          StaticChain<Form<sel_static<LabelTTF*()>(&LabelTTF::create)>,
                      FormDefaults<sel_static<LabelTTF*(const std::string&, const std::string&, float, const Size&,
                                                        TextHAlignment, TextVAlignment)>(&LabelTTF::create),
                                   TTFCreateDefaults>>)
LV_NATIVE(js_cocos2dx_LabelTTF_createWithFontDefinition, Static<&LabelTTF::createWithFontDefinition>)
LV_NATIVE(js_cocos2dx_LabelTTF_disableShadow, Defaults<&LabelTTF::disableShadow, UpdateTextureTrue>)
LV_NATIVE(js_cocos2dx_LabelTTF_disableStroke, Defaults<&LabelTTF::disableStroke, UpdateTextureTrue>)
LV_NATIVE(js_cocos2dx_LabelTTF_enableShadow, Defaults<&LabelTTF::enableShadow, UpdateTextureTrue>)
LV_NATIVE(js_cocos2dx_LabelTTF_enableStroke, Defaults<&LabelTTF::enableStroke, UpdateTextureTrue>)
LV_NATIVE(js_cocos2dx_LabelTTF_getBlendFunc, Method<&LabelTTF::getBlendFunc>)
LV_NATIVE(js_cocos2dx_LabelTTF_getDimensions, Method<&LabelTTF::getDimensions>)
LV_NATIVE(js_cocos2dx_LabelTTF_getFontName, Method<&LabelTTF::getFontName>)
LV_NATIVE(js_cocos2dx_LabelTTF_getFontSize, Method<&LabelTTF::getFontSize>)
LV_NATIVE(js_cocos2dx_LabelTTF_getHorizontalAlignment, Method<&LabelTTF::getHorizontalAlignment>)
LV_NATIVE(js_cocos2dx_LabelTTF_getString, Method<&LabelTTF::getString>)
LV_NATIVE(js_cocos2dx_LabelTTF_getTextDefinition, Method<&LabelTTF::getTextDefinition>)
LV_NATIVE(js_cocos2dx_LabelTTF_getVerticalAlignment, Method<&LabelTTF::getVerticalAlignment>)
LV_NATIVE(js_cocos2dx_LabelTTF_initWithString, Defaults<&LabelTTF::initWithString, TTFInitDefaults>)
LV_NATIVE(js_cocos2dx_LabelTTF_initWithStringAndTextDefinition, Method<&LabelTTF::initWithStringAndTextDefinition>)
LV_NATIVE(js_cocos2dx_LabelTTF_setBlendFunc, Method<&LabelTTF::setBlendFunc>)
LV_NATIVE(js_cocos2dx_LabelTTF_setDimensions, Method<&LabelTTF::setDimensions>)
LV_NATIVE(js_cocos2dx_LabelTTF_setFlippedX, Method<&LabelTTF::setFlippedX>)
LV_NATIVE(js_cocos2dx_LabelTTF_setFlippedY, Method<&LabelTTF::setFlippedY>)
LV_NATIVE(js_cocos2dx_LabelTTF_setFontFillColor, Defaults<&LabelTTF::setFontFillColor, UpdateTextureTrue>)
LV_NATIVE(js_cocos2dx_LabelTTF_setFontName, Method<&LabelTTF::setFontName>)
LV_NATIVE(js_cocos2dx_LabelTTF_setFontSize, Method<&LabelTTF::setFontSize>)
LV_NATIVE(js_cocos2dx_LabelTTF_setHorizontalAlignment, Method<&LabelTTF::setHorizontalAlignment>)
LV_NATIVE(js_cocos2dx_LabelTTF_setString, Method<&LabelTTF::setString>)
LV_NATIVE(js_cocos2dx_LabelTTF_setTextDefinition, Method<&LabelTTF::setTextDefinition>)
LV_NATIVE(js_cocos2dx_LabelTTF_setVerticalAlignment, Method<&LabelTTF::setVerticalAlignment>)

// --- cc.Layer

LV_NATIVE(js_cocos2dx_Layer_create, Static<&Layer::create>)

// --- cc.LayerColor

LV_NATIVE(js_cocos2dx_LayerColor_changeHeight, Method<&LayerColor::changeHeight>)
LV_NATIVE(js_cocos2dx_LayerColor_changeWidth, Method<&LayerColor::changeWidth>)
LV_NATIVE(js_cocos2dx_LayerColor_changeWidthAndHeight, Method<&LayerColor::changeWidthAndHeight>)
LV_NATIVE(js_cocos2dx_LayerColor_create,
          StaticChain<Form<sel_static<LayerColor*()>(&LayerColor::create)>,
                      Form<sel_static<LayerColor*(const Color4B&)>(&LayerColor::create)>,
                      Form<sel_static<LayerColor*(const Color4B&, float, float)>(&LayerColor::create)>>)
LV_NATIVE(js_cocos2dx_LayerColor_getBlendFunc, Method<&LayerColor::getBlendFunc>)
// Script name `init`: the plain initialiser, or one with a colour (and size).
LV_NATIVE(js_cocos2dx_LayerColor_initWithColor,
          Chain<LayerColor, Form<sel<bool()>(&LayerColor::init)>,
                Form<sel<bool(const Color4B&)>(&LayerColor::initWithColor)>,
                Form<sel<bool(const Color4B&, float, float)>(&LayerColor::initWithColor)>>)
LV_NATIVE(js_cocos2dx_LayerColor_setBlendFunc, Method<&LayerColor::setBlendFunc>)

// --- cc.LayerGradient

LV_NATIVE(js_cocos2dx_LayerGradient_create,
          StaticChain<Form<sel_static<LayerGradient*()>(&LayerGradient::create)>,
                      Form<sel_static<LayerGradient*(const Color4B&, const Color4B&)>(&LayerGradient::create)>,
                      Form<sel_static<LayerGradient*(const Color4B&, const Color4B&, const Vec2&)>(
                          &LayerGradient::create)>>)
LV_NATIVE(js_cocos2dx_LayerGradient_getEndColor, Method<&LayerGradient::getEndColor>)
LV_NATIVE(js_cocos2dx_LayerGradient_getEndOpacity, Method<&LayerGradient::getEndOpacity>)
LV_NATIVE(js_cocos2dx_LayerGradient_getStartColor, Method<&LayerGradient::getStartColor>)
LV_NATIVE(js_cocos2dx_LayerGradient_getStartOpacity, Method<&LayerGradient::getStartOpacity>)
LV_NATIVE(js_cocos2dx_LayerGradient_getVector, Method<&LayerGradient::getVector>)
LV_NATIVE(js_cocos2dx_LayerGradient_init, Method<sel<bool()>(&LayerGradient::init)>)
LV_NATIVE(js_cocos2dx_LayerGradient_initWithColor,
          Chain<LayerGradient,
                Form<sel<bool(const Color4B&, const Color4B&)>(&LayerGradient::initWithColor)>,
                Form<sel<bool(const Color4B&, const Color4B&, const Vec2&)>(&LayerGradient::initWithColor)>>)
LV_NATIVE(js_cocos2dx_LayerGradient_isCompressedInterpolation, Method<&LayerGradient::isCompressedInterpolation>)
LV_NATIVE(js_cocos2dx_LayerGradient_setCompressedInterpolation, Method<&LayerGradient::setCompressedInterpolation>)
LV_NATIVE(js_cocos2dx_LayerGradient_setEndColor, Method<&LayerGradient::setEndColor>)
LV_NATIVE(js_cocos2dx_LayerGradient_setEndOpacity, Method<&LayerGradient::setEndOpacity>)
LV_NATIVE(js_cocos2dx_LayerGradient_setStartColor, Method<&LayerGradient::setStartColor>)
LV_NATIVE(js_cocos2dx_LayerGradient_setStartOpacity, Method<&LayerGradient::setStartOpacity>)
LV_NATIVE(js_cocos2dx_LayerGradient_setVector, Method<&LayerGradient::setVector>)

// --- cc.LayerMultiplex

LV_NATIVE(js_cocos2dx_LayerMultiplex_addLayer, Method<&LayerMultiplex::addLayer>)
LV_NATIVE(js_cocos2dx_LayerMultiplex_init, Method<&LayerMultiplex::init>)
LV_NATIVE(js_cocos2dx_LayerMultiplex_initWithArray, Method<&LayerMultiplex::initWithArray>)
LV_NATIVE(js_cocos2dx_LayerMultiplex_switchTo, Method<&LayerMultiplex::switchTo>)
LV_NATIVE(js_cocos2dx_LayerMultiplex_switchToAndReleaseMe, Method<&LayerMultiplex::switchToAndReleaseMe>)

// --- cc.Menu

LV_NATIVE(js_cocos2dx_Menu_alignItemsHorizontally, Method<&Menu::alignItemsHorizontally>)
LV_NATIVE(js_cocos2dx_Menu_alignItemsHorizontallyWithPadding, Method<&Menu::alignItemsHorizontallyWithPadding>)
LV_NATIVE(js_cocos2dx_Menu_alignItemsVertically, Method<&Menu::alignItemsVertically>)
LV_NATIVE(js_cocos2dx_Menu_alignItemsVerticallyWithPadding, Method<&Menu::alignItemsVerticallyWithPadding>)
LV_NATIVE(js_cocos2dx_Menu_init, Method<&Menu::init>)
LV_NATIVE(js_cocos2dx_Menu_initWithArray, Method<&Menu::initWithArray>)
LV_NATIVE(js_cocos2dx_Menu_isEnabled, Method<&Menu::isEnabled>)
LV_NATIVE(js_cocos2dx_Menu_setEnabled, Method<&Menu::setEnabled>)

// --- cc.MenuItem

LV_NATIVE(js_cocos2dx_MenuItem_activate, Method<&MenuItem::activate>)
LV_NATIVE(js_cocos2dx_MenuItem_initWithCallback, Method<&MenuItem::initWithCallback>)
LV_NATIVE(js_cocos2dx_MenuItem_isEnabled, Method<&MenuItem::isEnabled>)
LV_NATIVE(js_cocos2dx_MenuItem_isSelected, Method<&MenuItem::isSelected>)
LV_NATIVE(js_cocos2dx_MenuItem_rect, Method<&MenuItem::rect>)
LV_NATIVE(js_cocos2dx_MenuItem_selected, Method<&MenuItem::selected>)
LV_NATIVE(js_cocos2dx_MenuItem_setEnabled, Method<&MenuItem::setEnabled>)
LV_NATIVE(js_cocos2dx_MenuItem_unselected, Method<&MenuItem::unselected>)

// --- cc.MenuItemAtlasFont

LV_NATIVE(js_cocos2dx_MenuItemAtlasFont_initWithString, Method<&MenuItemAtlasFont::initWithString>)

// --- cc.MenuItemFont: the same script names are the item's own font on an
// item and the class-wide font on cc.MenuItemFont.

LV_NATIVE(js_cocos2dx_MenuItemFont_getFontName, Static<&MenuItemFont::getFontName>)
LV_NATIVE(js_cocos2dx_MenuItemFont_getFontNameObj, Method<&MenuItemFont::getFontNameObj>)
LV_NATIVE(js_cocos2dx_MenuItemFont_getFontSize, Static<&MenuItemFont::getFontSize>)
LV_NATIVE(js_cocos2dx_MenuItemFont_getFontSizeObj, Method<&MenuItemFont::getFontSizeObj>)
LV_NATIVE(js_cocos2dx_MenuItemFont_initWithString, Method<&MenuItemFont::initWithString>)
LV_NATIVE(js_cocos2dx_MenuItemFont_setFontName, Static<&MenuItemFont::setFontName>)
LV_NATIVE(js_cocos2dx_MenuItemFont_setFontNameObj, Method<&MenuItemFont::setFontNameObj>)
LV_NATIVE(js_cocos2dx_MenuItemFont_setFontSize, Static<&MenuItemFont::setFontSize>)
LV_NATIVE(js_cocos2dx_MenuItemFont_setFontSizeObj, Method<&MenuItemFont::setFontSizeObj>)

// --- cc.MenuItemImage

LV_NATIVE(js_cocos2dx_MenuItemImage_init, Method<&MenuItemImage::init>)
LV_NATIVE(js_cocos2dx_MenuItemImage_initWithNormalImage, Method<&MenuItemImage::initWithNormalImage>)
LV_NATIVE(js_cocos2dx_MenuItemImage_setDisabledSpriteFrame, Method<&MenuItemImage::setDisabledSpriteFrame>)
LV_NATIVE(js_cocos2dx_MenuItemImage_setNormalSpriteFrame, Method<&MenuItemImage::setNormalSpriteFrame>)
LV_NATIVE(js_cocos2dx_MenuItemImage_setSelectedSpriteFrame, Method<&MenuItemImage::setSelectedSpriteFrame>)

// --- cc.MenuItemLabel

LV_NATIVE(js_cocos2dx_MenuItemLabel_getDisabledColor, Method<&MenuItemLabel::getDisabledColor>)
LV_NATIVE(js_cocos2dx_MenuItemLabel_getLabel, Method<&MenuItemLabel::getLabel>)
LV_NATIVE(js_cocos2dx_MenuItemLabel_initWithLabel, Method<&MenuItemLabel::initWithLabel>)
LV_NATIVE(js_cocos2dx_MenuItemLabel_setDisabledColor, Method<&MenuItemLabel::setDisabledColor>)
LV_NATIVE(js_cocos2dx_MenuItemLabel_setLabel, Method<&MenuItemLabel::setLabel>)
LV_NATIVE(js_cocos2dx_MenuItemLabel_setString, Method<&MenuItemLabel::setString>)

// --- cc.MenuItemSprite

LV_NATIVE(js_cocos2dx_MenuItemSprite_getDisabledImage, Method<&MenuItemSprite::getDisabledImage>)
LV_NATIVE(js_cocos2dx_MenuItemSprite_getNormalImage, Method<&MenuItemSprite::getNormalImage>)
LV_NATIVE(js_cocos2dx_MenuItemSprite_getSelectedImage, Method<&MenuItemSprite::getSelectedImage>)
LV_NATIVE(js_cocos2dx_MenuItemSprite_initWithNormalSprite, Method<&MenuItemSprite::initWithNormalSprite>)
LV_NATIVE(js_cocos2dx_MenuItemSprite_selected, Method<&MenuItemSprite::selected>)
LV_NATIVE(js_cocos2dx_MenuItemSprite_setDisabledImage, Method<&MenuItemSprite::setDisabledImage>)
LV_NATIVE(js_cocos2dx_MenuItemSprite_setEnabled, Method<&MenuItemSprite::setEnabled>)
LV_NATIVE(js_cocos2dx_MenuItemSprite_setNormalImage, Method<&MenuItemSprite::setNormalImage>)
LV_NATIVE(js_cocos2dx_MenuItemSprite_setSelectedImage, Method<&MenuItemSprite::setSelectedImage>)
LV_NATIVE(js_cocos2dx_MenuItemSprite_unselected, Method<&MenuItemSprite::unselected>)

// --- cc.MenuItemToggle

LV_NATIVE(js_cocos2dx_MenuItemToggle_addSubItem, Method<&MenuItemToggle::addSubItem>)
LV_NATIVE(js_cocos2dx_MenuItemToggle_getSelectedIndex, Method<&MenuItemToggle::getSelectedIndex>)
LV_NATIVE(js_cocos2dx_MenuItemToggle_getSelectedItem, Method<&MenuItemToggle::getSelectedItem>)
LV_NATIVE(js_cocos2dx_MenuItemToggle_initWithItem, Method<&MenuItemToggle::initWithItem>)
LV_NATIVE(js_cocos2dx_MenuItemToggle_setSelectedIndex, Method<&MenuItemToggle::setSelectedIndex>)
LV_NATIVE(js_cocos2dx_MenuItemToggle_setSubItems, Method<&MenuItemToggle::setSubItems>)
