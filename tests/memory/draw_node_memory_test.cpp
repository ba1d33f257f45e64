// A draw node whose memory runs out at every allocation a drawing makes, in
// turn: each way of drawing is given a node that already holds shapes (a
// few, or a part all but full, so that the new shape begins another), and
// the k-th allocation of the call fails, for k = 0, 1, ... until the call
// needs fewer. No call throws; a refused shape leaves the node exactly as it
// was (primitives, their vertices, its triangles, every index inside its
// part), the node refuses what follows until clear(), and then draws again.
// A call that gets its memory adds what a node that never ran short adds.
// The same with the node's polygons for a game's program made (both meshes
// grow with each shape, and both go back), and the making of those polygons
// failing at each allocation in turn (it throws and leaves none).
//
// A binary of its own: its operator new fails when asked to (t_failAfter).
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "2d/CCDrawNode.h"
#include "actions/CCActionCatmullRom.h"
#include "renderer/CCTriangleMesh.h"

namespace {
// Allocations left before one fails; below 0, none fails.
thread_local long t_failAfter = -1;
} // namespace

// The replacements below pair malloc with free; the compiler, seeing both
// inlined into a caller, takes them for the standard ones.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (t_failAfter == 0) {
        t_failAfter = -1;
        throw std::bad_alloc();
    }
    if (t_failAfter > 0) --t_failAfter;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace cocos2d;

namespace {

// A node whose polygons for a game's program can be made without a frame.
class PolygonNode : public DrawNode {
public:
    using DrawNode::makePolygonMesh;
};

// What a node holds, as far as a refused shape must leave it.
struct Held {
    size_t primitives, vertices, meshVertices, meshIndices, parts, polygonVertices, polygonIndices;
    bool operator==(const Held& o) const {
        return primitives == o.primitives && vertices == o.vertices && meshVertices == o.meshVertices &&
               meshIndices == o.meshIndices && parts == o.parts && polygonVertices == o.polygonVertices &&
               polygonIndices == o.polygonIndices;
    }
};

Held held(const DrawNode& n) {
    const TriangleMesh* m = n.getMesh();
    const TriangleMesh* p = n.getPolygonMesh();
    return Held{n.getPrimitives().size(), n.getVertices().size(), m ? m->getVertexCount() : 0,
                m ? m->getIndexCount() : 0, m ? m->getParts().size() : 0, p ? p->getVertexCount() : 0,
                p ? p->getIndexCount() : 0};
}

std::string describe(const Held& h) {
    return std::to_string(h.primitives) + " primitives, " + std::to_string(h.vertices) + " vertices, " +
           std::to_string(h.meshVertices) + "/" + std::to_string(h.meshIndices) + " mesh vertices/indices in " +
           std::to_string(h.parts) + " parts, " + std::to_string(h.polygonVertices) + "/" +
           std::to_string(h.polygonIndices) + " polygon vertices/indices";
}

// The meshes' own sums agree with their parts, and every triangle indexes its part.
void expectWholeMesh(const DrawNode& n, const std::string& what) {
    for (const TriangleMesh* m : {n.getMesh(), n.getPolygonMesh()}) {
        if (!m) continue;
        size_t vertices = 0, indices = 0;
        for (const TriangleMesh::Part& part : m->getParts()) {
            vertices += part.vertices.size();
            indices += part.indices.size();
            ASSERT_EQ(part.indices.size() % 3, 0u) << what;
            for (uint16_t i : part.indices) ASSERT_LT(i, part.vertices.size()) << what;
        }
        EXPECT_EQ(vertices, m->getVertexCount()) << what;
        EXPECT_EQ(indices, m->getIndexCount()) << what;
    }
}

const Color4F kGreen(0, 1, 0, 1), kHalfRed(1, 0, 0, 0.5f);

struct Drawing {
    const char* what;
    std::function<void(DrawNode*)> draw;
};

std::vector<Vec2> ring(size_t count) {
    std::vector<Vec2> v;
    for (size_t i = 0; i < count; ++i) {
        float a = 6.2831853f * float(i) / float(count);
        v.emplace_back(100 + 90 * std::cos(a), 100 + 90 * std::sin(a));
    }
    return v;
}

std::vector<Drawing> drawings() {
    static const std::vector<Vec2> square = {Vec2(0, 0), Vec2(8, 0), Vec2(8, 8), Vec2(0, 8)};
    static const std::vector<Vec2> big = ring(70000);  // more than a part
    static PointArray* points = [] {
        PointArray* a = PointArray::create(4);
        a->retain();  // kept to the end
        for (const Vec2& p : square) a->addControlPoint(p);
        return a;
    }();
    return {
        {"drawDot", [](DrawNode* n) { n->drawDot(Vec2(4, 4), 3, kGreen); }},
        {"drawSegment", [](DrawNode* n) { n->drawSegment(Vec2(1, 1), Vec2(9, 4), 2, kHalfRed); }},
        {"drawPoint", [](DrawNode* n) { n->drawPoint(Vec2(4, 4), 3, kGreen); }},
        {"drawPoints", [](DrawNode* n) { n->drawPoints(square.data(), 4, 2, kGreen); }},
        {"drawLine", [](DrawNode* n) { n->drawLine(Vec2(1, 1), Vec2(9, 4), kGreen); }},
        {"drawRect", [](DrawNode* n) { n->drawRect(Vec2(1, 1), Vec2(9, 4), kGreen); }},
        {"drawRect of four points",
         [](DrawNode* n) { n->drawRect(Vec2(0, 0), Vec2(5, 0), Vec2(5, 5), Vec2(0, 6), kGreen); }},
        {"drawPoly, closed", [](DrawNode* n) { n->drawPoly(square.data(), 4, true, kGreen); }},
        {"drawPoly, open", [](DrawNode* n) { n->drawPoly(square.data(), 4, false, kGreen); }},
        {"drawSolidRect", [](DrawNode* n) { n->drawSolidRect(Vec2(1, 1), Vec2(9, 4), kGreen); }},
        {"drawSolidPoly", [](DrawNode* n) { n->drawSolidPoly(square.data(), 4, kHalfRed); }},
        {"drawTriangle", [](DrawNode* n) { n->drawTriangle(Vec2(0, 0), Vec2(9, 0), Vec2(4, 8), kGreen); }},
        {"drawPolygon with a border",
         [](DrawNode* n) { n->drawPolygon(const_cast<Vec2*>(square.data()), 4, kHalfRed, 1, kGreen); }},
        {"drawPolygon of 70 000 vertices",
         [](DrawNode* n) { n->drawPolygon(const_cast<Vec2*>(big.data()), int(big.size()), kGreen, 0, kGreen); }},
        {"drawCircle, huge segment count",
         [](DrawNode* n) { n->drawCircle(Vec2(5, 5), 4, 0, UINT_MAX, true, 2, 1, kGreen); }},
        {"drawSolidCircle, huge segment count",
         [](DrawNode* n) { n->drawSolidCircle(Vec2(5, 5), 4, 0, UINT_MAX, kGreen); }},
        {"drawQuadBezier, huge segment count",
         [](DrawNode* n) { n->drawQuadBezier(Vec2(0, 0), Vec2(4, 9), Vec2(9, 0), UINT_MAX, kGreen); }},
        {"drawCubicBezier, huge segment count",
         [](DrawNode* n) { n->drawCubicBezier(Vec2(0, 0), Vec2(3, 9), Vec2(6, 9), Vec2(9, 0), UINT_MAX, kGreen); }},
        {"drawCardinalSpline, huge segment count",
         [](DrawNode* n) { n->drawCardinalSpline(points, 0.3f, UINT_MAX, kGreen); }},
        {"drawCatmullRom, huge segment count", [](DrawNode* n) { n->drawCatmullRom(points, UINT_MAX, kGreen); }},
    };
}

// A node with some shapes already: a few, or a part left with room for two
// vertices; with its polygons for a game's program made or not.
DrawNode* filledNode(bool partAlmostFull, bool polygons) {
    auto* n = new PolygonNode();
    n->init();
    n->drawSegment(Vec2(0, 0), Vec2(5, 5), 1, kGreen);
    n->drawDot(Vec2(3, 3), 2, kHalfRed);
    if (partAlmostFull) {
        while (n->getMesh()->getVertexCount() + 4 <= TriangleMesh::kPartVertices - 8)
            n->drawSegment(Vec2(0, 0), Vec2(5, 5), 1, kGreen);
        n->drawTriangle(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), kGreen);
        n->drawTriangle(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), kGreen);
        EXPECT_EQ(n->getMesh()->getParts().back().vertices.size(), TriangleMesh::kPartVertices - 2);
    }
    if (polygons) {
        EXPECT_NE(n->makePolygonMesh(), nullptr);
    }
    return n;
}

TEST(DrawNodeOutOfMemory, EveryAllocationOfEveryDrawingFailsInTurn) {
    for (const Drawing& d : drawings()) {
        for (int shape = 0; shape < 4; ++shape) {
            const bool almostFull = shape & 1, polygons = shape & 2;
            const std::string base = std::string(d.what) + (almostFull ? ", a part almost full" : ", a few shapes") +
                                     (polygons ? ", polygons made" : "");
            // What the drawing adds when memory does not run out.
            DrawNode* reference = filledNode(almostFull, polygons);
            const Held start = held(*reference);
            d.draw(reference);
            const Held whole = held(*reference);
            ASSERT_TRUE(reference->isTakingPrimitives()) << base;
            ASSERT_FALSE(whole == start) << base << ": the drawing adds something";
            reference->release();

            bool reachedEnd = false;
            for (long k = 0; k < 100000 && !reachedEnd; ++k) {
                const std::string what = base + ", allocation " + std::to_string(k) + " fails";
                DrawNode* n = filledNode(almostFull, polygons);
                ASSERT_TRUE(held(*n) == start) << what;
                t_failAfter = k;
                bool threw = false;
                try {
                    d.draw(n);
                } catch (...) {
                    threw = true;
                }
                reachedEnd = t_failAfter >= 0;  // the call needed no more than k allocations
                t_failAfter = -1;
                EXPECT_FALSE(threw) << what << ": the call threw";
                expectWholeMesh(*n, what);
                if (n->isTakingPrimitives()) {
                    // Nothing it needed failed (a failure it could do without).
                    EXPECT_TRUE(held(*n) == whole) << what << ": " << describe(held(*n)) << ", not "
                                                   << describe(whole);
                } else {
                    EXPECT_TRUE(held(*n) == start) << what << ": " << describe(held(*n)) << " after refusing, not "
                                                   << describe(start);
                    d.draw(n);
                    n->drawDot(Vec2(1, 1), 1, kGreen);
                    EXPECT_TRUE(held(*n) == start) << what << ": refused until clear()";
                    n->clear();
                    EXPECT_TRUE(n->isTakingPrimitives()) << what;
                    EXPECT_EQ(n->getPolygonMesh(), nullptr) << what << ": clear() drops the polygons";
                    n->drawDot(Vec2(1, 1), 1, kGreen);
                    EXPECT_EQ(held(*n).meshVertices, 4u) << what << ": drawing after clear()";
                }
                n->release();
                if (::testing::Test::HasFailure()) return;
            }
            EXPECT_TRUE(reachedEnd) << base << ": every allocation was tried";
        }
    }
}

TEST(DrawNodeOutOfMemory, MakingThePolygonsFailsAtEachAllocationInTurn) {
    bool reachedEnd = false;
    for (long k = 0; k < 100000 && !reachedEnd; ++k) {
        const std::string what = "allocation " + std::to_string(k) + " fails";
        auto* n = static_cast<PolygonNode*>(filledNode(true, false));
        const Held start = held(*n);
        t_failAfter = k;
        const TriangleMesh* made = nullptr;
        bool threw = false;
        try {
            made = n->makePolygonMesh();
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        reachedEnd = t_failAfter >= 0;
        t_failAfter = -1;
        if (threw) {
            EXPECT_EQ(n->getPolygonMesh(), nullptr) << what << ": no polygons are left half made";
            EXPECT_TRUE(held(*n) == start) << what;
            made = n->makePolygonMesh();
        }
        ASSERT_NE(made, nullptr) << what;
        EXPECT_EQ(made, n->getPolygonMesh()) << what;
        EXPECT_GT(made->getVertexCount(), start.meshVertices) << what << ": round ends take more vertices";
        expectWholeMesh(*n, what);
        EXPECT_TRUE(n->isTakingPrimitives()) << what;
        n->release();
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_TRUE(reachedEnd) << "every allocation was tried";
}

} // namespace
