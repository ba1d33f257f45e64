#pragma once
// A list view: a scroll view whose children are items in one line (a column
// when it scrolls vertically, a row otherwise), a margin apart, aligned by
// the view's gravity; items are pushed, inserted (clones of a model item or
// widgets of the script's own) and removed by index. Touching an item makes
// it the selected one and reports the selection's start and end. Items are
// told apart in constant time, so adding one costs the same however many
// there are.
#include <functional>

#include "base/CCPointerMap.h"
#include "ui/UIScrollView.h"

namespace cocos2d {
namespace ui {

enum class ListViewEventType { LISTVIEW_ONSELECTEDITEM_START, LISTVIEW_ONSELECTEDITEM_END };
typedef void (Ref::*SEL_ListViewEvent)(Ref*, int);

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    typedef std::function<void(Ref*, EventType)> ccListViewCallback;

    ListView();
    ~ListView() override;
    static ListView* create();
    static Ref* createInstance();
    bool init() override;

    // The model cloned by the default items (retained).
    void setItemModel(Widget* model);
    void pushBackDefaultItem();
    // Indices beyond the end insert at the end, below 0 at the start.
    void insertDefaultItem(ssize_t index);
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    // An index that names no item removes nothing.
    void removeItem(ssize_t index);
    void removeLastItem();
    void removeAllItems();
    // Null for an index that names no item.
    Widget* getItem(ssize_t index) const;
    Vector<Widget*>& getItems() { return _items; }
    // -1 for a widget that is not an item.
    ssize_t getIndex(Widget* item) const;

    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }
    ssize_t getCurSelectedIndex() const { return _curSelectedIndex; }

    // Places the items now / at the next visit.
    void refreshView();
    void requestRefreshView() { _refreshViewDirty = true; }
    void doLayout() override;
    void setDirection(Direction dir) override;

    void addEventListenerListView(Ref* target, SEL_ListViewEvent selector);
    using ScrollView::addEventListener;
    void addEventListener(const ccListViewCallback& callback);

    // A widget added as a child is an item at the end.
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using ScrollView::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, unsigned int parentFlags) override;
    using Node::visit;

protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;
    void onSizeChanged() override;
    // Items are placed anew before every jump and scroll: one added, removed
    // or resized since the last frame counts where the move goes.
    void updateContentLayout() override { refreshView(); }
    // An item that left the container by any way is no longer an item.
    void onContentLeft(Node* child) override;

    void selectedItemEvent(TouchEventType event);
    ssize_t clampedIndex(ssize_t index) const;
    bool isItem(const Widget* w) const { return _itemSet.contains(w); }
    // Takes the item at `index` out of the list and the container.
    void removeItemAt(ssize_t index, bool cleanup);

    Widget* _model{nullptr};
    Vector<Widget*> _items;
    AddressMap<bool> _itemSet;  // the items of _items
    Gravity _gravity{Gravity::CENTER_VERTICAL};
    float _itemsMargin{0};
    ssize_t _curSelectedIndex{-1};
    bool _refreshViewDirty{true};
    EventSlot<EventType> _listEvents;
};

} // namespace ui
} // namespace cocos2d
