// Generated natives of the extension's scroll view, table view and table
// cell, one toolkit row each, and their registration on `cc` (cells, then
// the scroll view, then the table view that derives from it).
#include "jsb_cocos2dx_extension_auto.h"

#include <typeinfo>

#include "base/CCTouch.h"
#include "base/CCEvent.h"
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
LV_DEFAULTS(NoContainer, static_cast<Node*>(nullptr))
LV_DEFAULTS(NotAnimated, false)
using SV = ScrollView;
using TV = TableView;
using Cell = TableViewCell;
} // namespace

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

namespace {

#define LV_FN(name, native, nargs) JS_FN(name, native, nargs, JSPROP_ENUMERATE | JSPROP_PERMANENT)
#define LV_SV(name, nargs) LV_FN(#name, js_cocos2dx_extension_ScrollView_##name, nargs)
#define LV_TV(name, nargs) LV_FN(#name, js_cocos2dx_extension_TableView_##name, nargs)

const JSFunctionSpec kCellMethods[] = {
    LV_FN("reset", js_cocos2dx_extension_TableViewCell_reset, 0),
    LV_FN("getIdx", js_cocos2dx_extension_TableViewCell_getIdx, 0),
    LV_FN("setIdx", js_cocos2dx_extension_TableViewCell_setIdx, 1),
    LV_FN("ctor", jsb_ctor_native<Cell>, 0),
    JS_FS_END};
const JSFunctionSpec kCellStatics[] = {LV_FN("create", js_cocos2dx_extension_TableViewCell_create, 0), JS_FS_END};

const JSFunctionSpec kScrollMethods[] = {
    LV_SV(isClippingToBounds, 0), LV_SV(setContainer, 1), LV_SV(onTouchEnded, 2), LV_SV(setContentOffsetInDuration, 2),
    LV_SV(setZoomScaleInDuration, 2), LV_SV(updateTweenAction, 2), LV_SV(setMaxScale, 1), LV_SV(hasVisibleParents, 0),
    LV_SV(getDirection, 0), LV_SV(getContainer, 0), LV_SV(setMinScale, 1), LV_SV(getZoomScale, 0),
    LV_SV(updateInset, 0), LV_SV(initWithViewSize, 1), LV_SV(pause, 1), LV_SV(setDirection, 1),
    LV_SV(init, 0), LV_SV(setBounceable, 1), LV_SV(getContentOffset, 0), LV_SV(onTouchCancelled, 2),
    LV_SV(setContentOffset, 1), LV_SV(isDragging, 0), LV_SV(isTouchEnabled, 0), LV_SV(isBounceable, 0),
    LV_SV(setTouchEnabled, 1), LV_SV(onTouchMoved, 2), LV_SV(maxContainerOffset, 0), LV_SV(setClippingToBounds, 1),
    LV_SV(setViewSize, 1), LV_SV(getViewSize, 0), LV_SV(onTouchBegan, 2), LV_SV(resume, 1),
    LV_SV(isTouchMoved, 0), LV_SV(isNodeVisible, 1), LV_SV(minContainerOffset, 0), LV_SV(setZoomScale, 1),
    LV_FN("ctor", jsb_ctor_native<SV>, 0),
    JS_FS_END};
const JSFunctionSpec kScrollStatics[] = {LV_FN("create", js_cocos2dx_extension_ScrollView_create, 0), JS_FS_END};

const JSFunctionSpec kTableMethods[] = {
    LV_TV(updateCellAtIndex, 1), LV_TV(setVerticalFillOrder, 1), LV_TV(scrollViewDidZoom, 1),
    LV_TV(_updateContentSize, 0), LV_TV(getVerticalFillOrder, 0), LV_TV(removeCellAtIndex, 1),
    LV_TV(initWithViewSize, 1), LV_TV(scrollViewDidScroll, 1), LV_TV(reloadData, 0),
    LV_TV(insertCellAtIndex, 1), LV_TV(cellAtIndex, 1), LV_TV(dequeueCell, 0),
    LV_FN("ctor", jsb_ctor_native<TV>, 0),
    JS_FS_END};
#undef LV_TV
#undef LV_SV
#undef LV_FN

JSObject* namespaceObject(JSContext* cx, JS::HandleObject global) {
    JS::RootedValue v(cx);
    if (!JS_GetProperty(cx, global, "cc", &v)) return nullptr;
    if (!v.isUndefined()) {
        JS::RootedObject obj(cx);
        if (JS_ValueToObject(cx, v, &obj) && obj) return obj;
        return nullptr;
    }
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return nullptr;
    JS::RootedValue objVal(cx, JS::ObjectValue(*obj));
    if (!JS_SetProperty(cx, global, "cc", objVal)) return nullptr;
    return obj;
}

template <class T, class Parent>
void registerClass(JSContext* cx, JS::HandleObject ns, const char* name, const JSFunctionSpec* methods,
                   const JSFunctionSpec* statics) {
    JSBClassSpec spec;
    spec.scriptName = name;
    spec.typeKey = typeid(T).name();
    spec.parentTypeKey = typeid(Parent).name();
    spec.constructor = jsb_default_constructor<T>;
    spec.methods = methods;
    spec.statics = statics;
    spec.make = jsb_make_native<T>;
    jsb_register_class(cx, ns, spec);
}

} // namespace

void js_cocos2dx_extension_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx, namespaceObject(cx, global));
    if (!ns) {
        if (JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
        return;
    }
    js_cocos2dx_extension_AssetsManagerEx_register(cx, ns);
    registerClass<Cell, Node>(cx, ns, "TableViewCell", kCellMethods, kCellStatics);
    registerClass<SV, Layer>(cx, ns, "ScrollView", kScrollMethods, kScrollStatics);
    js_cocos2dx_extension_Manifest_register(cx, ns);
    js_cocos2dx_extension_EventAssetsManagerEx_register(cx, ns);
    registerClass<TV, SV>(cx, ns, "TableView", kTableMethods, nullptr);
    js_cocos2dx_extension_EventListenerAssetsManagerEx_register(cx, ns);
}

const JSBPrototypeRef js_cocos2dx_extension_ScrollView_proto(typeid(ScrollView));
const JSBPrototypeRef js_cocos2dx_extension_TableView_proto(typeid(TableView));
const JSBPrototypeRef js_cocos2dx_extension_TableViewCell_proto(typeid(TableViewCell));
