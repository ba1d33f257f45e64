#pragma once
// An edit box widget and its delegate interface.
// (Shells: their behaviour comes with the text input widgets.)
#include <string>

#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() {}
    virtual void editBoxEditingDidBegin(EditBox* editBox) {}
    virtual void editBoxEditingDidEnd(EditBox* editBox) {}
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) {}
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

class EditBox : public Widget {
public:
    EditBox() {}
};

} // namespace ui
} // namespace cocos2d
