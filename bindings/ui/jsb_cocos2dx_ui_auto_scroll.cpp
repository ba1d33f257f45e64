// Generated natives of the scrolling containers ccui.ScrollView,
// ccui.ListView and ccui.PageView, one toolkit row each. Item and page
// indices are the engine's ssize_t (32-bit semantics); insertPage's index is
// an int.
#include "jsb_toolkit.h"

#include "ui/UIListView.h"
#include "ui/UIPageView.h"
#include "ui/UIScrollView.h"

using namespace cocos2d;
using cocos2d::ui::Layout;
using cocos2d::ui::ListView;
using cocos2d::ui::PageView;
using cocos2d::ui::ScrollView;
using cocos2d::ui::Widget;
using jsb::Method;
using jsb::Static;

// --- ccui.ScrollView

LV_NATIVE(js_cocos2dx_ui_ScrollView_scrollToTop, Method<&ScrollView::scrollToTop>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_scrollToPercentHorizontal, Method<&ScrollView::scrollToPercentHorizontal>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_isInertiaScrollEnabled, Method<&ScrollView::isInertiaScrollEnabled>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_scrollToPercentBothDirection,
          Method<&ScrollView::scrollToPercentBothDirection>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_getDirection, Method<&ScrollView::getDirection>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_scrollToBottomLeft, Method<&ScrollView::scrollToBottomLeft>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_getInnerContainer, Method<&ScrollView::getInnerContainer>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_jumpToBottom, Method<&ScrollView::jumpToBottom>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_setDirection, Method<&ScrollView::setDirection>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_scrollToTopLeft, Method<&ScrollView::scrollToTopLeft>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_jumpToTopRight, Method<&ScrollView::jumpToTopRight>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_jumpToBottomLeft, Method<&ScrollView::jumpToBottomLeft>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_setInnerContainerSize, Method<&ScrollView::setInnerContainerSize>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_getInnerContainerSize, Method<&ScrollView::getInnerContainerSize>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_isBounceEnabled, Method<&ScrollView::isBounceEnabled>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_jumpToPercentVertical, Method<&ScrollView::jumpToPercentVertical>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_setInertiaScrollEnabled, Method<&ScrollView::setInertiaScrollEnabled>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_jumpToTopLeft, Method<&ScrollView::jumpToTopLeft>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_jumpToPercentHorizontal, Method<&ScrollView::jumpToPercentHorizontal>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_jumpToBottomRight, Method<&ScrollView::jumpToBottomRight>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_setBounceEnabled, Method<&ScrollView::setBounceEnabled>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_jumpToTop, Method<&ScrollView::jumpToTop>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_scrollToLeft, Method<&ScrollView::scrollToLeft>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_jumpToPercentBothDirection, Method<&ScrollView::jumpToPercentBothDirection>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_scrollToPercentVertical, Method<&ScrollView::scrollToPercentVertical>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_scrollToBottom, Method<&ScrollView::scrollToBottom>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_scrollToBottomRight, Method<&ScrollView::scrollToBottomRight>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_jumpToLeft, Method<&ScrollView::jumpToLeft>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_scrollToRight, Method<&ScrollView::scrollToRight>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_jumpToRight, Method<&ScrollView::jumpToRight>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_scrollToTopRight, Method<&ScrollView::scrollToTopRight>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_create, Static<&ScrollView::create>)
LV_NATIVE(js_cocos2dx_ui_ScrollView_createInstance, Static<&ScrollView::createInstance>)

// --- ccui.ListView

LV_NATIVE(js_cocos2dx_ui_ListView_getIndex, Method<&ListView::getIndex>)
LV_NATIVE(js_cocos2dx_ui_ListView_removeAllItems, Method<&ListView::removeAllItems>)
LV_NATIVE(js_cocos2dx_ui_ListView_setGravity, Method<&ListView::setGravity>)
LV_NATIVE(js_cocos2dx_ui_ListView_pushBackCustomItem, Method<&ListView::pushBackCustomItem>)
LV_NATIVE(js_cocos2dx_ui_ListView_getItems, Method<&ListView::getItems>)
LV_NATIVE(js_cocos2dx_ui_ListView_removeItem, Method<&ListView::removeItem>)
LV_NATIVE(js_cocos2dx_ui_ListView_getCurSelectedIndex, Method<&ListView::getCurSelectedIndex>)
LV_NATIVE(js_cocos2dx_ui_ListView_insertDefaultItem, Method<&ListView::insertDefaultItem>)
LV_NATIVE(js_cocos2dx_ui_ListView_requestRefreshView, Method<&ListView::requestRefreshView>)
LV_NATIVE(js_cocos2dx_ui_ListView_setItemsMargin, Method<&ListView::setItemsMargin>)
LV_NATIVE(js_cocos2dx_ui_ListView_refreshView, Method<&ListView::refreshView>)
LV_NATIVE(js_cocos2dx_ui_ListView_removeLastItem, Method<&ListView::removeLastItem>)
LV_NATIVE(js_cocos2dx_ui_ListView_getItemsMargin, Method<&ListView::getItemsMargin>)
LV_NATIVE(js_cocos2dx_ui_ListView_getItem, Method<&ListView::getItem>)
LV_NATIVE(js_cocos2dx_ui_ListView_setItemModel, Method<&ListView::setItemModel>)
// Through the layout interface, so a subclass's own layout runs.
LV_NATIVE(js_cocos2dx_ui_ListView_doLayout, Method<&ui::LayoutProtocol::doLayout, ListView>)
LV_NATIVE(js_cocos2dx_ui_ListView_pushBackDefaultItem, Method<&ListView::pushBackDefaultItem>)
LV_NATIVE(js_cocos2dx_ui_ListView_insertCustomItem, Method<&ListView::insertCustomItem>)
LV_NATIVE(js_cocos2dx_ui_ListView_create, Static<&ListView::create>)
LV_NATIVE(js_cocos2dx_ui_ListView_createInstance, Static<&ListView::createInstance>)

// --- ccui.PageView

LV_NATIVE(js_cocos2dx_ui_PageView_getCustomScrollThreshold, Method<&PageView::getCustomScrollThreshold>)
LV_NATIVE(js_cocos2dx_ui_PageView_getCurPageIndex, Method<&PageView::getCurPageIndex>)
LV_NATIVE(js_cocos2dx_ui_PageView_addWidgetToPage, Method<&PageView::addWidgetToPage>)
LV_NATIVE(js_cocos2dx_ui_PageView_isUsingCustomScrollThreshold, Method<&PageView::isUsingCustomScrollThreshold>)
LV_NATIVE(js_cocos2dx_ui_PageView_getPage, Method<&PageView::getPage>)
LV_NATIVE(js_cocos2dx_ui_PageView_removePage, Method<&PageView::removePage>)
LV_NATIVE(js_cocos2dx_ui_PageView_setUsingCustomScrollThreshold, Method<&PageView::setUsingCustomScrollThreshold>)
LV_NATIVE(js_cocos2dx_ui_PageView_setCustomScrollThreshold, Method<&PageView::setCustomScrollThreshold>)
LV_NATIVE(js_cocos2dx_ui_PageView_insertPage, Method<&PageView::insertPage>)
LV_NATIVE(js_cocos2dx_ui_PageView_scrollToPage, Method<&PageView::scrollToPage>)
LV_NATIVE(js_cocos2dx_ui_PageView_removePageAtIndex, Method<&PageView::removePageAtIndex>)
LV_NATIVE(js_cocos2dx_ui_PageView_getPages, Method<&PageView::getPages>)
LV_NATIVE(js_cocos2dx_ui_PageView_removeAllPages, Method<&PageView::removeAllPages>)
LV_NATIVE(js_cocos2dx_ui_PageView_addPage, Method<&PageView::addPage>)
LV_NATIVE(js_cocos2dx_ui_PageView_create, Static<&PageView::create>)
LV_NATIVE(js_cocos2dx_ui_PageView_createInstance, Static<&PageView::createInstance>)
