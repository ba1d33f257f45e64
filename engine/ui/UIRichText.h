#pragma once
// Rich text: a widget laying out text, image and node elements in lines.
// (Shells: their behaviour comes with the rich text widget.)
#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {

class RichElement : public Ref {
public:
    RichElement() {}
};

class RichElementText : public RichElement {
public:
    RichElementText() {}
};

class RichElementImage : public RichElement {
public:
    RichElementImage() {}
};

class RichElementCustomNode : public RichElement {
public:
    RichElementCustomNode() {}
};

class RichText : public Widget {
public:
    RichText() {}
    static RichText* create();
};

} // namespace ui
} // namespace cocos2d
