/*
 * Grid actions that fade tiles out behind a front sweeping across the grid, and one that bounces
 * tiles along z in a checkerboard. FadeOutTRTiles::update walks every column and row and asks
 * testFunc how much of the tile is left at the current fraction of time. At 0 it turns the tile
 * off, below 1 it shrinks the tile toward its centre, and at 1 or more it restores the original
 * tile. The Up, Down and BL variants here supply their own testFunc, and Up its own transformTile,
 * to move the front another way. Each method that touches tiles does nothing when targetGrid()
 * gives null.
 */
#include "actions/CCActionTiledGrid.h"

#include <cmath>

#include "base/lv_autoreleased.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

namespace {
// Single-precision pi, used by JumpTiles3D to turn time into a sine phase.
constexpr float kPi = 3.14159265358979323846f;

// How much of a tile is left as a power of its distance to the fade's front.
float sixth(float ratio) { return std::pow(ratio, 6.0f); }
} // namespace

// --- FadeOutTRTiles

FadeOutTRTiles* FadeOutTRTiles::create(float duration, const Size& gridSize) {
    // Allocates without throwing; autoreleased_if receives the object and whether both allocation
    // and initWithDuration succeeded.
    auto* ret = new (std::nothrow) FadeOutTRTiles();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize));
}

// A fresh action with the same duration and grid size; no run state is carried over.
FadeOutTRTiles* FadeOutTRTiles::clone() const { return FadeOutTRTiles::create(_duration, _gridSize); }

// The front runs along column plus row, from 0 at time 0 to width+height at time 1. On a 4x3 grid
// at time 0.5 the front is 3.5: tile (1,1) gives (2/3.5)^6 ≈ 0.035, almost gone, while tile (3,2)
// gives (5/3.5)^6 ≈ 8.5 and stays whole. Time 0 returns 1 so no division by zero happens.
float FadeOutTRTiles::testFunc(const Size& pos, float time) {
    float front = (_gridSize.width + _gridSize.height) * time;
    if (front == 0.0f) return 1.0f;
    return sixth((pos.width + pos.height) / front);
}

void FadeOutTRTiles::turnOnTile(const Vec2& pos) { setTile(pos, getOriginalTile(pos)); }

void FadeOutTRTiles::turnOffTile(const Vec2& pos) { setTile(pos, Quad3()); }

// Pulls each corner toward the tile centre by half a grid step times (1 - distance). With a step
// of (20,10) and distance 0.5 the shrink is (5,2.5), so the tile becomes 10 by 5; distance 1
// leaves it whole.
void FadeOutTRTiles::transformTile(const Vec2& pos, float distance) {
    GridBase* grid = targetGrid();
    if (!grid) return;
    Quad3 c = getOriginalTile(pos);
    Vec2 shrink = grid->getStep() * (0.5f * (1.0f - distance));
    c.bl.x += shrink.x;
    c.bl.y += shrink.y;
    c.br.x -= shrink.x;
    c.br.y += shrink.y;
    c.tl.x += shrink.x;
    c.tl.y -= shrink.y;
    c.tr.x -= shrink.x;
    c.tr.y -= shrink.y;
    setTile(pos, c);
}

// Column i is passed as the width coordinate and row j as the height coordinate. Only an exact 0
// removes a tile; tile (0,0) gets 0 as soon as time is above 0.
void FadeOutTRTiles::update(float time) {
    GridBase* grid = targetGrid();
    if (!grid) return;
    for (int i = 0; i < grid->columns(); ++i) {
        for (int j = 0; j < grid->rows(); ++j) {
            const Vec2 at{float(i), float(j)};
            float left = testFunc(Size(float(i), float(j)), time);
            if (left == 0.0f)
                turnOffTile(at);
            else if (left < 1.0f)
                transformTile(at, left);
            else
                turnOnTile(at);
        }
    }
}

// --- FadeOutUpTiles / FadeOutDownTiles / FadeOutBLTiles

FadeOutUpTiles* FadeOutUpTiles::create(float duration, const Size& gridSize) {
    auto* ret = new (std::nothrow) FadeOutUpTiles();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize));
}

FadeOutUpTiles* FadeOutUpTiles::clone() const { return FadeOutUpTiles::create(_duration, _gridSize); }

// The front climbs the rows only, so a whole row fades together. Height 10 at time 0.5 gives front
// 5: row 4 keeps 0.8^6 ≈ 0.26, and row 6 gives about 3, so it stays whole.
float FadeOutUpTiles::testFunc(const Size& pos, float time) {
    float front = _gridSize.height * time;
    if (front == 0.0f) return 1.0f;
    return sixth(pos.height / front);
}

// Shrinks only vertically, so a tile keeps its full width while its height falls.
void FadeOutUpTiles::transformTile(const Vec2& pos, float distance) {
    GridBase* grid = targetGrid();
    if (!grid) return;
    Quad3 c = getOriginalTile(pos);
    float shrink = grid->getStep().y * (0.5f * (1.0f - distance));
    c.bl.y += shrink;
    c.br.y += shrink;
    c.tl.y -= shrink;
    c.tr.y -= shrink;
    setTile(pos, c);
}

FadeOutDownTiles* FadeOutDownTiles::create(float duration, const Size& gridSize) {
    auto* ret = new (std::nothrow) FadeOutDownTiles();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize));
}

FadeOutDownTiles* FadeOutDownTiles::clone() const { return FadeOutDownTiles::create(_duration, _gridSize); }

// The front falls from the row count to 0 as time reaches 1, and the ratio is inverted so rows
// above the front fade. Height 10 at time 0.5: row 8 keeps 0.625^6 ≈ 0.06, and row 4 gives about
// 3.8. Row 0 returns 1 to avoid dividing by zero.
float FadeOutDownTiles::testFunc(const Size& pos, float time) {
    float front = _gridSize.height * (1.0f - time);
    if (pos.height == 0.0f) return 1.0f;
    return sixth(front / pos.height);
}

FadeOutBLTiles* FadeOutBLTiles::create(float duration, const Size& gridSize) {
    auto* ret = new (std::nothrow) FadeOutBLTiles();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize));
}

FadeOutBLTiles* FadeOutBLTiles::clone() const { return FadeOutBLTiles::create(_duration, _gridSize); }

// The diagonal form of FadeOutDownTiles: the front on column plus row shrinks from width+height to
// 0. The origin tile returns 1 to avoid dividing by zero.
float FadeOutBLTiles::testFunc(const Size& pos, float time) {
    float front = (_gridSize.width + _gridSize.height) * (1.0f - time);
    if (pos.width + pos.height == 0.0f) return 1.0f;
    return sixth(front / (pos.width + pos.height));
}

// --- JumpTiles3D

JumpTiles3D* JumpTiles3D::create(float duration, const Size& gridSize, unsigned int numberOfJumps, float amplitude) {
    auto* ret = new (std::nothrow) JumpTiles3D();
    return autoreleased_if(ret, ret && ret->initWithDuration(duration, gridSize, numberOfJumps, amplitude));
}

bool JumpTiles3D::initWithDuration(float duration, const Size& gridSize, unsigned int numberOfJumps,
                                   float amplitude) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _jumps = numberOfJumps;
    _amplitude = amplitude;
    // The rate starts at 1 so the full amplitude applies until setAmplitudeRate changes it.
    _amplitudeRate = 1.0f;
    return true;
}

JumpTiles3D* JumpTiles3D::clone() const {
    JumpTiles3D* ret = JumpTiles3D::create(_duration, _gridSize, _jumps, _amplitude);
    // create leaves the rate at 1, so the current rate is copied over afterwards.
    if (ret) ret->setAmplitudeRate(_amplitudeRate);
    return ret;
}

void JumpTiles3D::update(float time) {
    GridBase* grid = targetGrid();
    if (!grid) return;
    float amp = _amplitude * _amplitudeRate;
    // Each jump is one full sine period, so numberOfJumps periods fit in the duration. With 2
    // jumps at t = 0.125 the phase is pi/2, giving up = amp.
    float up = std::sin(kPi * time * float(_jumps) * 2.0f) * amp;
    // The same wave half a period later, which equals -up, so neighbouring tiles move in opposite
    // directions.
    float down = std::sin(kPi * (time * float(_jumps) * 2.0f + 1.0f)) * amp;
    // Tiles whose column plus row is even shift along z by up and the rest by down, which forms a
    // checkerboard.
    moveTiles(grid, [&](int i, int j, Quad3& c) { shiftTile(c, 0.0f, 0.0f, (i + j) % 2 == 0 ? up : down); });
}

} // namespace cocos2d

// Empty out-of-line destructors for the tile actions.
cocos2d::FadeOutTRTiles::~FadeOutTRTiles() {
}

cocos2d::FadeOutUpTiles::~FadeOutUpTiles() {
}

cocos2d::FadeOutDownTiles::~FadeOutDownTiles() {
}

cocos2d::FadeOutBLTiles::~FadeOutBLTiles() {
}

cocos2d::TurnOffTiles::~TurnOffTiles() {
}

cocos2d::ShakyTiles3D::~ShakyTiles3D() {
}

cocos2d::SplitRows::~SplitRows() {
}

cocos2d::ShuffleTiles::~ShuffleTiles() {
}

cocos2d::JumpTiles3D::~JumpTiles3D() {
}

cocos2d::SplitCols::~SplitCols() {
}

cocos2d::WavesTiles3D::~WavesTiles3D() {
}

cocos2d::ShatteredTiles3D::~ShatteredTiles3D() {
}

