#pragma once
// A scroll view: a layout showing part of an inner container.
// (A shell: its behaviour comes with the scrolling containers.)
#include "ui/UILayout.h"

namespace cocos2d {
namespace ui {

class ScrollView : public Layout {
public:
    ScrollView() {}
    static ScrollView* create();
    static Ref* createInstance();

protected:
    Widget* createCloneInstance() override;
};

} // namespace ui
} // namespace cocos2d
