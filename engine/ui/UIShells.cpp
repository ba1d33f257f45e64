// The factories of the containers, text input widgets, rich text and the
// nine-slice sprite while they are shells.
#include "ui/CocosGUI.h"

namespace cocos2d {
namespace ui {

namespace {
template <class T>
T* make() {
    T* t = new (std::nothrow) T();
    if (t && t->init()) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}
} // namespace

ScrollView* ScrollView::create() { return make<ScrollView>(); }
Ref* ScrollView::createInstance() { return create(); }
Widget* ScrollView::createCloneInstance() { return create(); }
ListView* ListView::create() { return make<ListView>(); }
Ref* ListView::createInstance() { return create(); }
Widget* ListView::createCloneInstance() { return create(); }
PageView* PageView::create() { return make<PageView>(); }
Ref* PageView::createInstance() { return create(); }
Widget* PageView::createCloneInstance() { return create(); }
TextField* TextField::create() { return make<TextField>(); }
Ref* TextField::createInstance() { return create(); }
Widget* TextField::createCloneInstance() { return create(); }
RichText* RichText::create() { return make<RichText>(); }
Scale9Sprite* Scale9Sprite::create() { return make<Scale9Sprite>(); }

} // namespace ui
} // namespace cocos2d
