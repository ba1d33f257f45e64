#pragma once
// A page view: a layout whose pages (layouts the size of the view) stand side
// by side, one shown at a time. A horizontal drag moves the pages; released
// past the threshold (half the view's width, or the custom threshold when it
// is in use) they turn to the neighbour page, otherwise they settle back.
// scrollToPage turns by call. The turn advances frame by frame on the node's
// scheduler and ends with a turning event. Adding a page costs the same
// however many there are: only the pages whose place changed are placed.
#include <functional>

#include "base/CCPointerMap.h"
#include "ui/UIEventSlot.h"
#include "ui/UIDragLayout.h"

namespace cocos2d {
namespace ui {

enum class PageViewEventType { PAGEVIEW_EVENT_TURNING };
typedef void (Ref::*SEL_PageViewEvent)(Ref*, int);

class PageView : public DragLayout {
public:
    enum class EventType { TURNING };
    enum class TouchDirection { LEFT, RIGHT };
    typedef std::function<void(Ref*, EventType)> ccPageViewCallback;

    PageView();
    ~PageView() override;
    static PageView* create();
    static Ref* createInstance();
    bool init() override;

    // Adds the widget to page `pageIdx`; past the last page a new page is
    // made at the end when `forceCreate`, and nothing is done otherwise.
    void addWidgetToPage(Widget* widget, ssize_t pageIdx, bool forceCreate);
    void addPage(Layout* page);
    // Indices beyond the end add at the end, below 0 at the start.
    void insertPage(Layout* page, int idx);
    void removePage(Layout* page);
    // An index that names no page removes nothing.
    void removePageAtIndex(ssize_t index);
    void removeAllPages();
    // Turns to the page (an index that names no page does nothing).
    void scrollToPage(ssize_t idx);
    ssize_t getCurPageIndex() const { return _curPageIdx; }
    Vector<Layout*>& getPages() { return _pages; }
    // Null for an index that names no page.
    Layout* getPage(ssize_t index);

    void setCustomScrollThreshold(float threshold);
    float getCustomScrollThreshold() const { return _customScrollThreshold; }
    void setUsingCustomScrollThreshold(bool flag) { _usingCustomScrollThreshold = flag; }
    bool isUsingCustomScrollThreshold() const { return _usingCustomScrollThreshold; }
    // Whether pages are moving to their places.
    bool isAutoScrolling() const { return _autoScrolling; }

    void addEventListenerPageView(Ref* target, SEL_PageViewEvent selector);
    void addEventListener(const ccPageViewCallback& callback);

    // A page removed as a child leaves the pages too.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    Type getLayoutType() const override { return Type::ABSOLUTE; }
    void setLayoutType(Type) override {}
    void doLayout() override;


protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;
    void onSizeChanged() override;

    // Places the pages from index `from` on for the current page and the
    // drag offset (a page's place depends on its index and those two only).
    void placePages(ssize_t from = 0);
    bool isPage(const Layout* page) const { return _pageSet.contains(page); }
    void startTurn(ssize_t target);
    void stepTurn(float dt);
    void handlePress(const Vec2& location) override;
    void handleMove(const Vec2& location) override;
    void handleRelease(const Vec2& location) override;
    void pageTurningEvent();

    Vector<Layout*> _pages;
    // The pages of _pages, to tell a page in constant time.
    AddressMap<bool> _pageSet;
    ssize_t _curPageIdx{0};
    float _offset{0};  // of the current page from its place, while dragged or turning
    bool _dragging{false};
    float _lastTouchX{0};
    bool _autoScrolling{false};
    float _autoSpeed{0};  // points per second toward the target offset
    float _customScrollThreshold{0};
    bool _usingCustomScrollThreshold{false};
    EventSlot<EventType> _pageEvents;
};

} // namespace ui
} // namespace cocos2d
