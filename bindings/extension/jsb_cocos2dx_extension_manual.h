#pragma once
// The hand-written extension natives: script objects as the scroll view's
// delegate and the table view's delegate and data source.
//
// Each native object stands in for one script object towards the engine;
// it roots that object unless the object is paired (its pair keeps it). A
// scroll view owns its delegate as its user object; a table view owns both
// through its user object, a dictionary under "TableViewDelegate" and
// "TableViewDataSource".
#include "js_engine.h"
#include "extensions/CCTableView.h"

void register_extension_manual_bindings(JSContext* cx, JS::HandleObject global);

// The script object shared by the three stand-ins.
class JSB_DelegateObject {
public:
    void setDelegateObject(JSContext* cx, JSObject* obj, const char* rootName);
    JSObject* getDelegateObject() const { return _jsDelegate; }

protected:
    ~JSB_DelegateObject();
    // Calls `name` on the delegate with the script objects of the views and
    // cells given (nothing when one has none).
    void notify(const char* name, std::initializer_list<cocos2d::Ref*> natives);

    JS::Heap<JSObject*> _jsDelegate;
    bool _needUnroot = false;
    unsigned _generation = 0;
};

class JSB_ScrollViewDelegate : public cocos2d::Ref,
                               public cocos2d::extension::ScrollViewDelegate,
                               public JSB_DelegateObject {
public:
    void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
    void scrollViewDidZoom(cocos2d::extension::ScrollView* view) override;
};

class JSB_TableViewDelegate : public cocos2d::Ref,
                              public cocos2d::extension::TableViewDelegate,
                              public JSB_DelegateObject {
public:
    void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
    void scrollViewDidZoom(cocos2d::extension::ScrollView* view) override;
    void tableCellTouched(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;
    void tableCellHighlight(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;
    void tableCellUnhighlight(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;
    void tableCellWillRecycle(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;
};

class JSB_TableViewDataSource : public cocos2d::Ref,
                                public cocos2d::extension::TableViewDataSource,
                                public JSB_DelegateObject {
public:
    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;

    bool callScriptWithIndex(cocos2d::extension::TableView* table, ssize_t idx, const char* name,
                             JS::MutableHandleValue result);
    bool callScript(cocos2d::extension::TableView* table, const char* name, JS::MutableHandleValue result);

private:
    // The functions a data source must have; a table asking one its data
    // source lacks says so in one line, once for each data source.
    enum Needed : unsigned { kCount = 1, kCell = 2, kSize = 4 };
    void tellMissing(Needed what);
    // Whether the last call found no function of its name on the object.
    bool _absent = false;
    unsigned _toldMissing = 0;
};
