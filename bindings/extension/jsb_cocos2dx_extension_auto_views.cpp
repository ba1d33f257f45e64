// Generated natives of the extension's scroll view, table view and table
// cell, one toolkit row each (their registration rows are in
// jsb_extension_methods_views.inc).
#include "base/CCEvent.h"
#include "base/CCTouch.h"
#include "extensions/CCTableView.h"
#include "jsb_toolkit.h"

using namespace cocos2d;
using cocos2d::extension::ScrollView;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using jsb::Chain;
using jsb::Defaults;
using jsb::Form;
using jsb::FormDefaults;
using jsb::Method;
using jsb::sel;
using jsb::sel_static;
using jsb::Static;
using jsb::StaticChain;

namespace {
// NoContainer is the value used for an omitted Node* container argument. ScrollView and TableView
// initWithViewSize and the second ScrollView create form all rely on it. The static_cast gives the
// null the exact parameter type Node*, where a bare nullptr would have type std::nullptr_t.
// NotAnimated likewise supplies false for the trailing bool of setContentOffset. So a script call
// with only an offset reaches the two-argument member with false appended.
LV_DEFAULTS(NoContainer, static_cast<Node*>(nullptr))
LV_DEFAULTS(NotAnimated, false)
using SV = ScrollView;
using TV = TableView;
using Cell = TableViewCell;
} // namespace

// The ScrollView rows handle optional arguments in two ways. setContentOffset and initWithViewSize
// take one member pointer plus default values. setZoomScale is instead a Chain of its one-argument
// and two-argument overloads, each selected by signature. create combines both: the empty form is
// tried first, and then the (Size, Node*) form with NoContainer. Calls with zero arguments, with a
// size alone, or with a size and a container therefore all resolve to a real overload. The
// TableView rows that follow reuse NoContainer for initWithViewSize.
LV_NATIVE(js_cocos2dx_extension_ScrollView_init, Method<&SV::init>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_initWithViewSize, Defaults<&SV::initWithViewSize, NoContainer>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_setContentOffset, Defaults<&SV::setContentOffset, NotAnimated>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_setContentOffsetInDuration, Method<&SV::setContentOffsetInDuration>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_getContentOffset, Method<&SV::getContentOffset>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_setZoomScale,
          Chain<SV, Form<sel<void(float)>(&SV::setZoomScale)>, Form<sel<void(float, bool)>(&SV::setZoomScale)>>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_setZoomScaleInDuration, Method<&SV::setZoomScaleInDuration>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_getZoomScale, Method<&SV::getZoomScale>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_setMinScale, Method<&SV::setMinScale>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_setMaxScale, Method<&SV::setMaxScale>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_setViewSize, Method<&SV::setViewSize>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_getViewSize, Method<&SV::getViewSize>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_setContainer, Method<&SV::setContainer>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_getContainer, Method<&SV::getContainer>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_setDirection, Method<&SV::setDirection>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_getDirection, Method<&SV::getDirection>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_setBounceable, Method<&SV::setBounceable>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_setClippingToBounds, Method<&SV::setClippingToBounds>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_setTouchEnabled, Method<&SV::setTouchEnabled>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_isBounceable, Method<&SV::isBounceable>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_isClippingToBounds, Method<&SV::isClippingToBounds>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_isTouchEnabled, Method<&SV::isTouchEnabled>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_isDragging, Method<&SV::isDragging>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_isTouchMoved, Method<&SV::isTouchMoved>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_hasVisibleParents, Method<&SV::hasVisibleParents>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_isNodeVisible, Method<&SV::isNodeVisible>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_maxContainerOffset, Method<&SV::maxContainerOffset>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_minContainerOffset, Method<&SV::minContainerOffset>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_updateInset, Method<&SV::updateInset>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_updateTweenAction, Method<&SV::updateTweenAction>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_pause, Method<&SV::pause>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_resume, Method<&SV::resume>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_onTouchBegan, Method<&SV::onTouchBegan>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_onTouchMoved, Method<&SV::onTouchMoved>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_onTouchEnded, Method<&SV::onTouchEnded>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_onTouchCancelled, Method<&SV::onTouchCancelled>)
LV_NATIVE(js_cocos2dx_extension_ScrollView_create,
          StaticChain<Form<sel_static<SV*()>(&SV::create)>,
                      FormDefaults<sel_static<SV*(Size, Node*)>(&SV::create), NoContainer>>)

LV_NATIVE(js_cocos2dx_extension_TableViewCell_reset, Method<&Cell::reset>)
LV_NATIVE(js_cocos2dx_extension_TableViewCell_getIdx, Method<&Cell::getIdx>)
LV_NATIVE(js_cocos2dx_extension_TableViewCell_setIdx, Method<&Cell::setIdx>)
LV_NATIVE(js_cocos2dx_extension_TableViewCell_create, Static<&Cell::create>)

LV_NATIVE(js_cocos2dx_extension_TableView_initWithViewSize, Defaults<&TV::initWithViewSize, NoContainer>)
LV_NATIVE(js_cocos2dx_extension_TableView_reloadData, Method<&TV::reloadData>)
LV_NATIVE(js_cocos2dx_extension_TableView__updateContentSize, Method<&TV::_updateContentSize>)
LV_NATIVE(js_cocos2dx_extension_TableView_updateCellAtIndex, Method<&TV::updateCellAtIndex>)
LV_NATIVE(js_cocos2dx_extension_TableView_insertCellAtIndex, Method<&TV::insertCellAtIndex>)
LV_NATIVE(js_cocos2dx_extension_TableView_removeCellAtIndex, Method<&TV::removeCellAtIndex>)
LV_NATIVE(js_cocos2dx_extension_TableView_cellAtIndex, Method<&TV::cellAtIndex>)
LV_NATIVE(js_cocos2dx_extension_TableView_dequeueCell, Method<&TV::dequeueCell>)
LV_NATIVE(js_cocos2dx_extension_TableView_setVerticalFillOrder, Method<&TV::setVerticalFillOrder>)
LV_NATIVE(js_cocos2dx_extension_TableView_getVerticalFillOrder, Method<&TV::getVerticalFillOrder>)
LV_NATIVE(js_cocos2dx_extension_TableView_scrollViewDidScroll, Method<&TV::scrollViewDidScroll>)
LV_NATIVE(js_cocos2dx_extension_TableView_scrollViewDidZoom, Method<&TV::scrollViewDidZoom>)
