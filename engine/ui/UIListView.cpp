// The list view (see UIListView.h). Relies on the scroll view for the inner
// container and for scrolling.
#include "ui/UIListView.h"

#include <algorithm>

#include "base/CCVectorSearch.h"

namespace cocos2d {
namespace ui {

ListView::ListView() {}

// Releases the model that setItemModel retained.
ListView::~ListView() {
    if (_model) _model->release();
}

ListView* ListView::create() {
    auto* v = new (std::nothrow) ListView();
    // Two-phase creation: an object whose init fails is deleted and null is returned.
    if (v && v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

Ref* ListView::createInstance() { return create(); }

Widget* ListView::createCloneInstance() { return create(); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    // A list starts as a vertical column.
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::setItemModel(Widget* model) {
    // Null is ignored, so the model cannot be cleared this way.
    if (!model) return;
    // The new model is retained before the old one is released. Passing the current model again
    // therefore never drops it to zero references in between.
    model->retain();
    if (_model) _model->release();
    _model = model;
}

ssize_t ListView::clampedIndex(ssize_t index) const {
    // Example with 5 items: index 9 becomes 5 (append at the end), and -3 becomes 0.
    return std::max<ssize_t>(0, std::min<ssize_t>(index, _items.size()));
}

void ListView::pushBackDefaultItem() {
    if (!_model) return;
    // Without a model nothing happens. A clone that fails is skipped, and a clone that succeeds
    // goes through the same checks as a custom item.
    Widget* item = _model->clone();
    if (item) pushBackCustomItem(item);
}

void ListView::insertDefaultItem(ssize_t index) {
    if (!_model) return;
    Widget* item = _model->clone();
    if (item) insertCustomItem(item, index);
}

void ListView::pushBackCustomItem(Widget* item) {
    // A widget that already has any parent is refused, so one widget cannot be an item of two
    // lists.
    if (!item || item->getParent()) return;
    addChild(item);
}

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    if (!item || item->getParent() || isItem(item)) return;
    // The item is listed at its slot first. Calling ScrollView::addChild directly, rather than
    // this class's addChild, keeps it from being appended a second time at the end.
    _items.insert(clampedIndex(index), item);
    _itemSet.set(item, true);
    ScrollView::addChild(item, item->getLocalZOrder(), item->getTag());
    requestRefreshView();
}

void ListView::addChild(Node* child, int localZOrder) {
    // Forwards the child's own tag. A null child gets 0 here, but the next overload refuses it.
    addChild(child, localZOrder, child ? child->getTag() : 0);
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child->getParent()) return;
    ScrollView::addChild(child, localZOrder, tag);
    // Only widgets become items. Other nodes become children but are neither listed nor placed.
    if (auto* w = dynamic_cast<Widget*>(child)) {
        // The set lookup takes constant time and keeps _items free of duplicates.
        if (!isItem(w)) {
            _items.pushBack(w);
            _itemSet.set(w, true);
        }
    }
    requestRefreshView();
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child || child->getParent()) return;
    ScrollView::addChild(child, localZOrder, name);
    if (auto* w = dynamic_cast<Widget*>(child)) {
        if (!isItem(w)) {
            _items.pushBack(w);
            _itemSet.set(w, true);
        }
    }
    requestRefreshView();
}

void ListView::removeChild(Node* child, bool cleanup) {
    auto* w = dynamic_cast<Widget*>(child);
    // Items go through removeItemAt so that the list, the set and the selection stay consistent.
    // All other children go straight to the scroll view.
    if (w && isItem(w)) {
        ssize_t i = getIndex(w);
        if (i >= 0) {
            removeItemAt(i, cleanup);
            return;
        }
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeItemAt(ssize_t index, bool cleanup) {
    // The index must be in range. removeItem checks it, and removeChild gets it from getIndex.
    Widget* w = _items.at(index);
    // The list lets go after the container, so the item outlives its
    // removal from both.
    w->retain();
    _items.erase(index);
    _itemSet.erase(w);
    // Example: with 3 items and item 2 selected, removing one leaves 2 items and the selection
    // moves to 1. Removing the only item sets it to -1.
    if (_curSelectedIndex >= ssize_t(_items.size())) _curSelectedIndex = ssize_t(_items.size()) - 1;
    ScrollView::removeChild(w, cleanup);
    w->release();
    requestRefreshView();
}

// A non-null child means one node left. Null means everything left at once.
void ListView::onContentLeft(Node* child) {
    if (child) {
        auto* w = dynamic_cast<Widget*>(child);
        if (!w || !isItem(w)) return;
        ssize_t at = getIndex(w);
        if (at < 0) return;
        _items.erase(at);
        _itemSet.erase(w);
    } else {
        // Everything left; exit handlers may have added items back.
        Vector<Widget*> kept;
        for (Widget* w : _items) {
            // An item counts as kept only if its parent is still the inner container. Every other
            // item is dropped from the set as well as from the list.
            if (w->getParent() == _innerContainer)
                kept.pushBack(w);
            else
                _itemSet.erase(w);
        }
        _items = std::move(kept);
    }
    if (_curSelectedIndex >= ssize_t(_items.size())) _curSelectedIndex = ssize_t(_items.size()) - 1;
    requestRefreshView();
}

void ListView::removeItem(ssize_t index) {
    if (index >= 0 && index < ssize_t(_items.size())) removeItemAt(index, true);
}

// On an empty list this asks for index -1, which removeItem ignores.
void ListView::removeLastItem() { removeItem(ssize_t(_items.size()) - 1); }

// Uses the bulk child removal rather than removeItemAt one item at a time. onContentLeft is what
// empties _items and _itemSet.
void ListView::removeAllItems() { removeAllChildrenWithCleanup(true); }

Widget* ListView::getItem(ssize_t index) const {
    if (index < 0 || index >= ssize_t(_items.size())) return nullptr;
    return _items.at(index);
}

ssize_t ListView::getIndex(Widget* item) const {
    // The set check comes first, so a widget that is not an item costs no search through _items.
    if (!item || !isItem(item)) return -1;
    return indexFromEnds(_items, item);
}

void ListView::setGravity(Gravity gravity) {
    _gravity = gravity;
    requestRefreshView();
}

void ListView::setItemsMargin(float margin) {
    _itemsMargin = margin;
    requestRefreshView();
}

void ListView::setDirection(Direction dir) {
    // A list is one line: it scrolls one way.
    if (dir == Direction::BOTH || dir == Direction::NONE) dir = Direction::VERTICAL;
    ScrollView::setDirection(dir);
    requestRefreshView();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    requestRefreshView();
}

void ListView::doLayout() { refreshView(); }

void ListView::visit(Renderer* renderer, const Mat4& parentTransform, unsigned int parentFlags) {
    // The layout runs lazily: any number of changes in one frame cost one refreshView.
    if (_refreshViewDirty) refreshView();
    ScrollView::visit(renderer, parentTransform, parentFlags);
}

void ListView::refreshView() {
    // The flag is cleared first, so it is false even when there is no container yet.
    _refreshViewDirty = false;
    if (!_innerContainer) return;
    bool vertical = _direction != Direction::HORIZONTAL;
    // The line's length, then the container's size, then each item's place.
    float length = 0;
    for (ssize_t i = 0; i < ssize_t(_items.size()); ++i) {
        const Size& s = _items.at(i)->getContentSize();
        // Sizes include scale, and a margin sits between each pair of items. Example: three items
        // 40 high at scaleY 1 with margin 10 give 40*3 + 10*2 = 140.
        length += (vertical ? s.height * _items.at(i)->getScaleY() : s.width * _items.at(i)->getScaleX());
        if (i > 0) length += _itemsMargin;
    }
    Size inner = vertical ? Size(_contentSize.width, length) : Size(length, _contentSize.height);
    setInnerContainerSize(inner);
    // Reads back the container's actual size rather than assuming the requested `inner`.
    const Size& box = _innerContainer->getContentSize();
    // A column fills from the top edge downward; a row fills from the left edge rightward.
    float cursor = vertical ? box.height : 0;
    for (Widget* item : _items) {
        Size s(item->getContentSize().width * item->getScaleX(), item->getContentSize().height * item->getScaleY());
        const Vec2& a = item->getAnchorPoint();
        float x, y;
        if (vertical) {
            float top = cursor;
            cursor -= s.height + _itemsMargin;
            // Puts the item's top edge at the cursor whatever its anchor. Example: height 40,
            // anchor y 0.5, top 140 gives y = 120.
            y = top - s.height * (1 - a.y);
            // In a column only RIGHT and CENTER_HORIZONTAL take effect. Any other gravity,
            // including the default CENTER_VERTICAL, puts the left edge at x = 0.
            if (_gravity == Gravity::RIGHT)
                x = box.width - s.width * (1 - a.x);
            else if (_gravity == Gravity::CENTER_HORIZONTAL)
                x = box.width / 2 - s.width * (0.5f - a.x);
            else
                x = s.width * a.x;
        } else {
            float left = cursor;
            cursor += s.width + _itemsMargin;
            // Puts the item's left edge at the cursor. In a row, TOP and BOTTOM pin an edge, and
            // every other gravity centres the item vertically.
            x = left + s.width * a.x;
            if (_gravity == Gravity::TOP)
                y = box.height - s.height * (1 - a.y);
            else if (_gravity == Gravity::BOTTOM)
                y = s.height * a.y;
            else
                y = box.height / 2 - s.height * (0.5f - a.y);
        }
        // Plus what its running actions add: a hop on it goes on.
        item->placeInSlot(Vec2(x, y));
    }
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    ScrollView::interceptTouchEvent(event, sender, touch);
    // MOVED touches only scroll. Every other event type can change the selection.
    if (event == TouchEventType::MOVED || !_innerContainer) return;
    // The item the touched widget belongs to.
    Node* n = sender;
    while (n && n->getParent() != _innerContainer) n = n->getParent();
    // The loop climbed from the touched widget to the direct child of the inner container. A touch
    // on a non-item child therefore leaves the selection unchanged.
    auto* item = dynamic_cast<Widget*>(n);
    ssize_t index = item ? getIndex(item) : -1;
    if (index < 0) return;
    _curSelectedIndex = index;
    selectedItemEvent(event);
}

void ListView::selectedItemEvent(TouchEventType event) {
    // BEGAN reports the start of a selection; any other event reports its end.
    if (event == TouchEventType::BEGAN)
        _listEvents.fire(this, int(ListViewEventType::LISTVIEW_ONSELECTEDITEM_START), EventType::ON_SELECTED_ITEM_START,
                         _ccEventCallback);
    else
        _listEvents.fire(this, int(ListViewEventType::LISTVIEW_ONSELECTEDITEM_END), EventType::ON_SELECTED_ITEM_END,
                         _ccEventCallback);
}

void ListView::addEventListenerListView(Ref* target, SEL_ListViewEvent selector) {
    _listEvents.setTarget(target, selector);
}

void ListView::addEventListener(const ccListViewCallback& callback) { _listEvents.setCallback(callback); }

void ListView::copySpecialProperties(Widget* model) {
    ScrollView::copySpecialProperties(model);
    auto* other = dynamic_cast<ListView*>(model);
    if (!other) return;
    // The item model is shared and retained, not cloned.
    setItemModel(other->_model);
    setItemsMargin(other->_itemsMargin);
    setGravity(other->_gravity);
}

void ListView::copyClonedWidgetChildren(Widget* model) {
    auto* other = dynamic_cast<ListView*>(model);
    if (!other) {
        ScrollView::copyClonedWidgetChildren(model);
        return;
    }
    // Each item of the model list is cloned and appended, in order. A model that is not a ListView
    // falls back to the scroll view's copy.
    for (Widget* item : other->_items) {
        Widget* copy = item->clone();
        if (copy) pushBackCustomItem(copy);
    }
}

} // namespace ui
} // namespace cocos2d
