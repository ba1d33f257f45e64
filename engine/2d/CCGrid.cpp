/*
 * Creates grids, lays out their points and turns them into meshes. Each `create` builds a grid and
 * runs `initWithSize`, which works out the cell step from the texture's pixel size, or the
 * window's when there is no texture, then calls the virtual `calculateVertexPoints` to fill the
 * current and original positions. Grid actions then read and write points by grid position through
 * index helpers that reject anything off the grid. `reuse` copies the current positions into the
 * originals while the counter lasts. `mesh` turns the current positions into vertices, with
 * texture coordinates taken from the original ones, plus 16-bit triangle indices.
 */
#include "2d/CCGrid.h"

#include <cmath>

#include "base/CCDirector.h"
#include "base/lv_core_shells.h"

namespace cocos2d {

namespace {
// A grid dimension as a count of cells: 0 for what is out of range.
int cellCount(float v) {
    // The negated test also rejects NaN. For example, 2.7 gives 2 cells, while 0.5 or 300 give 0.
    if (!(v >= 1.0f) || v > float(GridBase::kMaxCells)) return 0;
    return int(v);
}

// A grid point as an index 0..limit-1, or -1 when it is not on the grid.
int gridCoordinate(float v, int limit) {
    // Gives -1 for NaN, negatives and anything at or past the limit. With limit 3, 2.9 gives 2 and
    // 3.0 gives -1.
    if (!(v >= 0.0f) || v >= float(limit)) return -1;
    return int(v);
}

// A failed init deletes the grid, so the caller gets null. On success the grid is autoreleased and
// handed back.
template <class G>
G* made(G* grid, bool ok) {
    if (!grid) return nullptr;
    if (!ok) {
        delete grid;
        return nullptr;
    }
    grid->autorelease();
    return grid;
}
} // namespace

// --- GridBase

GridBase::~GridBase() {
}

GridBase* GridBase::create(const Size& gridSize) {
    auto* ret = new (std::nothrow) GridBase();
    // When `new (std::nothrow)` returns null, the `&&` skips init and `made` returns null.
    return made(ret, ret && ret->initWithSize(gridSize));
}

GridBase* GridBase::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    auto* ret = new (std::nothrow) GridBase();
    return made(ret, ret && ret->initWithSize(gridSize, texture, flipped));
}

bool GridBase::initWithSize(const Size& gridSize) { return initWithSize(gridSize, nullptr, false); }

// This runs after construction, so the virtual `calculateVertexPoints` reaches the subclass's
// override.
bool GridBase::initWithSize(const Size& gridSize, Texture2D* texture, bool flipped) {
    _gridSize = gridSize;
    _textureFlipped = flipped;
    _active = false;
    _reuseGrid = 0;
    // The cells divide the texture, or the screen when there is none.
    Size covered = texture ? texture->getContentSizeInPixels() : Director::getInstance()->getWinSizeInPixels();
    int cols = columns(), rws = rows();
    // For a 512x256 texture and a 4x2 grid, the step is (128, 128). A grid with no columns or rows
    // gets a step of 0 in that direction.
    _step = Vec2(cols > 0 ? covered.width / float(cols) : 0.0f, rws > 0 ? covered.height / float(rws) : 0.0f);
    calculateVertexPoints();
    return true;
}

int GridBase::columns() const { return cellCount(_gridSize.width); }

int GridBase::rows() const { return cellCount(_gridSize.height); }

// --- Grid3D

Grid3D::~Grid3D() {
}

Grid3D* Grid3D::create(const Size& gridSize) {
    auto* ret = new (std::nothrow) Grid3D();
    return made(ret, ret && ret->initWithSize(gridSize));
}

Grid3D* Grid3D::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    auto* ret = new (std::nothrow) Grid3D();
    return made(ret, ret && ret->initWithSize(gridSize, texture, flipped));
}

int Grid3D::vertexIndex(const Vec2& pos) const {
    int cols = columns(), rws = rows();
    // The check fails whenever the vertex count no longer matches the grid size, for example after
    // `setGridSize` without a new layout. In that case every lookup misses.
    if (_vertices.size() != size_t(cols + 1) * size_t(rws + 1) || _vertices.size() < 4) return -1;
    int x = gridCoordinate(pos.x, cols + 1), y = gridCoordinate(pos.y, rws + 1);
    if (x < 0 || y < 0) return -1;
    // Points run up each column. In a 4x2 grid each column has 3 points, so point (3, 1) is 3*3+1
    // = 10.
    return x * (rws + 1) + y;
}

Vec3 Grid3D::getVertex(const Vec2& pos) const {
    int i = vertexIndex(pos);
    return i < 0 ? Vec3() : _vertices[size_t(i)];
}

Vec3 Grid3D::getOriginalVertex(const Vec2& pos) const {
    int i = vertexIndex(pos);
    return i < 0 ? Vec3() : _originalVertices[size_t(i)];
}

void Grid3D::setVertex(const Vec2& pos, const Vec3& vertex) {
    int i = vertexIndex(pos);
    if (i >= 0) _vertices[size_t(i)] = vertex;
}

void Grid3D::blit() {}

// Each call uses up one unit of the reuse count. At zero the originals stay as they are.
void Grid3D::reuse() {
    if (_reuseGrid > 0) {
        _originalVertices = _vertices;
        --_reuseGrid;
    }
}

void Grid3D::calculateVertexPoints() {
    int cols = columns(), rws = rows();
    _vertices.clear();
    if (cols > 0 && rws > 0) {
        _vertices.reserve(size_t(cols + 1) * size_t(rws + 1));
        // A 2x2 grid gives 3*3 = 9 points, spaced one step apart from the origin.
        for (int x = 0; x <= cols; ++x)
            for (int y = 0; y <= rws; ++y) _vertices.emplace_back(float(x) * _step.x, float(y) * _step.y, 0.0f);
    }
    // The originals start equal to the current points, so a new layout shows the texture
    // undistorted.
    _originalVertices = _vertices;
}

// --- TiledGrid3D

TiledGrid3D::~TiledGrid3D() {
}

TiledGrid3D* TiledGrid3D::create(const Size& gridSize) {
    auto* ret = new (std::nothrow) TiledGrid3D();
    return made(ret, ret && ret->initWithSize(gridSize));
}

TiledGrid3D* TiledGrid3D::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    auto* ret = new (std::nothrow) TiledGrid3D();
    return made(ret, ret && ret->initWithSize(gridSize, texture, flipped));
}

int TiledGrid3D::tileIndex(const Vec2& pos) const {
    int cols = columns(), rws = rows();
    // Tiles are stored column by column: cell (x, y) is x * rows + y.
    if (_tiles.size() != size_t(cols) * size_t(rws) || _tiles.empty()) return -1;
    int x = gridCoordinate(pos.x, cols), y = gridCoordinate(pos.y, rws);
    if (x < 0 || y < 0) return -1;
    return x * rws + y;
}

Quad3 TiledGrid3D::getTile(const Vec2& pos) const {
    int i = tileIndex(pos);
    return i < 0 ? Quad3() : _tiles[size_t(i)];
}

Quad3 TiledGrid3D::getOriginalTile(const Vec2& pos) const {
    int i = tileIndex(pos);
    return i < 0 ? Quad3() : _originalTiles[size_t(i)];
}

void TiledGrid3D::setTile(const Vec2& pos, const Quad3& coords) {
    int i = tileIndex(pos);
    if (i >= 0) _tiles[size_t(i)] = coords;
}

void TiledGrid3D::blit() {}

void TiledGrid3D::reuse() {
    if (_reuseGrid > 0) {
        _originalTiles = _tiles;
        --_reuseGrid;
    }
}

void TiledGrid3D::calculateVertexPoints() {
    int cols = columns(), rws = rows();
    _tiles.clear();
    if (cols > 0 && rws > 0) {
        _tiles.reserve(size_t(cols) * size_t(rws));
        for (int x = 0; x < cols; ++x) {
            for (int y = 0; y < rws; ++y) {
                float x1 = float(x) * _step.x, x2 = x1 + _step.x;
                float y1 = float(y) * _step.y, y2 = y1 + _step.y;
                // Corner order is bl, br, tl, tr, and `mesh` depends on it for its triangles.
                _tiles.push_back(Quad3{Vec3(x1, y1, 0), Vec3(x2, y1, 0), Vec3(x1, y2, 0), Vec3(x2, y2, 0)});
            }
        }
    }
    _originalTiles = _tiles;
}

// --- meshes

namespace {
V3F_C4B_T2F meshVertex(const Vec3& at, const Vec3& original, const Size& textureSize) {
    V3F_C4B_T2F v;
    v.vertices = at;
    v.colors = Color4B::WHITE;
    // The texture is sampled at the original position, so a moved point drags its texel along. For
    // example, an original x of 128 on a 512-wide texture gives 0.25. A zero texture size gives 0.
    v.texCoords = Tex2F(textureSize.width > 0 ? original.x / textureSize.width : 0.0f,
                        textureSize.height > 0 ? original.y / textureSize.height : 0.0f);
    return v;
}
} // namespace

void GridBase::mesh(std::vector<V3F_C4B_T2F>& verts, std::vector<unsigned short>& indices, const Size&) const {
    verts.clear();
    indices.clear();
}

void Grid3D::mesh(std::vector<V3F_C4B_T2F>& verts, std::vector<unsigned short>& indices,
                  const Size& textureSize) const {
    verts.clear();
    indices.clear();
    int cols = columns(), rws = rows();
    // 16-bit indices reach only vertex 65535, so larger meshes are left empty.
    if (_vertices.size() != size_t(cols + 1) * size_t(rws + 1) || _vertices.size() > 65536 || cols <= 0) return;
    // The originals match the current vertices in count, because `calculateVertexPoints` and
    // `reuse` assign them together.
    for (size_t i = 0; i < _vertices.size(); ++i) verts.push_back(meshVertex(_vertices[i], _originalVertices[i], textureSize));
    // Vertices run up each column: (x, y) is x * (rows + 1) + y.
    for (int x = 0; x < cols; ++x) {
        for (int y = 0; y < rws; ++y) {
            auto at = [&](int cx, int cy) { return (unsigned short)(cx * (rws + 1) + cy); };
            // Each cell becomes two triangles, (x,y)-(x+1,y)-(x,y+1) and
            // (x+1,y)-(x+1,y+1)-(x,y+1).
            for (unsigned short k : {at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)})
                indices.push_back(k);
        }
    }
}

void TiledGrid3D::mesh(std::vector<V3F_C4B_T2F>& verts, std::vector<unsigned short>& indices,
                       const Size& textureSize) const {
    verts.clear();
    indices.clear();
    // Each tile takes 4 vertices, so at most 16384 tiles fit. A full 256x256 grid has 65536 tiles
    // and gives an empty mesh.
    if (_tiles.empty() || _tiles.size() * 4 > 65536 || _tiles.size() != _originalTiles.size()) return;
    for (size_t i = 0; i < _tiles.size(); ++i) {
        const Quad3& t = _tiles[i];
        const Quad3& o = _originalTiles[i];
        unsigned short k = (unsigned short)verts.size();
        verts.push_back(meshVertex(t.bl, o.bl, textureSize));
        verts.push_back(meshVertex(t.br, o.br, textureSize));
        verts.push_back(meshVertex(t.tl, o.tl, textureSize));
        verts.push_back(meshVertex(t.tr, o.tr, textureSize));
        // The two triangles are bl-br-tl and br-tr-tl. The vertices are not shared, so each tile
        // can move apart from its neighbours.
        for (unsigned short d : {0, 1, 2, 1, 3, 2}) indices.push_back((unsigned short)(k + d));
    }
}

} // namespace cocos2d
