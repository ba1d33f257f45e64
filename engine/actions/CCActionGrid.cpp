/*
 * Grid actions find or make the grid that a NodeGrid draws its children through, and then read and
 * write that grid's vertices or tiles while they run. In startWithTarget, a node grid that asks to
 * be reused and matches this action's kind and size is kept. Otherwise the action installs its own
 * grid, made by makeGrid and retained, and switches it on. Later reads go through targetGrid,
 * which returns the node's grid only while fitsGrid accepts it; without one, accessors return
 * default values and setters do nothing. ReversedGridAction drives a clone with 1 - time, and
 * StopGrid and ReuseGrid act on the node's grid directly.
 */
#include "actions/CCActionGrid.h"

#include "2d/CCNodeGrid.h"
#include "base/CCConsole.h"
#include "base/lv_class_name.h"
#include "base/lv_core_shells.h"
#include "base/lv_near_names.h"

namespace cocos2d {

// --- GridAction

GridAction::~GridAction() {
    // Drops the retain taken when _grid was made in getGrid or startWithTarget.
    if (_grid) _grid->release();
}

bool GridAction::initWithDuration(float duration, const Size& gridSize) {
    ActionInterval::initWithDuration(duration);
    _gridSize = gridSize;
    return true;
}

// Prefers the grid already on the target when it is of this action's kind. Otherwise it makes one
// the first time and keeps it retained, so repeated calls return the same grid. Returns null when
// makeGrid fails.
GridBase* GridAction::getGrid() {
    if (GridBase* running = targetGrid()) return running;
    if (!_grid) {
        _grid = makeGrid();
        if (_grid) _grid->retain();
    }
    return _grid;
}

// Null when the target is not a NodeGrid, has no grid, or has a grid that fitsGrid rejects, such
// as a Grid3D under a tiled action.
GridBase* GridAction::targetGrid() const {
    auto* node = dynamic_cast<NodeGrid*>(_target);
    GridBase* grid = node ? node->getGrid() : nullptr;
    return grid && fitsGrid(grid) ? grid : nullptr;
}

void GridAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* node = dynamic_cast<NodeGrid*>(target);
    if (!node) {
        // A grid effect moves a node grid's grid: elsewhere nothing changes,
        // which a game sees only as an effect that never shows.
        const std::string name = scriptClassName(typeid(*this));
        // Logs only when there is a target and firstReportOfName agrees for this class name under
        // this topic.
        if (target && firstReportOfName("grid action off a node grid", "", name))
            log("%s changes nothing on %s, which is not a cc.NodeGrid: a grid action runs on a cc.NodeGrid and "
                "moves the grid its children are drawn through (add the node to a cc.NodeGrid and run the "
                "action on that)",
                name.c_str(), target->getDescription().c_str());
        // The action still runs its timeline; updates that go through targetGrid find no grid and
        // change nothing.
        return;
    }
    GridBase* current = node->getGrid();
    // A grid that asks to be reused keeps what the last effect left as its
    // new originals, when it is of this action's kind and size.
    if (current && current->getReuseGrid() > 0 && current->isActive() && fitsGrid(current) &&
        current->getGridSize().equals(_gridSize)) {
        // Returning here leaves _grid and _gridGiven as they were; the effect then works on the
        // reused grid through targetGrid.
        current->reuse();
        return;
    }
    // A grid given to a node before belongs to that node now: make a new one.
    if (_grid && _gridGiven) {
        _grid->release();
        _grid = nullptr;
    }
    // Reached with _grid null after the release above, or holding a grid that getGrid made before
    // start and that was not yet given.
    if (!_grid) {
        _grid = makeGrid();
        // If makeGrid fails, the node keeps its current grid untouched.
        if (!_grid) return;
        _grid->retain();
    }
    // Switches off the node's previous grid before replacing it, so it does not stay on next to
    // the new one.
    if (current && current != _grid && current->isActive()) current->setActive(false);
    node->setGrid(_grid);
    _grid->setActive(true);
    // Marks _grid as given, so a later start of this same action makes a fresh grid instead of
    // sharing one with the node.
    _gridGiven = true;
}

namespace {
// Runs a grid effect backwards in time.
class ReversedGridAction : public ActionInterval {
public:
    // Holds a retain on inner for its whole life and takes inner's duration, so both timelines end
    // together.
    explicit ReversedGridAction(GridAction* inner) : _inner(inner) {
        _inner->retain();
        initWithDuration(inner->getDuration());
    }
    ~ReversedGridAction() override { _inner->release(); }
    ReversedGridAction* clone() const override {
        // Clones the wrapped action rather than sharing it, so each copy starts its own inner
        // action on its own target.
        auto* copy = dynamic_cast<GridAction*>(_inner->clone());
        if (!copy) return nullptr;
        auto* ret = new (std::nothrow) ReversedGridAction(copy);
        if (ret) ret->autorelease();
        return ret;
    }
    // Reversing a reversal gives back a forward copy of the inner effect.
    Action* reverse() const override { return _inner->clone(); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        _inner->startWithTarget(target);
    }
    void resumeWithTarget(Node* target) override {
        ActionInterval::resumeWithTarget(target);
        _inner->resumeWithTarget(target);
    }
    // Time 0 shows the inner effect at its end and time 1 at its start; for example, at 0.25 the
    // inner action sees 0.75.
    void update(float time) override { _inner->update(1.0f - time); }
    void stop() override {
        // Stops the inner action only if it was started, that is, if it has a target.
        if (_inner->getTarget()) _inner->stop();
        ActionInterval::stop();
    }

private:
    GridAction* _inner;
};
} // namespace

// Wraps a clone, so this action stays usable on its own. Returns null if the clone is not a
// GridAction or allocation fails.
ActionInterval* GridAction::reverse() const {
    auto* copy = dynamic_cast<GridAction*>(clone());
    if (!copy) return nullptr;
    auto* ret = new (std::nothrow) ReversedGridAction(copy);
    if (ret) ret->autorelease();
    return ret;
}

// --- TiledGrid3DAction

TiledGrid3DAction::~TiledGrid3DAction() {
}

GridBase* TiledGrid3DAction::getGrid() { return GridAction::getGrid(); }

GridBase* TiledGrid3DAction::makeGrid() const { return TiledGrid3D::create(_gridSize); }

// Accepts any grid that is a TiledGrid3D, including subclasses.
bool TiledGrid3DAction::fitsGrid(GridBase* grid) const { return dynamic_cast<TiledGrid3D*>(grid) != nullptr; }

// The static cast relies on targetGrid, which returns only grids that fitsGrid accepted as
// TiledGrid3D.
TiledGrid3D* TiledGrid3DAction::tiles() const { return static_cast<TiledGrid3D*>(targetGrid()); }

Quad3 TiledGrid3DAction::getTile(const Vec2& position) const {
    TiledGrid3D* g = tiles();
    // Without a matching grid, reads give a default Quad3 and setTile below drops the write.
    return g ? g->getTile(position) : Quad3();
}

Quad3 TiledGrid3DAction::getOriginalTile(const Vec2& position) const {
    TiledGrid3D* g = tiles();
    return g ? g->getOriginalTile(position) : Quad3();
}

void TiledGrid3DAction::setTile(const Vec2& position, const Quad3& coords) {
    if (TiledGrid3D* g = tiles()) g->setTile(position, coords);
}

// --- Grid3DAction

Grid3DAction::~Grid3DAction() {
}

GridBase* Grid3DAction::getGrid() { return GridAction::getGrid(); }

GridBase* Grid3DAction::makeGrid() const { return Grid3D::create(_gridSize); }

bool Grid3DAction::fitsGrid(GridBase* grid) const { return dynamic_cast<Grid3D*>(grid) != nullptr; }

// Same pattern as tiles(): fitsGrid has already checked the type, and getters and setVertex fall
// back to a default Vec3 or to nothing.
Grid3D* Grid3DAction::vertices() const { return static_cast<Grid3D*>(targetGrid()); }

Vec3 Grid3DAction::getVertex(const Vec2& position) const {
    Grid3D* g = vertices();
    return g ? g->getVertex(position) : Vec3();
}

Vec3 Grid3DAction::getOriginalVertex(const Vec2& position) const {
    Grid3D* g = vertices();
    return g ? g->getOriginalVertex(position) : Vec3();
}

void Grid3DAction::setVertex(const Vec2& position, const Vec3& vertex) {
    if (Grid3D* g = vertices()) g->setVertex(position, vertex);
}

} // namespace cocos2d

cocos2d::StopGrid* cocos2d::StopGrid::create() {
    auto* ret = new (std::nothrow) StopGrid();
    if (ret) ret->autorelease();
    return ret;
}

cocos2d::StopGrid::~StopGrid() {
}

// Switches off the target's grid whatever its kind, leaving it attached; a grid that is already
// off is left alone.
void cocos2d::StopGrid::update(float time) {
    (void)time;
    auto* node = dynamic_cast<NodeGrid*>(_target);
    GridBase* grid = node ? node->getGrid() : nullptr;
    if (grid && grid->isActive()) grid->setActive(false);
}

cocos2d::ReuseGrid::~ReuseGrid() {
}
