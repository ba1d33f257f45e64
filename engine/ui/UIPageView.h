#pragma once
// A page view: a layout of pages turned by dragging or by call.
// (A shell: its behaviour comes with the scrolling containers.)
#include "ui/UILayout.h"

namespace cocos2d {
namespace ui {

class PageView : public Layout {
public:
    PageView() {}
    static PageView* create();
    static Ref* createInstance();

protected:
    Widget* createCloneInstance() override;
};

} // namespace ui
} // namespace cocos2d
