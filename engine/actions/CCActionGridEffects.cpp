// The grid effects that ripple, shake, twirl and wave a 3D grid, turn a
// page, and shake, shatter, shuffle, split, turn off and wave the tiles of a
// tiled grid; ReuseGrid. Relies on the grid action bases, which give the
// node grid its grid when an effect starts and read and write vertices and
// tiles (out-of-range cells are ignored there). Random effects draw from a
// generator of their own, so a run is repeatable.
#include <algorithm>
#include <cmath>
#include <new>
#include <random>

#include "2d/CCNodeGrid.h"
#include "actions/CCActionGrid.h"
#include "actions/CCActionGrid3D.h"
#include "actions/CCActionPageTurn3D.h"
#include "actions/CCActionTiledGrid.h"
#include "base/lv_autoreleased.h"
#include "math/CCIntConversion.h"

namespace cocos2d {

namespace {
constexpr float kPi = 3.14159265358979323846f;

// A whole number in [-range, range] (0 for a range below 0).
float jitter(std::minstd_rand& rng, int range) {
    if (range <= 0) return 0.0f;
    // Taking the value modulo 2 * range + 1 gives 0..2 * range, which is then shifted down by
    // range; range 3 draws 0..6 and returns -3..3.
    return float(int(rng() % (2u * unsigned(range) + 1u)) - range);
}

// Cell orders shuffled by a seed.
std::vector<unsigned int> shuffled(unsigned int count, unsigned int seed) {
    std::vector<unsigned int> order(count);
    for (unsigned int i = 0; i < count; ++i) order[i] = i;
    std::minstd_rand rng(seed ? seed : 1u);
    // Fisher–Yates from the back: each step swaps position i - 1 with a position drawn from 0..i -
    // 1, so every cell index appears exactly once.
    for (unsigned int i = count; i > 1; --i) std::swap(order[i - 1], order[rng() % i]);
    return order;
}
} // namespace

// --- Ripple3D, Shaky3D, Twirl, Waves3D, Waves, PageTurn3D

Ripple3D* Ripple3D::create(float duration, const Size& gridSize, const Vec2& position, float radius,
                           unsigned int waves, float amplitude) {
    auto* ret = new (std::nothrow) Ripple3D();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize, position, radius, waves, amplitude));
}

bool Ripple3D::initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius,
                                unsigned int waves, float amplitude) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _position = position;
    _radius = radius;
    _waves = waves;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    return true;
}

// Vertices inside the radius rise and fall with a sine of time and distance, and the strength
// falls with the square of the distance to the rim.
void Ripple3D::update(float time) {
    GridBase* grid = targetGrid();
    if (!grid) return;
    moveVertices(grid, [&](int, int, Vec3& v) {
        float r = std::hypot(_position.x - v.x, _position.y - v.y);
        if (r < _radius) {
            // For example, with radius 200 and a vertex at r 100, rate is 0.5, so the swing is a
            // quarter of the amplitude times _amplitudeRate. A radius of 0 reaches no vertex.
            float rate = (_radius - r) / _radius;
            v.z += std::sin(time * kPi * float(_waves) * 2.0f + r * 0.1f) * _amplitude * _amplitudeRate * rate * rate;
        }
    });
}

Shaky3D* Shaky3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    auto* ret = new (std::nothrow) Shaky3D();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize, range, shakeZ));
}

bool Shaky3D::initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _range = range;
    _shakeZ = shakeZ;
    return true;
}

// The seed is the time in millionths plus 1. The same time always gives the same shake, each new
// frame time gives a new one, and the +1 keeps time 0 from seeding with 0.
void Shaky3D::update(float time) {
    GridBase* grid = targetGrid();
    if (!grid) return;
    std::minstd_rand rng(unsigned(clampToInt32(time * 1000000.0f, 0)) + 1u);  // any time update() is given
    moveVertices(grid, [&](int, int, Vec3& v) {
        // Draws come in a fixed order per vertex (x, y, then z when _shakeZ is set), so toggling
        // _shakeZ changes the offsets of every later vertex.
        v.x += jitter(rng, _range);
        v.y += jitter(rng, _range);
        if (_shakeZ) v.z += jitter(rng, _range);
    });
}

Twirl* Twirl::create(float duration, const Size& gridSize, Vec2 position, unsigned int twirls, float amplitude) {
    auto* ret = new (std::nothrow) Twirl();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize, position, twirls, amplitude));
}

bool Twirl::initWithDuration(float duration, const Size& gridSize, Vec2 position, unsigned int twirls,
                             float amplitude) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _position = position;
    _twirls = twirls;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    return true;
}

void Twirl::update(float time) {
    GridBase* grid = targetGrid();
    if (!grid) return;
    const Vec2 c = _position;
    moveVertices(grid, [&](int i, int j, Vec3& v) {
        // ax and ay are the vertex's offset from the grid centre counted in cells, not points; the
        // twist angle grows with that distance.
        float ax = float(i) - grid->columns() / 2.0f, ay = float(j) - grid->rows() / 2.0f;
        float r = std::sqrt(ax * ax + ay * ay);
        // cos(pi/2 + phase) is 0 at time 0, so nothing turns at the start. With 1 twirl at time
        // 0.25 it reaches cos(pi) = -1, the strongest twist one way.
        float a = r * std::cos(kPi / 2.0f + time * kPi * float(_twirls) * 2.0f) * 0.1f * _amplitude * _amplitudeRate;
        // Rotates the vertex about _position by -a.
        float dx = std::sin(a) * (v.y - c.y) + std::cos(a) * (v.x - c.x);
        float dy = std::cos(a) * (v.y - c.y) - std::sin(a) * (v.x - c.x);
        v.x = c.x + dx;
        v.y = c.y + dy;
    });
}

Waves3D* Waves3D::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    auto* ret = new (std::nothrow) Waves3D();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize, waves, amplitude));
}

bool Waves3D::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _waves = waves;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    return true;
}

void Waves3D::update(float time) {
    GridBase* grid = targetGrid();
    if (!grid) return;
    moveVertices(grid, [&](int, int, Vec3& v) {
        // The phase shifts with x + y, so crests run diagonally across the grid.
        v.z += std::sin(kPi * time * float(_waves) * 2.0f + (v.y + v.x) * 0.01f) * _amplitude * _amplitudeRate;
    });
}

Waves* Waves::create(float duration, const Size& gridSize, unsigned int waves, float amplitude, bool horizontal,
                     bool vertical) {
    auto* ret = new (std::nothrow) Waves();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize, waves, amplitude, horizontal, vertical));
}

bool Waves::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude,
                             bool horizontal, bool vertical) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _waves = waves;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    _horizontal = horizontal;
    _vertical = vertical;
    return true;
}

void Waves::update(float time) {
    GridBase* grid = targetGrid();
    if (!grid) return;
    float phase = time * kPi * float(_waves) * 2.0f;
    moveVertices(grid, [&](int, int, Vec3& v) {
        // _vertical moves x by a sine of y and _horizontal moves y by a sine of x; with both off,
        // the grid stays still.
        if (_vertical) v.x += std::sin(phase + v.y * 0.01f) * _amplitude * _amplitudeRate;
        if (_horizontal) v.y += std::sin(phase + v.x * 0.01f) * _amplitude * _amplitudeRate;
    });
}

PageTurn3D* PageTurn3D::create(float duration, const Size& gridSize) {
    auto* ret = new (std::nothrow) PageTurn3D();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize));
}

void PageTurn3D::update(float time) {
    GridBase* grid = targetGrid();
    if (!grid) return;
    // The page curls from its bottom-right corner towards its top-left one:
    // a fold line square to that diagonal sweeps across it, and the paper
    // past the line wraps round a cylinder of radius r lying on the page,
    // then lies flipped over the page, 2r above it. At the end the fold has
    // passed the top-left corner and the flipped page lies wholly beyond it:
    // nothing of the page is left over what was under it. The lift stays
    // within 2r (a sixth of the diagonal), well in front of the eye of the
    // 3D projection.
    const Vec2 step = grid->getStep();
    const float w = step.x * float(grid->columns()), h = step.y * float(grid->rows());
    const float diagonal = std::sqrt(w * w + h * h);
    if (!(diagonal > 0.0f)) return;
    const Vec2 along(-w / diagonal, h / diagonal);  // bottom-right to top-left
    // For example, a 300 x 400 page has a diagonal of 500 and r of about 41.7.
    const float r = diagonal / 12.0f;
    // The fold travels the diagonal plus the half turn of length pi * r, so the last paper has
    // wrapped by time 1; in the example that is about 631.
    const float fold = time * (diagonal + kPi * r);
    moveVertices(grid, [&](int, int, Vec3& v) {
        // How far along the diagonal the vertex is, and how far past the fold.
        float s = (v.x - w) * along.x + v.y * along.y;
        float past = fold - s;
        // Paper the fold has not reached yet, or a NaN distance, stays flat.
        if (!(past > 0.0f)) return;
        float moved, lift;
        // On the cylinder, past is arc length, so angle pi is the top of the curl. For example,
        // past = pi * r / 2 gives angle pi/2, moved = fold - r and lift = r.
        if (past < kPi * r) {
            float angle = past / r;
            moved = fold - r * std::sin(angle);
            lift = r * (1.0f - std::cos(angle));
        } else {
            // Past the half turn, a vertex lies flipped, ahead of the fold by past - pi * r.
            moved = fold + (past - kPi * r);
            lift = 2.0f * r;
        }
        // Moves the vertex along the diagonal only; its offset across the diagonal is unchanged.
        v.x += (moved - s) * along.x;
        v.y += (moved - s) * along.y;
        v.z += lift;
    });
}

// --- ShakyTiles3D, ShatteredTiles3D, ShuffleTiles, TurnOffTiles, SplitCols/Rows, WavesTiles3D

ShakyTiles3D* ShakyTiles3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    auto* ret = new (std::nothrow) ShakyTiles3D();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize, range, shakeZ));
}

bool ShakyTiles3D::initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _range = range;
    _shakeZ = shakeZ;
    return true;
}

void ShakyTiles3D::update(float time) {
    GridBase* grid = targetGrid();
    if (!grid) return;
    std::minstd_rand rng(unsigned(clampToInt32(time * 1000000.0f, 0)) + 1u);  // any time update() is given
    // Each tile takes its own draws and is shifted whole, so tiles come apart. The seed follows
    // time as in Shaky3D.
    moveTiles(grid, [&](int, int, Quad3& q) {
        float dx = jitter(rng, _range), dy = jitter(rng, _range);
        shiftTile(q, dx, dy, _shakeZ ? jitter(rng, _range) : 0.0f);
    });
}

ShatteredTiles3D* ShatteredTiles3D::create(float duration, const Size& gridSize, int range, bool shatterZ) {
    auto* ret = new (std::nothrow) ShatteredTiles3D();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize, range, shatterZ));
}

bool ShatteredTiles3D::initWithDuration(float duration, const Size& gridSize, int range, bool shatterZ) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _range = range;
    _shatterZ = shatterZ;
    return true;
}

void ShatteredTiles3D::update(float time) {
    (void)time;
    GridBase* grid = targetGrid();
    if (!grid) return;
    // Shattered once: the same pieces on every frame.
    std::minstd_rand rng(1u);
    moveTiles(grid, [&](int, int, Quad3& q) {
        float dx = jitter(rng, _range), dy = jitter(rng, _range);
        // The seed is fixed, so changing _range or _shatterZ changes which tile gets which draw.
        shiftTile(q, dx, dy, _shatterZ ? jitter(rng, _range) : 0.0f);
    });
}

ShuffleTiles* ShuffleTiles::create(float duration, const Size& gridSize, unsigned int seed) {
    auto* ret = new (std::nothrow) ShuffleTiles();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize, seed));
}

bool ShuffleTiles::initWithDuration(float duration, const Size& gridSize, unsigned int seed) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _seed = seed;
    return true;
}

// Maps cell (column, row) through _order and returns its target minus its position, in cells,
// using column-major numbering: index = column * rows + row. For example, with 4 rows, pos (1, 2)
// is cell 6; if _order[6] is 9, the target is (2, 1) and the delta is (1, -1). Out-of-range or NaN
// positions, and an empty order before start, give no move.
Size ShuffleTiles::getDelta(const Size& pos) const {
    int rows = clampToInt32(_gridSize.height, 0);
    if (rows <= 0 || _order.empty()) return Size(0.0f, 0.0f);
    double cell = double(pos.width) * rows + double(pos.height);
    if (!(cell >= 0.0) || cell >= double(_order.size())) return Size(0.0f, 0.0f);
    unsigned int to = _order[size_t(cell)];
    return Size(float(int(to) / rows) - pos.width, float(int(to) % rows) - pos.height);
}

void ShuffleTiles::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    double cells = double(_gridSize.width) * double(_gridSize.height);
    // Reshuffles on each start from the same seed, so every run gives the same order. Grids with
    // no cells or with more than 1048576 get an empty order, and no tile moves.
    _order = (cells > 0.0 && cells <= 1048576.0) ? shuffled(unsigned(cells), _seed) : std::vector<unsigned int>();
}

void ShuffleTiles::update(float time) {
    GridBase* grid = targetGrid();
    if (!grid) return;
    Vec2 step = grid->getStep();
    moveTiles(grid, [&](int i, int j, Quad3& q) {
        Size d = getDelta(Size(float(i), float(j)));
        // Each tile slides linearly from its own place at time 0 to its shuffled place at time 1.
        shiftTile(q, d.width * step.x * time, d.height * step.y * time, 0.0f);
    });
}

// The plain create uses seed 0, which shuffled replaces with 1.
TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize) { return create(duration, gridSize, 0); }

TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize, unsigned int seed) {
    auto* ret = new (std::nothrow) TurnOffTiles();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize, seed));
}

bool TurnOffTiles::initWithDuration(float duration, const Size& gridSize, unsigned int seed) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _seed = seed;
    return true;
}

void TurnOffTiles::turnOnTile(const Vec2& pos) { setTile(pos, getOriginalTile(pos)); }

// A default Quad3 replaces the tile's corners, so its drawn area is gone until turnOnTile restores
// the original.
void TurnOffTiles::turnOffTile(const Vec2& pos) { setTile(pos, Quad3{}); }

void TurnOffTiles::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    double cells = double(_gridSize.width) * double(_gridSize.height);
    // Same order rules as ShuffleTiles: fixed per seed, and empty for no cells or for more than
    // 1048576.
    _order = (cells > 0.0 && cells <= 1048576.0) ? shuffled(unsigned(cells), _seed) : std::vector<unsigned int>();
}

void TurnOffTiles::update(float time) {
    GridBase* grid = targetGrid();
    if (!grid || grid->rows() <= 0) return;
    // An ease may give a time past either end (or no number): no tile or
    // every tile is off then, never a count the tiles do not have.
    float share = time > 0.0f ? std::min(time, 1.0f) : 0.0f;
    // For example, 20 tiles at time 0.5 turn off the first 10 in shuffled order. Truncation means
    // the last tile goes off only at time 1.
    size_t off = size_t(double(_order.size()) * double(share));
    // Every tile is written on every update, so a time that goes back, as under reverse, turns
    // tiles on again.
    for (size_t k = 0; k < _order.size(); ++k) {
        // Turns the cell index back into (column, row) using the live grid's row count, not
        // _gridSize.
        const Vec2 at{float(int(_order[k]) / grid->rows()), float(int(_order[k]) % grid->rows())};
        if (k < off)
            turnOffTile(at);
        else
            turnOnTile(at);
    }
}

SplitCols* SplitCols::create(float duration, unsigned int cols) {
    auto* ret = new (std::nothrow) SplitCols();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, cols));
}

bool SplitCols::initWithDuration(float duration, unsigned int cols) {
    // The grid is _cols wide and one row tall, so each column is a single tile.
    _cols = cols;
    return GridAction::initWithDuration(duration, Size(float(cols), 1.0f));
}

SplitCols* SplitCols::clone() const { return SplitCols::create(_duration, _cols); }

void SplitCols::update(float time) {
    GridBase* grid = targetGrid();
    if (!grid) return;
    float height = grid->getStep().y * float(grid->rows());
    for (int i = 0; i < grid->columns(); ++i) {
        const Vec2 at{float(i), 0.0f};
        // Starts from the original tile each frame, so shifts do not build up across frames.
        Quad3 q = getOriginalTile(at);
        // Even columns slide up and odd ones down, each a whole grid height off by time 1.
        shiftTile(q, 0.0f, (i % 2 == 0 ? 1.0f : -1.0f) * height * time, 0.0f);
        setTile(at, q);
    }
}

SplitRows* SplitRows::create(float duration, unsigned int rows) {
    auto* ret = new (std::nothrow) SplitRows();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, rows));
}

bool SplitRows::initWithDuration(float duration, unsigned int rows) {
    _rows = rows;
    return GridAction::initWithDuration(duration, Size(1.0f, float(rows)));
}

SplitRows* SplitRows::clone() const { return SplitRows::create(_duration, _rows); }

void SplitRows::update(float time) {
    GridBase* grid = targetGrid();
    if (!grid) return;
    float width = grid->getStep().x * float(grid->columns());
    for (int j = 0; j < grid->rows(); ++j) {
        const Vec2 at{0.0f, float(j)};
        Quad3 q = getOriginalTile(at);
        // Even rows slide right and odd ones left, each a whole grid width off by time 1.
        shiftTile(q, (j % 2 == 0 ? 1.0f : -1.0f) * width * time, 0.0f, 0.0f);
        setTile(at, q);
    }
}

WavesTiles3D* WavesTiles3D::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    auto* ret = new (std::nothrow) WavesTiles3D();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize, waves, amplitude));
}

bool WavesTiles3D::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _waves = waves;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    return true;
}

void WavesTiles3D::update(float time) {
    GridBase* grid = targetGrid();
    if (!grid) return;
    moveTiles(grid, [&](int, int, Quad3& q) {
        // Each tile rises and falls whole, with its phase taken from its bottom-left corner, so
        // neighbouring tiles sit at different heights.
        float dz = std::sin(time * kPi * float(_waves) * 2.0f + (q.bl.y + q.bl.x) * 0.01f) * _amplitude * _amplitudeRate;
        shiftTile(q, 0.0f, 0.0f, dz);
    });
}

// --- ReuseGrid

ReuseGrid* ReuseGrid::create(int times) {
    auto* ret = new (std::nothrow) ReuseGrid();
    return autoreleased_if(ret, ret && ret->initWithTimes(times));
}

bool ReuseGrid::initWithTimes(int times) {
    _times = times;
    return true;
}

void ReuseGrid::update(float time) {
    (void)time;
    auto* node = dynamic_cast<NodeGrid*>(_target);
    GridBase* grid = node ? node->getGrid() : nullptr;
    // Each call adds _times to the grid's reuse count. In GridAction::startWithTarget, a positive
    // count on an active grid of matching kind and size makes the next effect keep that grid. A
    // target without a grid is left unchanged.
    if (grid) grid->setReuseGrid(grid->getReuseGrid() + _times);
}

} // namespace cocos2d
