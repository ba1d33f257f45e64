// The table view: cell positions summed from the data source's sizes, the
// visible index range found by binary search over them, cells outside it
// recycled. The data source and delegate are script code that may change
// the table from inside any call, so every cell is held while it is worked
// on and indices are checked again after each call.
#include "extensions/CCTableView.h"

#include <algorithm>
#include <cmath>

#include "base/CCRefHold.h"
#include "base/CCTouch.h"
#include "base/CCVectorSearch.h"
#include "base/CCWorkInterrupt.h"
#include "base/CCConsole.h"

namespace cocos2d {
namespace extension {

TableViewCell* TableViewCell::create() {
    auto* c = new (std::nothrow) TableViewCell();
    if (c && c->init()) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

TableView* TableView::create(TableViewDataSource* dataSource, Size size, Node* container) {
    auto* t = new (std::nothrow) TableView();
    if (!t) return nullptr;
    t->autorelease();
    t->setDataSource(dataSource);
    if (!t->initWithViewSize(size, container)) return nullptr;
    t->reloadData();
    return t;
}

TableView::TableView() = default;

TableView::~TableView() {
    CC_SAFE_RELEASE(_dataSourceRef);
    CC_SAFE_RELEASE(_tableDelegateRef);
    CC_SAFE_RELEASE(_touchedCell);
}

bool TableView::initWithViewSize(Size size, Node* container) {
    if (!ScrollView::initWithViewSize(size, container)) return false;
    ScrollView::setDelegate(this);
    _cellsUsed.clear();
    _cellsFreed.clear();
    _usedSet.clear();
    _freedSet.clear();
    ++_usedEdits;
    updateCellPositions();
    updateContainerSize();
    return true;
}

void TableView::setDataSource(TableViewDataSource* source) {
    Ref* ref = dynamic_cast<Ref*>(source);
    CC_SAFE_RETAIN(ref);
    CC_SAFE_RELEASE(_dataSourceRef);
    _dataSourceRef = ref;
    _dataSource = source;
}

void TableView::setDelegate(TableViewDelegate* pDelegate) {
    Ref* ref = dynamic_cast<Ref*>(pDelegate);
    if (ref == this) ref = nullptr;
    CC_SAFE_RETAIN(ref);
    CC_SAFE_RELEASE(_tableDelegateRef);
    _tableDelegateRef = ref;
    _tableViewDelegate = pDelegate;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (_vordering == order) return;
    _vordering = order;
    if (!_cellsUsed.empty()) reloadData();
}

ssize_t TableView::cellCount() {
    if (!_dataSource) return 0;
    ssize_t n = 0;
    ask([&](TableViewDataSource* d) { n = d->numberOfCellsInTableView(this); });
    if (n > kMaxCells && !_toldCellCap) {
        _toldCellCap = true;
        log("table view: numberOfCellsInTableView gave %lld cells: only the first %lld are laid out", (long long)n,
            (long long)kMaxCells);
    }
    return std::max<ssize_t>(0, std::min(n, kMaxCells));
}

void TableView::updateCellPositions() {
    ssize_t n = cellCount();
    std::vector<float> positions(size_t(n) + 1, 0.f);
    bool horizontal = _direction == Direction::HORIZONTAL;
    float at = 0;
    WorkInterrupt::Scope working(this);
    for (ssize_t i = 0; i < n; ++i) {
        positions[size_t(i)] = at;
        // A stop from outside ends the asking: the cells left have no size.
        if (WorkInterrupt::requested(this)) {
            std::fill(positions.begin() + ptrdiff_t(i), positions.end(), at);
            break;
        }
        // The data source may drop itself while it answers.
        Size s = Size::ZERO;
        ask([&](TableViewDataSource* d) { s = d->tableCellSizeForIndex(this, i); });
        float extent = horizontal ? s.width : s.height;
        if (std::isfinite(extent) && extent > 0) at += extent;
    }
    positions[size_t(n)] = at;
    _positions.swap(positions);
}

void TableView::updateContainerSize() {
    if (!_container) return;
    float total = _positions.empty() ? 0 : _positions.back();
    if (_direction == Direction::HORIZONTAL)
        _container->setContentSize(Size(total, _viewSize.height));
    else
        _container->setContentSize(Size(_viewSize.width, total));
}

void TableView::_updateContentSize() {
    updateContainerSize();
    if (_direction == Direction::HORIZONTAL)
        setContentOffset(Vec2::ZERO);
    else
        setContentOffset(Vec2(0, minContainerOffset().y));
}

Vec2 TableView::offsetFromIndex(ssize_t index) {
    if (index < 0 || size_t(index) + 1 >= _positions.size()) return Vec2::ZERO;
    float start = _positions[size_t(index)];
    if (_direction == Direction::HORIZONTAL) return Vec2(start, 0);
    if (_vordering == VerticalFillOrder::TOP_DOWN) {
        float h = _container ? _container->getContentSize().height : 0;
        return Vec2(0, h - _positions[size_t(index) + 1]);
    }
    return Vec2(0, start);
}

// The index whose extent holds a point along the fill direction (in the
// container's space); -1 outside every cell.
ssize_t TableView::indexFromOffset(Vec2 point) {
    if (_positions.size() < 2) return -1;
    float u = point.y;
    if (_direction == Direction::HORIZONTAL)
        u = point.x;
    else if (_vordering == VerticalFillOrder::TOP_DOWN)
        u = (_container ? _container->getContentSize().height : 0) - point.y;
    if (!(u >= 0) || u >= _positions.back()) return -1;
    auto it = std::upper_bound(_positions.begin(), _positions.end(), u);
    return ssize_t(it - _positions.begin()) - 1;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) {
    for (TableViewCell* c : _cellsUsed)
        if (c->getIdx() == idx) return c;
    return nullptr;
}

TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) return nullptr;
    // The last one freed: taking it moves no other (a table that shows a
    // million cells takes them all back one by one).
    TableViewCell* cell = _cellsFreed.back();
    cell->retain();
    cell->autorelease();
    unfreeCell(cell);
    return cell;
}

void TableView::useCell(TableViewCell* cell) {
    if (_usedSet.contains(cell)) return;
    _cellsUsed.pushBack(cell);
    _usedSet.set(cell, true);
    ++_usedEdits;
}

void TableView::unuseCell(TableViewCell* cell) {
    if (!_usedSet.contains(cell)) return;
    _usedSet.erase(cell);
    ssize_t at = indexFromEnds(_cellsUsed, cell);
    if (at >= 0) _cellsUsed.erase(at);
    ++_usedEdits;
}

void TableView::freeCell(TableViewCell* cell) {
    if (_freedSet.contains(cell)) return;
    _cellsFreed.pushBack(cell);
    _freedSet.set(cell, true);
}

void TableView::unfreeCell(TableViewCell* cell) {
    if (!_freedSet.contains(cell)) return;
    _freedSet.erase(cell);
    ssize_t at = indexFromEnds(_cellsFreed, cell);
    if (at >= 0) _cellsFreed.erase(at);
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
    cell->retain();
    tell([&](TableViewDelegate* d) { d->tableCellWillRecycle(this, cell); });
    if (_usedSet.contains(cell)) {
        unuseCell(cell);
        freeCell(cell);
        cell->reset();
        if (_container && cell->getParent() == _container) _container->removeChild(cell, true);
    }
    cell->release();
}

void TableView::recycleCells(const Vector<TableViewCell*>& cells) {
    RefHold<TableView> self(this);
    // The delegate hears of each cell in the order given, and each goes to
    // the free list; the lists in use are rebuilt once, and the container
    // lets the cells go last, from its last child back, so that no removal
    // moves the children after it. A removal one cell at a time from the
    // front would move every cell behind it: a million cells in view would
    // take hours.
    //
    // A stop from outside ends what calls script (the delegate is told no
    // more, and the cells' exit handlers run none) but not the engine's own
    // part: every cell given still leaves, or the table would keep freed
    // cells on show, and cells left among them would make each removal move
    // them all again.
    WorkInterrupt::Scope working(this);
    bool stopped = false;
    AddressMap<bool> leaving;
    for (TableViewCell* c : cells) {
        if (!stopped) stopped = WorkInterrupt::requested(this);
        // A cell let go already (by the delegate, or a reload it made) is
        // not told of twice.
        if (!_usedSet.contains(c)) continue;
        RefHold<TableViewCell> cell(c);
        if (!stopped) tell([&](TableViewDelegate* d) { d->tableCellWillRecycle(this, c); });
        // The delegate may have recycled or removed it itself.
        if (!_usedSet.contains(c)) continue;
        _usedSet.erase(c);
        freeCell(c);
        c->reset();
        leaving.set(c, true);
    }
    // The cells still in use, each once (a cell shown again by the delegate
    // meanwhile was added again at the end).
    Vector<TableViewCell*> kept;
    AddressMap<bool> seen;
    for (TableViewCell* c : _cellsUsed) {
        if (!_usedSet.contains(c) || seen.contains(c)) continue;
        seen.set(c, true);
        kept.pushBack(c);
    }
    _cellsUsed = std::move(kept);
    ++_usedEdits;
    if (!_container) return;
    RefHold<Node> container(_container);
    Vector<TableViewCell*> going;
    const Vector<Node*>& children = _container->getChildren();
    for (ssize_t i = children.size() - 1; i >= 0; --i) {
        auto* cell = dynamic_cast<TableViewCell*>(children.at(i));
        if (cell && leaving.contains(cell) && !_usedSet.contains(cell)) going.pushBack(cell);
    }
    // The exit handlers of one may move or show another: each is checked
    // again as its turn comes. A stop asked for meanwhile is taken here, so
    // that the exit handlers still to come run no script.
    for (TableViewCell* cell : going) {
        if (!stopped) stopped = WorkInterrupt::requested(this);
        if (cell->getParent() == container.get() && !_usedSet.contains(cell)) container.get()->removeChild(cell, true);
    }
}

void TableView::placeCell(TableViewCell* cell) {
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(offsetFromIndex(cell->getIdx()));
}

void TableView::updateCellAtIndex(ssize_t idx) {
    if (!_dataSource || idx < 0 || size_t(idx) + 1 >= _positions.size()) return;
    if (TableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
    showCell(idx);
}

bool TableView::showCell(ssize_t idx) {
    if (!_dataSource || idx < 0 || size_t(idx) + 1 >= _positions.size()) return false;
    TableViewCell* cell = nullptr;
    ask([&](TableViewDataSource* d) {
        cell = d->tableCellAtIndex(this, idx);
        // Held past the data source's autorelease pool entry or its own end.
        CC_SAFE_RETAIN(cell);
    });
    if (cell) cell->autorelease();
    if (!cell || size_t(idx) + 1 >= _positions.size() || !_container) return false;
    // A cell that holds this table cannot go inside it.
    for (Node* p = _container; p; p = p->getParent())
        if (p == cell) return false;
    cell->retain();
    unfreeCell(cell);
    unuseCell(cell);
    cell->setIdx(idx);
    placeCell(cell);
    if (cell->getParent() != _container) {
        if (cell->getParent()) cell->removeFromParent();
        _container->addChild(cell);
    }
    useCell(cell);
    cell->release();
    return true;
}

void TableView::insertCellAtIndex(ssize_t idx) {
    if (!_dataSource || idx < 0) return;
    updateCellPositions();
    if (size_t(idx) + 1 >= _positions.size()) return;
    updateContainerSize();
    Vector<TableViewCell*> used = _cellsUsed;
    for (TableViewCell* c : used) {
        if (c->getIdx() >= idx) c->setIdx(c->getIdx() + 1);
        placeCell(c);
    }
    updateCellAtIndex(idx);
}

void TableView::removeCellAtIndex(ssize_t idx) {
    if (idx < 0) return;
    TableViewCell* cell = cellAtIndex(idx);
    if (!cell) return;
    moveCellOutOfSight(cell);
    updateCellPositions();
    updateContainerSize();
    Vector<TableViewCell*> used = _cellsUsed;
    for (TableViewCell* c : used) {
        if (c->getIdx() > idx) c->setIdx(c->getIdx() - 1);
        placeCell(c);
    }
}

void TableView::reloadData() {
    retain();
    Vector<TableViewCell*> used = _cellsUsed;
    recycleCells(used);
    updateCellPositions();
    _updateContentSize();
    release();
}

void TableView::layoutVisible() {
    if (_layingOut || !_container) return;
    _layingOut = true;
    retain();
    float scale = _container->getScale();
    if (!(scale > 0)) scale = 1;
    Vec2 offset = getContentOffset() * -1.f;
    offset = Vec2(offset.x / scale, offset.y / scale);
    float extent = (_direction == Direction::HORIZONTAL ? _viewSize.width : _viewSize.height) / scale;
    float u0, u1;
    if (_direction == Direction::HORIZONTAL) {
        u0 = offset.x;
    } else if (_vordering == VerticalFillOrder::TOP_DOWN) {
        u0 = _container->getContentSize().height - offset.y - extent;
    } else {
        u0 = offset.y;
    }
    u1 = u0 + extent;
    ssize_t first = 0, last = -1;
    if (_positions.size() >= 2 && std::isfinite(u0) && std::isfinite(u1)) {
        first = ssize_t(std::upper_bound(_positions.begin(), _positions.end(), u0) - _positions.begin()) - 1;
        last = ssize_t(std::lower_bound(_positions.begin(), _positions.end(), u1) - _positions.begin()) - 1;
        first = std::max<ssize_t>(0, first);
        last = std::min<ssize_t>(ssize_t(_positions.size()) - 2, last);
    }
    Vector<TableViewCell*> outside;
    for (TableViewCell* c : _cellsUsed)
        if (c->getIdx() < first || c->getIdx() > last) outside.pushBack(c);
    if (!outside.empty()) recycleCells(outside);
    // The indices shown, read again only when the cells in use changed
    // other than by the cell just shown: a cell is asked for each of the
    // others. The data source's answers may run long together (a range of
    // a million cells): a stop from outside ends the walk.
    std::set<ssize_t> shown;
    bool read = false;
    unsigned seen = 0;  // the edits `shown` follows
    WorkInterrupt::Scope working(this);
    for (ssize_t i = first; i <= last && size_t(i) + 1 < _positions.size(); ++i) {
        if (!read || _usedEdits != seen) {
            shown.clear();
            for (TableViewCell* c : _cellsUsed) shown.insert(c->getIdx());
            read = true;
            seen = _usedEdits;
        }
        if (shown.count(i)) continue;
        if (WorkInterrupt::requested(this)) break;
        // A cell placed with nothing else changed is one edit: known without
        // reading the cells again.
        const unsigned before = _usedEdits;
        if (showCell(i) && _usedEdits == before + 1) {
            shown.insert(i);
            seen = _usedEdits;
        }
    }
    _layingOut = false;
    release();
}

void TableView::scrollViewDidScroll(ScrollView*) {
    retain();
    layoutVisible();
    tell([&](TableViewDelegate* d) { d->scrollViewDidScroll(this); });
    release();
}

void TableView::scrollViewDidZoom(ScrollView*) {
    tell([&](TableViewDelegate* d) { d->scrollViewDidZoom(this); });
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    if (!_container) return true;
    ssize_t idx = indexFromOffset(_container->convertToNodeSpace(touch->getLocation()));
    TableViewCell* cell = idx >= 0 ? cellAtIndex(idx) : nullptr;
    if (cell) {
        cell->retain();
        CC_SAFE_RELEASE(_touchedCell);
        _touchedCell = cell;
        tell([&](TableViewDelegate* d) { d->tableCellHighlight(this, cell); });
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    retain();
    ScrollView::onTouchMoved(touch, event);
    if (_touchedCell && isTouchMoved()) {
        TableViewCell* cell = _touchedCell;
        _touchedCell = nullptr;
        tell([&](TableViewDelegate* d) { d->tableCellUnhighlight(this, cell); });
        cell->release();
    }
    release();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    retain();
    if (TableViewCell* cell = _touchedCell) {
        _touchedCell = nullptr;
        tell([&](TableViewDelegate* d) { d->tableCellUnhighlight(this, cell); });
        tell([&](TableViewDelegate* d) { d->tableCellTouched(this, cell); });
        cell->release();
    }
    ScrollView::onTouchEnded(touch, event);
    release();
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    retain();
    if (TableViewCell* cell = _touchedCell) {
        _touchedCell = nullptr;
        tell([&](TableViewDelegate* d) { d->tableCellUnhighlight(this, cell); });
        cell->release();
    }
    ScrollView::onTouchCancelled(touch, event);
    release();
}

} // namespace extension
} // namespace cocos2d
