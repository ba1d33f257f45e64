#pragma once
// A text field widget and the IME-driven text field it is built on.
// (Shells: their behaviour comes with the text input widgets.)
#include "ui/UIWidget.h"
#include "2d/CCTextFieldTTF.h"

namespace cocos2d {
namespace ui {

class UICCTextField : public TextFieldTTF {
public:
    UICCTextField() {}
};

class TextField : public Widget {
public:
    TextField() {}
    static TextField* create();
    static Ref* createInstance();

protected:
    Widget* createCloneInstance() override;
};

} // namespace ui
} // namespace cocos2d
