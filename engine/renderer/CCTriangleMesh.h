#pragma once
// Coloured triangles a node keeps from frame to frame in its own space, so
// that a frame only hands them to GL: vertices (position, colour, texture
// coordinates) in parts of at most 65536 vertices, each part indexed with 16
// bits. Colours are kept as given (not premultiplied); the renderer applies
// the node's opacity and the premultiplication its blend function wants when
// it draws.
//
// Texture coordinates (u, v, h) mark round shapes for the mesh program
// (GLProgramCache::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR): a fragment
// is drawn when max(|u| - h, 0)² + v² ≤ 1. A disc of radius r is a square
// of side 2r with (u, v) from -1 to 1 and h = 0; a segment with round ends
// a rectangle around it, u along it from -(h + 1) to h + 1, v across from
// -1 to 1, h its half length over r. (0, 0, 0) is always inside.
//
// A mesh only grows, shape by shape, until its owner drops it: the renderer
// holds a mesh (shared) from the command that queues it to the draw and draws
// what it held at the command, so the owner may add to it, or drop it and
// start another, in between. Parts already filled are never written again.
//
// Growing may throw std::bad_alloc; a shape that fails half-way is undone
// by going back to the mark taken before it (rollback never throws).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ccTypes.h"
#include "math/Vec2.h"
#include "math/Vec3.h"

namespace cocos2d {

class TriangleMesh {
public:
    static constexpr size_t kPartVertices = 65536;

    struct Vertex {
        Vec2 position;
        Color4B color;
        Vec3 texCoords;
    };
    struct Part {
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        bool opaque{true};  // every colour's alpha is 255
    };
    // The end of the mesh: its part count and the last part's sizes.
    struct Mark {
        size_t parts{0};
        size_t vertices{0};
        size_t indices{0};
    };

    bool empty() const { return _vertexCount == 0; }
    size_t getVertexCount() const { return _vertexCount; }
    size_t getIndexCount() const { return _indexCount; }
    const std::vector<Part>& getParts() const { return _parts; }

    Mark mark() const;
    // Drops everything added after the mark.
    void rollback(const Mark& mark) noexcept;

    // Makes room for a shape of `count` vertices (at most kPartVertices) that
    // index each other: a new part begins when the last one has too little.
    void beginShape(size_t count);
    // Whether the last part has room for `count` more vertices.
    bool fits(size_t count) const;
    // A vertex of the last part; the index to use in triangles.
    uint16_t addVertex(const Vec2& position, const Color4B& color, const Vec3& texCoords = Vec3());
    void addTriangle(uint16_t a, uint16_t b, uint16_t c);

private:
    std::vector<Part> _parts;
    size_t _vertexCount{0};
    size_t _indexCount{0};
};

} // namespace cocos2d
