/*
 * Lays out menu items as children of a window-sized layer and turns touches on them into selection
 * and activation. On entering the stage the menu registers a one-by-one touch listener. A touch
 * beginning on the topmost visible, enabled item selects it and sets TRACKING_TOUCH; moves shift
 * the selection, the end activates the item still selected, and a cancel only unselects.
 * _selectedItem is retained while held, and the listener is torn down on exit or in the
 * destructor.
 */
#include "2d/CCMenu.h"
#include "base/lv_core_shells.h"
#include <algorithm>
#include <vector>

cocos2d::Menu::~Menu() {
    // The destructor repeats the teardown in case the menu dies without leaving the stage;
    // stopListening does nothing when it already ran.
    stopListening();
    if (_selectedItem) _selectedItem->release();
}


#include "2d/CCMenuItem.h"
#include "base/CCDirector.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCTouch.h"
#include "base/CCEventDispatcher.h"

namespace cocos2d {

namespace {
const float kDefaultPadding = 5.0f;

// A missing or non-positive count means one item: for counts {3, 0}, index 0 gives 3 and indexes 1
// and 2 give 1.
int countAt(const ValueVector& counts, size_t i) {
    if (i >= counts.size()) return 1;
    int n = counts[i].asInt();
    return n > 0 ? n : 1;
}
} // namespace

Menu* Menu::create() { return createWithArray(Vector<MenuItem*>()); }

Menu* Menu::createWithItem(MenuItem* item) {
    Vector<MenuItem*> items;
    if (item) items.pushBack(item);
    return createWithArray(items);
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& arrayOfItems) {
    auto* ret = new (std::nothrow) Menu();
    if (ret && ret->initWithArray(arrayOfItems)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool Menu::init() { return initWithArray(Vector<MenuItem*>()); }

bool Menu::initWithArray(const Vector<MenuItem*>& arrayOfItems) {
    Layer::init();
    _enabled = true;
    _state = State::WAITING;
    setSelectedItem(nullptr);
    // A menu covers the window and stands at its centre; its items are placed
    // around that centre.
    Size s = Director::getInstance()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(s);
    setPosition(Vec2(s.width / 2, s.height / 2));
    int z = 0;
    // A null item, or one that already has a parent, is skipped, but its z order slot is still
    // used. Each item's z order is therefore its index in the array.
    for (MenuItem* item : arrayOfItems) {
        if (item && !item->getParent()) addChild(item, z);
        ++z;
    }
    return true;
}

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

// Positions are set for items anchored at their centre, and heights include scale. Heights 40 and
// 20 with padding 5 give a total of 65. The first item sits at 12.5, spanning 32.5 down to -7.5;
// the second sits at -22.5, spanning -12.5 down to -32.5.
void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2.0f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2.0f;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2.0f, 0));
        x += w + padding;
    }
}

// The first pass groups children into rows by the counts and takes each row's height from its
// tallest item, unscaled. In a row of n items, x is width*(k+1)/(n+1) minus half the width: for
// width 480 and n = 3 that gives -120, 0 and 120. A short last row is still spaced as if it held
// n.
void Menu::alignItemsInColumnsWithArray(const ValueVector& rows) {
    // Rows from the top; each row's items spread evenly across the width.
    const Vector<Node*>& children = getChildren();
    size_t row = 0;
    ssize_t i = 0;
    float rowHeight = 0, y = 0;
    std::vector<std::pair<size_t, float>> rowHeights;
    while (i < children.size()) {
        int n = countAt(rows, row);
        float h = 0;
        for (int k = 0; k < n && i < children.size(); ++k, ++i)
            h = std::max(h, children.at(i)->getContentSize().height);
        rowHeights.emplace_back(size_t(n), h);
        ++row;
    }
    float total = 0;
    for (auto& r : rowHeights) total += r.second + kDefaultPadding;
    total -= kDefaultPadding;
    y = total / 2.0f;
    i = 0;
    Size win = getContentSize();
    for (auto& r : rowHeights) {
        rowHeight = r.second;
        size_t n = r.first;
        float w = win.width / float(n + 1);
        for (size_t k = 0; k < n && i < children.size(); ++k, ++i)
            children.at(i)->setPosition(Vec2(w * float(k + 1) - win.width / 2.0f, y - rowHeight / 2.0f));
        y -= rowHeight + kDefaultPadding;
    }
}

// Same two passes turned sideways: column widths come from the widest item, and columns run from
// the left. Within a column of n items, y = height/2 - height*(k+1)/(n+1), so for height 320 and n
// = 3 the items sit at 80, 0 and -80.
void Menu::alignItemsInRowsWithArray(const ValueVector& columns) {
    // Columns from the left; each column's items spread evenly down the height.
    const Vector<Node*>& children = getChildren();
    size_t column = 0;
    ssize_t i = 0;
    std::vector<std::pair<size_t, float>> widths;
    while (i < children.size()) {
        int n = countAt(columns, column);
        float w = 0;
        for (int k = 0; k < n && i < children.size(); ++k, ++i)
            w = std::max(w, children.at(i)->getContentSize().width);
        widths.emplace_back(size_t(n), w);
        ++column;
    }
    float total = 0;
    for (auto& c : widths) total += c.second + kDefaultPadding;
    total -= kDefaultPadding;
    float x = -total / 2.0f;
    i = 0;
    Size win = getContentSize();
    for (auto& c : widths) {
        size_t n = c.first;
        float h = win.height / float(n + 1);
        for (size_t k = 0; k < n && i < children.size(); ++k, ++i)
            children.at(i)->setPosition(Vec2(x + c.second / 2.0f, win.height / 2.0f - h * float(k + 1)));
        x += c.second + kDefaultPadding;
    }
}

} // namespace cocos2d

namespace cocos2d {

// --- touches

void Menu::onEnter() {
    Layer::onEnter();
    // Entering again while a listener exists adds no second one.
    if (_touchListener) return;
    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener) return;
    // Swallowing keeps a touch the menu claims from reaching listeners below it; a touch refused
    // in onTouchBegan is not claimed.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    listener->retain();
    _touchListener = listener;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void Menu::onExit() {
    // Leaving mid-touch unselects the item, since the end or cancel for that touch would no longer
    // reach this menu.
    if (_state == State::TRACKING_TOUCH) {
        if (_selectedItem) _selectedItem->unselected();
        setSelectedItem(nullptr);
        _state = State::WAITING;
    }
    stopListening();
    Layer::onExit();
}

void Menu::stopListening() {
    if (!_touchListener) return;
    // The handlers name this menu: they must not outlive its stay on the stage.
    auto* listener = _touchListener;
    _touchListener = nullptr;
    listener->onTouchBegan = nullptr;
    listener->onTouchMoved = nullptr;
    listener->onTouchEnded = nullptr;
    listener->onTouchCancelled = nullptr;
    if (EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher())
        dispatcher->removeEventListener(listener);
    listener->release();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // The selection is dropped before removal so the menu never holds an item that is no longer
    // its child. A touch still tracked then ends without activation.
    if (child && child == _selectedItem) setSelectedItem(nullptr);
    Layer::removeChild(child, cleanup);
}

void Menu::setSelectedItem(MenuItem* item) {
    // Retaining the new item before releasing the old keeps an item passed in twice alive.
    if (item) item->retain();
    if (_selectedItem) _selectedItem->release();
    _selectedItem = item;
}

MenuItem* Menu::getItemForTouch(Touch* touch) {
    Vec2 location = touch->getLocation();
    const Vector<Node*>& children = getChildren();
    // Searches from the last child back, so where items overlap the later child wins. The bounds
    // test includes the edges.
    for (ssize_t i = children.size() - 1; i >= 0; --i) {
        auto* item = dynamic_cast<MenuItem*>(children.at(i));
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local;
        if (!item->convertViewPointToNodeSpace(location, &local)) continue;
        const Size& s = item->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (_state != State::WAITING || !_visible || !_enabled) return false;
    for (Node* c = _parent; c; c = c->getParent())
        if (!c->isVisible()) return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    setSelectedItem(item);
    _state = State::TRACKING_TOUCH;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    MenuItem* current = getItemForTouch(touch);
    // Moving off every item leaves the selection empty but keeps tracking, so moving back onto an
    // item selects it again.
    if (current == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    setSelectedItem(current);
    if (current) current->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    // The item's callback may take the menu or the item off the stage.
    retain();
    // The state and selection are reset before the callback runs, so the callback can start a
    // fresh touch or remove the item.
    _state = State::WAITING;
    if (MenuItem* item = _selectedItem) {
        item->retain();
        setSelectedItem(nullptr);
        item->unselected();
        item->activate();
        item->release();
    }
    release();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    if (_selectedItem) _selectedItem->unselected();
    setSelectedItem(nullptr);
    _state = State::WAITING;
}

} // namespace cocos2d
