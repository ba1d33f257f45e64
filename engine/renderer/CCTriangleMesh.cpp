#include "renderer/CCTriangleMesh.h"

namespace cocos2d {

TriangleMesh::Mark TriangleMesh::mark() const {
    Mark m;
    m.parts = _parts.size();
    if (!_parts.empty()) {
        m.vertices = _parts.back().vertices.size();
        m.indices = _parts.back().indices.size();
    }
    return m;
}

void TriangleMesh::rollback(const Mark& m) noexcept {
    while (_parts.size() > m.parts) {
        _vertexCount -= _parts.back().vertices.size();
        _indexCount -= _parts.back().indices.size();
        _parts.pop_back();
    }
    if (_parts.empty()) return;
    Part& last = _parts.back();
    if (last.vertices.size() > m.vertices) {
        _vertexCount -= last.vertices.size() - m.vertices;
        last.vertices.resize(m.vertices);
    }
    if (last.indices.size() > m.indices) {
        _indexCount -= last.indices.size() - m.indices;
        last.indices.resize(m.indices);
    }
    // A colour that made the part translucent may be gone: the flag only
    // costs a conversion when it stays false, so it is not recomputed.
}

bool TriangleMesh::fits(size_t count) const {
    return !_parts.empty() && kPartVertices - _parts.back().vertices.size() >= count;
}

void TriangleMesh::beginShape(size_t count) {
    if (fits(count)) return;
    // The part left behind is written no more: its indices give back what
    // their last doubling reserved (the call keeps them on failure).
    if (!_parts.empty()) _parts.back().indices.shrink_to_fit();
    _parts.emplace_back();
}

uint16_t TriangleMesh::addVertex(const Vec2& position, const Color4B& color, const Vec3& texCoords) {
    Part& part = _parts.back();
    Vertex v;
    v.position = position;
    v.color = color;
    v.texCoords = texCoords;
    part.vertices.push_back(v);
    if (color.a != 255) part.opaque = false;
    ++_vertexCount;
    return static_cast<uint16_t>(part.vertices.size() - 1);
}

void TriangleMesh::addTriangle(uint16_t a, uint16_t b, uint16_t c) {
    std::vector<uint16_t>& indices = _parts.back().indices;
    size_t before = indices.size();
    try {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    } catch (...) {
        indices.resize(before);
        throw;
    }
    _indexCount += 3;
}

} // namespace cocos2d
