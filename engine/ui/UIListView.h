#pragma once
// A list view: a scroll view of items in a line.
// (A shell: its behaviour comes with the scrolling containers.)
#include "ui/UIScrollView.h"

namespace cocos2d {
namespace ui {

class ListView : public ScrollView {
public:
    ListView() {}
    static ListView* create();
    static Ref* createInstance();

protected:
    Widget* createCloneInstance() override;
};

} // namespace ui
} // namespace cocos2d
