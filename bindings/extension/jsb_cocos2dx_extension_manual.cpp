// The scroll and table view delegates and data source, their natives and
// the extension module's hand-written registration. The stand-ins always
// root their script object: a paired object loses its pair's root when its
// native dies, and the stand-in may outlive that.
// Depends on the script host (host/), the engine and the core module
// (bindings/core/: its registration helpers); registered after core and after
// js_cocos2dx_extension_registerAll.
#include "jsb_cocos2dx_extension_manual.h"
#include "jsb_cocos2dx_extension_assets.h"

#include "jsb_cocos2dx_extension_controls.h"

#include "ScriptingCore.h"
#include "base/CCConsole.h"
#include "bindings/core/cocos2d_specifics_core.h"
#include "deprecated/CCDictionary.h"
#include "js_proxy.h"
#include "js_roots.h"
#include "jsb_cocos2dx_extension_auto.h"
#include "jsb_enum_names.h"
#include "jsb_toolkit.h"
#include "js_watchdog.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {
constexpr unsigned kAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;

JSObject* scriptObjectOf(Ref* native) {
    JSProxyRecord* rec = native ? find_proxy_by_native(jsb::native_key(native)) : nullptr;
    return rec ? rec->jsObject.get() : nullptr;
}
} // namespace

// ---------------------------------------------------------------------------
// The stand-ins

void JSB_DelegateObject::setDelegateObject(JSContext* cx, JSObject* obj, const char* rootName) {
    _jsDelegate = obj;
    _generation = js_roots_generation();
    _needUnroot = js_add_object_root(cx, &_jsDelegate, rootName);
}

JSB_DelegateObject::~JSB_DelegateObject() {
    if (_generation != js_roots_generation() || !ScriptingCore::hasInstance()) {
        // The object belongs to a VM that is gone: no barrier may reach it.
        js_heap_forget(_jsDelegate);
        return;
    }
    if (_needUnroot) js_remove_object_root(ScriptingCore::getInstance()->context, &_jsDelegate);
}

void JSB_DelegateObject::notify(const char* name, std::initializer_list<Ref*> natives) {
    if (_generation != js_roots_generation() || !_jsDelegate) return;
    JSContext* cx = ScriptingCore::getInstance()->context;
    JSAutoRealm realm(cx, jsb::host_global());
    JS::RootedValueVector argv(cx);
    for (Ref* n : natives) {
        JSObject* obj = scriptObjectOf(n);
        if (!obj || !argv.append(JS::ObjectValue(*obj))) return;
    }
    JS::RootedValue owner(cx, JS::ObjectValue(*_jsDelegate));
    ScriptingCore::getInstance()->callFunctionByName(owner, name, JS::HandleValueArray(argv));
}

// script object cc.ScrollView#setDelegate scrollViewDidScroll: (view: cc.ScrollView) → undefined (after every change of the content offset: a drag, setContentOffset, each frame of an animated scroll)
// script object cc.ScrollView#setDelegate scrollViewDidZoom: (view: cc.ScrollView) → undefined (after every change of the zoom scale)
// script object cc.TableView#setDelegate scrollViewDidScroll: (view: cc.ScrollView) → undefined (the table scrolled: after every change of its content offset)
// script object cc.TableView#setDelegate scrollViewDidZoom: (view: cc.ScrollView) → undefined (the table zoomed)
// script object cc.TableView#setDelegate tableCellTouched: (table: cc.TableView, cell: cc.TableViewCell) → undefined (a touch began and ended on the cell without dragging the table)
// script object cc.TableView#setDelegate tableCellHighlight: (table: cc.TableView, cell: cc.TableViewCell) → undefined (a touch began on the cell)
// script object cc.TableView#setDelegate tableCellUnhighlight: (table: cc.TableView, cell: cc.TableViewCell) → undefined (that touch ended, or moved into a drag)
// script object cc.TableView#setDelegate tableCellWillRecycle: (table: cc.TableView, cell: cc.TableViewCell) → undefined (the cell leaves the view, free for table.dequeueCell())
void JSB_ScrollViewDelegate::scrollViewDidScroll(ScrollView* view) { notify("scrollViewDidScroll", {view}); }
void JSB_ScrollViewDelegate::scrollViewDidZoom(ScrollView* view) { notify("scrollViewDidZoom", {view}); }
void JSB_TableViewDelegate::scrollViewDidScroll(ScrollView* view) { notify("scrollViewDidScroll", {view}); }
void JSB_TableViewDelegate::scrollViewDidZoom(ScrollView* view) { notify("scrollViewDidZoom", {view}); }
void JSB_TableViewDelegate::tableCellTouched(TableView* t, TableViewCell* c) { notify("tableCellTouched", {t, c}); }
void JSB_TableViewDelegate::tableCellHighlight(TableView* t, TableViewCell* c) { notify("tableCellHighlight", {t, c}); }
void JSB_TableViewDelegate::tableCellUnhighlight(TableView* t, TableViewCell* c) {
    notify("tableCellUnhighlight", {t, c});
}
void JSB_TableViewDelegate::tableCellWillRecycle(TableView* t, TableViewCell* c) {
    notify("tableCellWillRecycle", {t, c});
}

namespace {
// Calls name on the delegate with (table[, idx]); false when the table has no
// script object or the delegate no such function (*absent then true), and
// (withIndex) when the call failed. A failure is reported, never left pending.
bool callDataSource(JSObject* delegate, unsigned generation, TableView* table, const ssize_t* idx, const char* name,
                    JS::MutableHandleValue result, bool* called, bool* absent) {
    *called = false;
    *absent = false;
    if (generation != js_roots_generation() || !delegate) return false;
    JSObject* tableObj = scriptObjectOf(table);
    if (!tableObj) return false;
    JSContext* cx = ScriptingCore::getInstance()->context;
    JS::RootedObject del(cx, delegate);
    JSAutoRealm realm(cx, del);
    JS::RootedValue fval(cx);
    if (!JS_GetProperty(cx, del, name, &fval)) {
        jsb::callback_report(cx);
        return false;
    }
    if (fval.isUndefined()) {
        *absent = true;
        return false;
    }
    JS::RootedValueArray<2> argv(cx);
    argv[0].setObject(*tableObj);
    if (idx) argv[1].set(ssize_t_to_jsval(cx, *idx));
    *called = true;
    bool ok = jsb::call_script(cx, del, fval, JS::HandleValueArray::subarray(argv, 0, idx ? 2 : 1), result);
    if (!ok) jsb::callback_report(cx);
    return ok;
}
} // namespace

// What the table asks its data source (the object given to setDataSource,
// cc.TableView.create or _init); a data source without one it must have is
// told of in one line (tellMissing).
// script object cc.TableView#setDataSource numberOfCellsInTableView: (table: cc.TableView) → integer (required: the number of cells; without it the table has none)
// script object cc.TableView#setDataSource tableCellAtIndex: (table: cc.TableView, idx: integer) → cc.TableViewCell (required: the cell for row idx, asked only for the rows in view; take one from table.dequeueCell() when it gives one, else make a new cc.TableViewCell)
// script object cc.TableView#setDataSource tableCellSizeForIndex: (table: cc.TableView, idx: integer) → size {width, height} (the size of row idx; this or cellSizeForTable is required: without both every cell is 0 x 0 and none shows)
// script object cc.TableView#setDataSource cellSizeForTable: (table: cc.TableView) → size {width, height} (the size of every row, asked when tableCellSizeForIndex is not there or throws)
bool JSB_TableViewDataSource::callScriptWithIndex(TableView* table, ssize_t idx, const char* name,
                                                  JS::MutableHandleValue result) {
    bool called = false;
    return callDataSource(_jsDelegate, _generation, table, &idx, name, result, &called, &_absent);
}

bool JSB_TableViewDataSource::callScript(TableView* table, const char* name, JS::MutableHandleValue result) {
    bool called = false;
    callDataSource(_jsDelegate, _generation, table, nullptr, name, result, &called, &_absent);
    return called;
}

void JSB_TableViewDataSource::tellMissing(Needed what) {
    if (_toldMissing & what) return;
    _toldMissing |= what;
    const char* lacks = what == kCount  ? "no numberOfCellsInTableView(table): the table has no cells"
                        : what == kCell ? "no tableCellAtIndex(table, idx): the table shows no cells"
                                        : "neither tableCellSizeForIndex(table, idx) nor cellSizeForTable(table): "
                                          "every cell is 0 x 0, and the table shows none";
    cocos2d::log("cc.TableView: the data source has %s (a data source has numberOfCellsInTableView, "
                 "tableCellAtIndex, and tableCellSizeForIndex or cellSizeForTable)",
                 lacks);
}

Size JSB_TableViewDataSource::tableCellSizeForIndex(TableView* table, ssize_t idx) {
    if (_generation != js_roots_generation()) return Size::ZERO;
    JSContext* cx = ScriptingCore::getInstance()->context;
    JS::RootedValue r(cx);
    bool ok = callScriptWithIndex(table, idx, "tableCellSizeForIndex", &r);
    const bool noSizeForIndex = _absent;
    if (!ok) ok = callScript(table, "cellSizeForTable", &r);
    if (!ok && noSizeForIndex && _absent) tellMissing(kSize);
    if (!ok) return Size::ZERO;
    JSAutoRealm realm(cx, jsb::host_global());
    Size s;
    if (jsval_to_Size(cx, r, &s)) return s;
    if (JS_IsExceptionPending(cx)) jsb::callback_report(cx);
    return Size::ZERO;
}

TableViewCell* JSB_TableViewDataSource::tableCellAtIndex(TableView* table, ssize_t idx) {
    if (_generation != js_roots_generation()) return nullptr;
    JSContext* cx = ScriptingCore::getInstance()->context;
    JS::RootedValue r(cx);
    if (!callScriptWithIndex(table, idx, "tableCellAtIndex", &r)) {
        if (_absent) tellMissing(kCell);
        return nullptr;
    }
    TableViewCell* cell = nullptr;
    if (r.isObject() && jsb::native_of<TableViewCell>(&r.toObject(), &cell) == jsb::Native::Ok && cell) return cell;
    JSAutoRealm realm(cx, jsb::host_global());
    static constexpr jsb::Site site{"JSB_TableViewDataSource::tableCellAtIndex", __FILE__, __LINE__};
    jsb::invalid_argument(cx, site);
    jsb::callback_report(cx);
    return nullptr;
}

ssize_t JSB_TableViewDataSource::numberOfCellsInTableView(TableView* table) {
    if (_generation != js_roots_generation()) return 0;
    JSContext* cx = ScriptingCore::getInstance()->context;
    JS::RootedValue r(cx);
    if (!callScript(table, "numberOfCellsInTableView", &r)) {
        if (_absent) tellMissing(kCount);
        return 0;
    }
    JSAutoRealm realm(cx, jsb::host_global());
    ssize_t n = 0;
    if (jsval_to_ssize_t(cx, r, &n)) return n;
    if (JS_IsExceptionPending(cx)) jsb::callback_report(cx);
    return 0;
}

// ---------------------------------------------------------------------------
// Natives

namespace {

// The table's user-object dictionary: *dict null when it has none; false
// when its user object is something else (never taken as a dictionary).
bool tableDictionary(TableView* table, __Dictionary** dict) {
    Ref* uo = table->getUserObject();
    *dict = dynamic_cast<__Dictionary*>(uo);
    return !uo || *dict;
}

__Dictionary* ensureDictionary(TableView* table) {
    __Dictionary* dict = nullptr;
    tableDictionary(table, &dict);
    if (!dict) {
        dict = __Dictionary::create();
        table->setUserObject(dict);
    }
    return dict;
}

} // namespace

// script cc.ScrollView#setDelegate: (delegate: object (the methods it may have are listed below)) → undefined
bool js_cocos2dx_CCScrollView_setDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    LV_SITE(js_cocos2dx_CCScrollView_setDelegate);
    jsb::Call c(cx, argc, vp, site);
    ScrollView* view = nullptr;
    if (c.self<ScrollView>(&view) != jsb::Native::Ok || !view) return jsb::invalid_argument(cx, site);
    if (argc != 1) return jsb::wrong_count_plain(cx, argc, 1);
    if (!c.args[0].isObject()) return jsb::arguments_refused(cx, site);
    auto* d = new JSB_ScrollViewDelegate();
    d->setDelegateObject(cx, &c.args[0].toObject(), "TableViewDelegate");
    view->setUserObject(d);
    view->setDelegate(d);
    d->release();
    c.args.rval().setUndefined();
    return true;
}

// script cc.TableView#setDelegate: (delegate: object (the methods it may have are listed below)) → undefined
bool js_cocos2dx_CCTableView_setDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    LV_SITE(js_cocos2dx_CCTableView_setDelegate);
    jsb::Call c(cx, argc, vp, site);
    TableView* table = nullptr;
    if (c.self<TableView>(&table) != jsb::Native::Ok || !table) return jsb::invalid_argument(cx, site);
    if (argc != 1) return jsb::wrong_count_plain(cx, argc, 1);
    __Dictionary* dict = nullptr;
    if (!c.args[0].isObject() || !tableDictionary(table, &dict)) return jsb::arguments_refused(cx, site);
    auto* d = new JSB_TableViewDelegate();
    d->setDelegateObject(cx, &c.args[0].toObject(), "TableViewDelegate");
    ensureDictionary(table)->setObject(d, "TableViewDelegate");
    table->setDelegate(d);
    d->release();
    c.args.rval().setUndefined();
    return true;
}

// script cc.TableView#setDataSource: (dataSource: object (the methods it has are listed below)) → undefined (the table is not laid out again: call reloadData)
bool js_cocos2dx_CCTableView_setDataSource(JSContext* cx, unsigned argc, JS::Value* vp) {
    LV_SITE(js_cocos2dx_CCTableView_setDataSource);
    jsb::Call c(cx, argc, vp, site);
    TableView* table = nullptr;
    if (c.self<TableView>(&table) != jsb::Native::Ok || !table) return jsb::invalid_argument(cx, site);
    if (argc != 1) return jsb::wrong_count_plain(cx);
    __Dictionary* dict = nullptr;
    if (!c.args[0].isObject() || !tableDictionary(table, &dict)) return jsb::arguments_refused(cx, site);
    auto* d = new JSB_TableViewDataSource();
    d->setDelegateObject(cx, &c.args[0].toObject(), "TableViewDataSource");
    ensureDictionary(table)->setObject(d, "TableViewDataSource");
    table->setDataSource(d);
    d->release();
    c.args.rval().setUndefined();
    return true;
}

namespace {
// The shared part of create and _init: every argument checked before
// anything is made, then the data source stored in the table's dictionary
// before the table is laid out (so it is owned whatever the layout does).
bool initTable(jsb::Call& c, TableView* table, bool* sizeOk) {
    JSContext* cx = c.cx;
    unsigned argc = c.args.length();
    if (argc != 2 && argc != 3) return jsb::wrong_count_plain(cx);
    __Dictionary* dict = nullptr;
    if (!c.args[0].isObject() || (table && !tableDictionary(table, &dict))) return jsb::arguments_refused(cx, c.site);
    Node* container = nullptr;
    if (argc == 3 && c.native<Node>(c.args[2], &container) != jsb::Native::Ok)
        return jsb::invalid_argument(cx, c.site);
    Size size;
    *sizeOk = jsval_to_Size(cx, c.args[1], &size);
    if (JS_IsExceptionPending(cx)) return false;
    if (argc == 3 && !*sizeOk) return jsb::arguments_refused(cx, c.site);
    if (!*sizeOk) size = Size::ZERO;
    c.keep(table);
    auto* ds = new JSB_TableViewDataSource();
    ds->setDelegateObject(cx, &c.args[0].toObject(), "TableViewDataSource");
    ensureDictionary(table)->setObject(ds, "TableViewDataSource");
    table->setDataSource(ds);
    ds->release();
    if (!proxy_for_native<TableView>(cx, table)) return !JS_IsExceptionPending(cx) || false;
    table->initWithViewSize(size, container);
    table->reloadData();
    return true;
}
} // namespace

// script cc.TableView.create: (dataSource: object (as setDataSource takes), size: size {width, height}[, container: cc.Node]) → cc.TableView or null
bool js_cocos2dx_CCTableView_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    LV_SITE(js_cocos2dx_CCTableView_create);
    jsb::Call c(cx, argc, vp, site);
    if (argc != 2 && argc != 3) return jsb::wrong_count_plain(cx);
    auto* table = new (std::nothrow) TableView();
    if (!table) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    table->autorelease();
    bool sizeOk = false;
    if (!initTable(c, table, &sizeOk)) return false;
    JSObject* obj = scriptObjectOf(table);
    c.args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    // The layout asked the data source: a stop made there ends the caller.
    return jsb::after_native(cx, true);
}

// script cc.TableView#_init: (dataSource: object (as setDataSource takes), size: size {width, height}[, container: cc.Node]) → undefined
bool js_cocos2dx_CCTableView_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    LV_SITE(js_cocos2dx_CCTableView_init);
    jsb::Call c(cx, argc, vp, site);
    TableView* table = nullptr;
    if (!c.receiver(&table)) return false;
    bool sizeOk = false;
    if (!initTable(c, table, &sizeOk)) return false;
    c.args.rval().setUndefined();
    return jsb::after_native(cx, true);
}

namespace {
// The scroll and table views' numbers by name, on `cc` as the engine's
// script API has always named them. The extension's directions count from
// -1, unlike ccui's scroll views (ccui.ScrollView.DIR_NONE is 0).
const jsb::EnumName kEnumNames[] = {
    // setDirection of a cc.ScrollView or cc.TableView
    LV_ENUM_NAME("cc", "SCROLLVIEW_DIRECTION_NONE", extension::ScrollView::Direction, NONE),
    LV_ENUM_NAME("cc", "SCROLLVIEW_DIRECTION_HORIZONTAL", extension::ScrollView::Direction, HORIZONTAL),
    LV_ENUM_NAME("cc", "SCROLLVIEW_DIRECTION_VERTICAL", extension::ScrollView::Direction, VERTICAL),
    LV_ENUM_NAME("cc", "SCROLLVIEW_DIRECTION_BOTH", extension::ScrollView::Direction, BOTH),
    // setVerticalFillOrder of a cc.TableView
    LV_ENUM_NAME("cc", "TABLEVIEW_FILL_TOPDOWN", extension::TableView::VerticalFillOrder, TOP_DOWN),
    LV_ENUM_NAME("cc", "TABLEVIEW_FILL_BOTTOMUP", extension::TableView::VerticalFillOrder, BOTTOM_UP),
};
} // namespace

void register_extension_manual_bindings(JSContext* cx, JS::HandleObject global) {
    jsb::define_enum_names(cx, global, kEnumNames);
    if (!register_assets_manager_lifetime(cx) && JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
    JS::RootedObject scroll(cx, js_cocos2dx_extension_ScrollView_proto);
    JS::RootedObject table(cx, js_cocos2dx_extension_TableView_proto);
    if (!scroll || !table) return;
    bool ok = JS_DefineFunction(cx, scroll, "setDelegate", js_cocos2dx_CCScrollView_setDelegate, 1, kAttrs) &&
              JS_DefineFunction(cx, table, "setDelegate", js_cocos2dx_CCTableView_setDelegate, 1, kAttrs) &&
              JS_DefineFunction(cx, table, "setDataSource", js_cocos2dx_CCTableView_setDataSource, 1, kAttrs) &&
              JS_DefineFunction(cx, table, "_init", js_cocos2dx_CCTableView_init, 1, kAttrs);
    JS::RootedObject control(cx, js_cocos2dx_extension_Control_proto);
    if (ok && control)
        ok = JS_DefineFunction(cx, control, "addTargetWithActionForControlEvents",
                               js_cocos2dx_CCControl_addTargetWithActionForControlEvents, 3, kAttrs) &&
             JS_DefineFunction(cx, control, "removeTargetWithActionForControlEvents",
                               js_cocos2dx_CCControl_removeTargetWithActionForControlEvents, 3, kAttrs);
    if (ok) {
        JS::RootedValue ctor(cx, evaluate_js_expression(cx, global, "(function () { return cc.TableView; })()"));
        if (ctor.isObject()) {
            JS::RootedObject ctorObj(cx, &ctor.toObject());
            ok = JS_DefineFunction(cx, ctorObj, "create", js_cocos2dx_CCTableView_create, 3,
                                   JSPROP_READONLY | JSPROP_PERMANENT);
        }
    }
    if (!ok && JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
    if (!register_remote_image(cx, global) && JS_IsExceptionPending(cx)) jsb_report_pending_exception(cx);
}
