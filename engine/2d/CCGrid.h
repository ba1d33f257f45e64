#pragma once
// Grids that nodes draw through: a grid divides the texture a node grid
// renders into cells. Grid3D keeps one vertex per cell corner (moved by the
// 3D grid actions), TiledGrid3D four corners per cell (tiles that move on
// their own). Each keeps the original positions beside the current ones.
// A node grid draws its node into a texture of the window's size, then the
// grid's mesh with that texture (mesh()); the drawing calls here keep no state.
#include <vector>
#include "base/lv_core_forward.h"
#include "base/CCRef.h"
#include "base/ccTypes.h"
#include "math/CCGeometry.h"

namespace cocos2d {

// The four corners of a tile.
struct Quad3 {
    Vec3 bl, br, tl, tr;
};

class GridBase : public Ref {
public:
    // A grid over the screen (win size in pixels), or over a texture.
    static GridBase* create(const Size& gridSize);
    static GridBase* create(const Size& gridSize, Texture2D* texture, bool flipped);
    GridBase() {}
    ~GridBase() override;
    bool initWithSize(const Size& gridSize);
    bool initWithSize(const Size& gridSize, Texture2D* texture, bool flipped);

    bool isActive() const { return _active; }
    void setActive(bool active) { _active = active; }
    const Size& getGridSize() const { return _gridSize; }
    void setGridSize(const Size& value) { _gridSize = value; }
    int getReuseGrid() const { return _reuseGrid; }
    void setReuseGrid(int value) { _reuseGrid = value; }
    const Vec2& getStep() const { return _step; }
    void setStep(const Vec2& value) { _step = value; }
    bool isTextureFlipped() const { return _textureFlipped; }
    void setTextureFlipped(bool value) { _textureFlipped = value; }

    // Drawing through the grid (no rendering here).
    void beforeDraw() {}
    void afterDraw(Node* target) { (void)target; }
    void set2DProjection() {}
    virtual void beforeBlit() {}
    virtual void afterBlit() {}
    virtual void blit() {}
    // Takes the current positions as the originals of the next effect
    // (while the reuse counter lasts).
    virtual void reuse() {}
    // Lays the positions out on the grid again.
    virtual void calculateVertexPoints() {}
    // The mesh to draw: the current positions, showing the texture at the
    // original ones (texture coordinates over a texture of the given size,
    // rows from the bottom). Empty when the grid holds no cells or more
    // vertices than 16-bit indices reach.
    virtual void mesh(std::vector<V3F_C4B_T2F>& verts, std::vector<unsigned short>& indices,
                      const Size& textureSize) const;

    // The cells across and up that the grid really holds: the grid size
    // within 0..kMaxCells in each direction (a size out of range, negative
    // or not a number holds none).
    int columns() const;
    int rows() const;
    static constexpr int kMaxCells = 256;

protected:
    bool _active{false};
    Size _gridSize;
    int _reuseGrid{0};
    Vec2 _step;
    bool _textureFlipped{false};
};

class Grid3D : public GridBase {
public:
    static Grid3D* create(const Size& gridSize);
    static Grid3D* create(const Size& gridSize, Texture2D* texture, bool flipped);
    Grid3D() {}
    ~Grid3D() override;
    bool getNeedDepthTestForBlit() const { return _needDepthTestForBlit; }
    void setNeedDepthTestForBlit(bool value) { _needDepthTestForBlit = value; }

    // The vertex at a grid point (0..columns, 0..rows); outside the grid a
    // read gives the origin and a write does nothing.
    Vec3 getVertex(const Vec2& pos) const;
    Vec3 getOriginalVertex(const Vec2& pos) const;
    void setVertex(const Vec2& pos, const Vec3& vertex);

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;
    void mesh(std::vector<V3F_C4B_T2F>& verts, std::vector<unsigned short>& indices,
              const Size& textureSize) const override;

protected:
    int vertexIndex(const Vec2& pos) const;
    bool _needDepthTestForBlit{false};
    std::vector<Vec3> _vertices;
    std::vector<Vec3> _originalVertices;
};

class TiledGrid3D : public GridBase {
public:
    static TiledGrid3D* create(const Size& gridSize);
    static TiledGrid3D* create(const Size& gridSize, Texture2D* texture, bool flipped);
    TiledGrid3D() {}
    ~TiledGrid3D() override;

    // The tile of a cell (0..columns-1, 0..rows-1); outside the grid a read
    // gives a tile of zeros and a write does nothing.
    Quad3 getTile(const Vec2& pos) const;
    Quad3 getOriginalTile(const Vec2& pos) const;
    void setTile(const Vec2& pos, const Quad3& coords);

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;
    void mesh(std::vector<V3F_C4B_T2F>& verts, std::vector<unsigned short>& indices,
              const Size& textureSize) const override;

protected:
    int tileIndex(const Vec2& pos) const;
    std::vector<Quad3> _tiles;
    std::vector<Quad3> _originalTiles;
};

} // namespace cocos2d
