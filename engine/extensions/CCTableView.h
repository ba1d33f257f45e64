#pragma once
// The table view: a scroll view showing cells that its data source makes
// for the visible index range only; cells scrolled out of sight go to a
// free list that the data source takes them back from (dequeueCell).
#include <set>
#include <vector>

#include "base/CCVector.h"
#include "base/ccMacros.h"
#include "extensions/CCScrollView.h"

namespace cocos2d {
namespace extension {

class TableView;

class TableViewCell : public Node {
public:
    static TableViewCell* create();
    TableViewCell() {}
    // Forgets its index (the cell is free for another one).
    void reset() { _idx = -1; }
    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t uIdx) { _idx = uIdx; }

private:
    ssize_t _idx = -1;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView*, TableViewCell*) {}
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() {}
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView*) { return Size::ZERO; }
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableView : public ScrollView, public ScrollViewDelegate {
public:
    enum class VerticalFillOrder { TOP_DOWN = 0, BOTTOM_UP = 1 };
    // More cells than this are not laid out.
    static constexpr ssize_t kMaxCells = 1000000;

    static TableView* create(TableViewDataSource* dataSource, Size size, Node* container = nullptr);
    TableView();
    ~TableView() override;

    bool initWithViewSize(Size size, Node* container = nullptr) override;

    // Like the view's delegate, a reference-counted data source or delegate
    // is kept alive while it is set.
    TableViewDataSource* getDataSource() { return _dataSource; }
    void setDataSource(TableViewDataSource* source);
    TableViewDelegate* getDelegate() { return _tableViewDelegate; }
    void setDelegate(TableViewDelegate* pDelegate);

    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() { return _vordering; }

    void updateCellAtIndex(ssize_t idx);
    void insertCellAtIndex(ssize_t idx);
    void removeCellAtIndex(ssize_t idx);
    void reloadData();
    TableViewCell* dequeueCell();
    TableViewCell* cellAtIndex(ssize_t idx);
    void _updateContentSize();

    void scrollViewDidScroll(ScrollView* view) override;
    void scrollViewDidZoom(ScrollView* view) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // The cells in use, and how many cells the data source made so far.
    const Vector<TableViewCell*>& getCellsUsed() const { return _cellsUsed; }

private:
    ssize_t cellCount();
    void updateCellPositions();
    Vec2 offsetFromIndex(ssize_t index);
    ssize_t indexFromOffset(Vec2 offset);
    void moveCellOutOfSight(TableViewCell* cell);
    // moveCellOutOfSight for many cells at once, in time linear in their
    // count; a stop from outside ends the delegate's part, not the cells'.
    void recycleCells(const Vector<TableViewCell*>& cells);
    void layoutVisible();
    // updateCellAtIndex for an index known to show no cell: asks the data
    // source for the cell at idx and places it; false when none was placed.
    bool showCell(ssize_t idx);
    // The lists of cells in use and free, kept with their sets.
    void useCell(TableViewCell* cell);
    void unuseCell(TableViewCell* cell);
    void freeCell(TableViewCell* cell);
    void unfreeCell(TableViewCell* cell);
    void updateContainerSize();
    void placeCell(TableViewCell* cell);
    // Calls into the delegate or data source, which stays alive for the
    // call even when the call replaces it.
    template <class F>
    void tell(F f) {
        Ref* keep = _tableDelegateRef;
        TableViewDelegate* d = _tableViewDelegate;
        if (!d) return;
        CC_SAFE_RETAIN(keep);
        f(d);
        CC_SAFE_RELEASE(keep);
    }
    template <class F>
    void ask(F f) {
        Ref* keep = _dataSourceRef;
        TableViewDataSource* d = _dataSource;
        if (!d) return;
        CC_SAFE_RETAIN(keep);
        f(d);
        CC_SAFE_RELEASE(keep);
    }

    TableViewDataSource* _dataSource = nullptr;
    Ref* _dataSourceRef = nullptr;
    TableViewDelegate* _tableViewDelegate = nullptr;
    Ref* _tableDelegateRef = nullptr;
    VerticalFillOrder _vordering = VerticalFillOrder::BOTTOM_UP;
    std::vector<float> _positions;  // start of each cell, then the end of the last
    Vector<TableViewCell*> _cellsUsed;
    Vector<TableViewCell*> _cellsFreed;
    AddressMap<bool> _usedSet, _freedSet;
    unsigned _usedEdits = 0;  // counts the changes to _cellsUsed
    TableViewCell* _touchedCell = nullptr;  // retained while a touch holds it
    bool _layingOut = false;
    // Whether the log has said this view's data source asked for more than
    // kMaxCells cells (once per view: the count is asked for every layout).
    bool _toldCellCap = false;
};

} // namespace extension
} // namespace cocos2d
