// The page view (see UIPageView.h). Relies on the layout for children and
// touches, and on the node's scheduler for the frames of a turn.
#include "ui/UIPageView.h"

#include <algorithm>
#include <cmath>

#include "base/CCRefHold.h"
#include "base/CCVectorSearch.h"

namespace cocos2d {
namespace ui {

namespace {
const char* const kTurnKey = "ui.PageView.turn";
const float kTurnTime = 0.2f;
} // namespace

PageView::PageView() {}
PageView::~PageView() {}

PageView* PageView::create() {
    auto* v = new (std::nothrow) PageView();
    if (v && v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

Ref* PageView::createInstance() { return create(); }

Widget* PageView::createCloneInstance() { return create(); }

bool PageView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

// --- pages

Layout* PageView::getPage(ssize_t index) {
    if (index < 0 || index >= _pages.size()) return nullptr;
    return _pages.at(index);
}

void PageView::addWidgetToPage(Widget* widget, ssize_t pageIdx, bool forceCreate) {
    if (!widget || widget->getParent() || pageIdx < 0) return;
    if (pageIdx < _pages.size()) {
        _pages.at(pageIdx)->addChild(widget);
        return;
    }
    if (!forceCreate) return;
    Layout* page = Layout::create();
    if (!page) return;
    page->addChild(widget);
    addPage(page);
}

void PageView::addPage(Layout* page) {
    if (!page || isPage(page) || page->getParent()) return;
    page->setContentSize(_contentSize);
    _pages.pushBack(page);
    _pageSet.set(page, true);
    Layout::addChild(page);
    // The pages before it keep their places, unless what ran as it entered
    // (an enter handler) moved it.
    ssize_t last = _pages.size() - 1;
    placePages(last >= 0 && _pages.at(last) == page ? last : 0);
}

void PageView::insertPage(Layout* page, int idx) {
    if (!page || isPage(page) || page->getParent()) return;
    if (idx >= int(_pages.size())) {
        addPage(page);
        return;
    }
    page->setContentSize(_contentSize);
    ssize_t at = std::max(0, idx);
    _pages.insert(at, page);
    _pageSet.set(page, true);
    Layout::addChild(page);
    // The pages from it on move one place along.
    placePages(at < _pages.size() && _pages.at(at) == page ? at : 0);
}

void PageView::removePage(Layout* page) {
    if (!page || !isPage(page)) return;
    removeChild(page, true);
}

void PageView::removePageAtIndex(ssize_t index) {
    Layout* page = getPage(index);
    if (page) removePage(page);
}

void PageView::removeChild(Node* child, bool cleanup) {
    auto* page = dynamic_cast<Layout*>(child);
    if (page && isPage(page)) {
        page->retain();  // the list lets go after the tree
        ssize_t at = indexFromEnds(_pages, page);
        if (at >= 0) _pages.erase(at);
        _pageSet.erase(page);
        const ssize_t current = _curPageIdx;
        Layout::removeChild(page, cleanup);
        page->release();
        if (_curPageIdx >= _pages.size()) _curPageIdx = std::max<ssize_t>(0, _pages.size() - 1);
        // The pages after it move one place back; all move when the current
        // page changed.
        placePages(at >= 0 && _curPageIdx == current ? at : 0);
        return;
    }
    Layout::removeChild(child, cleanup);
}

void PageView::removeAllChildrenWithCleanup(bool cleanup) {
    _pages.clear();
    _pageSet.clear();
    Layout::removeAllChildrenWithCleanup(cleanup);
    _curPageIdx = 0;
    _offset = 0;
}

void PageView::removeAllPages() {
    if (_pages.empty()) return;
    RefHold<PageView> self(this);
    // The pages leave the list, then the children in one pass (the other
    // children keep their order), then leave the stage page by page: an
    // exit handler that adds pages or children again finds both consistent.
    Vector<Layout*> pages;
    std::swap(pages, _pages);
    AddressMap<bool> inTree;  // each page: whether it was found among the children
    std::swap(inTree, _pageSet);
    _curPageIdx = 0;
    Vector<Node*> kept;
    kept.reserve(_children.size());
    for (Node* child : _children) {
        if (bool* found = inTree.find(child))
            *found = true;
        else
            kept.pushBack(child);
    }
    std::swap(kept, _children);  // `kept` holds the leaving pages until the end
    for (Layout* page : pages) {
        const bool* found = inTree.find(page);
        if (!found || !*found) continue;
        if (_running) {
            page->onExitTransitionDidStart();
            page->onExit();
        }
        page->cleanup();
        if (page->getParent() == this) page->setParent(nullptr);
    }
    _doLayoutDirty = true;
}

void PageView::onSizeChanged() {
    Layout::onSizeChanged();
    for (Layout* page : _pages) page->setContentSize(_contentSize);
    placePages();
}

void PageView::doLayout() { placePages(); }

void PageView::placePages(ssize_t from) {
    float width = _contentSize.width;
    for (ssize_t i = std::max<ssize_t>(0, from); i < _pages.size(); ++i) {
        Layout* page = _pages.at(i);
        const Vec2& a = page->getAnchorPoint();
        const Size& s = page->getContentSize();
        // Plus what its running actions add: a hop on it goes on.
        page->placeInSlot(Vec2(float(i - _curPageIdx) * width + _offset + a.x * s.width, a.y * s.height));
    }
}

// --- turning

void PageView::scrollToPage(ssize_t idx) {
    if (idx < 0 || idx >= _pages.size()) return;
    startTurn(idx);
}

void PageView::startTurn(ssize_t target) {
    // The offset is kept relative to the new current page.
    _offset += float(target - _curPageIdx) * _contentSize.width;
    _curPageIdx = target;
    _autoSpeed = std::fabs(_offset) / kTurnTime;
    _autoScrolling = true;
    placePages();
    if (!isScheduled(kTurnKey)) {
        schedule(
            [this](float dt) {
                retain();  // a listener may drop the last reference
                stepTurn(dt);
                release();
            },
            kTurnKey);
    }
}

void PageView::stepTurn(float dt) {
    if (!_autoScrolling) {
        unschedule(kTurnKey);
        return;
    }
    float step = _autoSpeed * dt;
    if (std::fabs(_offset) <= step || _autoSpeed <= 0) {
        _offset = 0;
        _autoScrolling = false;
        unschedule(kTurnKey);
        placePages();
        pageTurningEvent();
        return;
    }
    _offset += _offset > 0 ? -step : step;
    placePages();
}

void PageView::pageTurningEvent() {
    _pageEvents.fire(this, int(PageViewEventType::PAGEVIEW_EVENT_TURNING), EventType::TURNING, _ccEventCallback);
}

// --- touches

void PageView::handlePress(const Vec2& location) {
    _dragging = true;
    _autoScrolling = false;
    if (isScheduled(kTurnKey)) unschedule(kTurnKey);
    _lastTouchX = convertToNodeSpace(location).x;
}

void PageView::handleMove(const Vec2& location) {
    if (!_dragging || _pages.empty()) return;
    float x = convertToNodeSpace(location).x;
    float dx = x - _lastTouchX;
    _lastTouchX = x;
    float width = _contentSize.width;
    // No page before the first or after the last.
    float hi = _curPageIdx == 0 ? 0 : width;
    float lo = _curPageIdx == _pages.size() - 1 ? 0 : -width;
    _offset = std::max(lo, std::min(hi, _offset + dx));
    placePages();
}

void PageView::handleRelease(const Vec2& location) {
    if (!_dragging) return;
    handleMove(location);
    _dragging = false;
    if (_pages.empty()) return;
    float threshold = _usingCustomScrollThreshold ? _customScrollThreshold : _contentSize.width / 2;
    ssize_t target = _curPageIdx;
    if (_offset <= -threshold && _curPageIdx < _pages.size() - 1)
        target = _curPageIdx + 1;
    else if (_offset >= threshold && _curPageIdx > 0)
        target = _curPageIdx - 1;
    startTurn(target);
}

void PageView::setCustomScrollThreshold(float threshold) { _customScrollThreshold = threshold; }

void PageView::addEventListenerPageView(Ref* target, SEL_PageViewEvent selector) {
    _pageEvents.setTarget(target, selector);
}

void PageView::addEventListener(const ccPageViewCallback& callback) { _pageEvents.setCallback(callback); }

// --- cloning

void PageView::copySpecialProperties(Widget* model) {
    Layout::copySpecialProperties(model);
    auto* other = dynamic_cast<PageView*>(model);
    if (!other) return;
    _customScrollThreshold = other->_customScrollThreshold;
    _usingCustomScrollThreshold = other->_usingCustomScrollThreshold;
}

void PageView::copyClonedWidgetChildren(Widget* model) {
    auto* other = dynamic_cast<PageView*>(model);
    if (!other) {
        Layout::copyClonedWidgetChildren(model);
        return;
    }
    for (Layout* page : other->_pages) {
        auto* copy = dynamic_cast<Layout*>(page->clone());
        if (copy) addPage(copy);
    }
}

} // namespace ui
} // namespace cocos2d
