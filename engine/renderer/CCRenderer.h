#pragma once
// The renderer: a queue of draw commands filled while the scene is visited
// and drawn in one pass (render) through GL. Relies on the director's
// projection and model-view stacks and on a current GL context; without one
// the queue is emptied undrawn and the log says once that drawing is off.
//
// How a node kind draws: it overrides
//     void draw(Renderer* renderer, const Mat4& transform, unsigned int flags)
// and adds commands there. `transform` is the node's model-view matrix
// (its node-to-world transform as visit computed it). Commands are values:
// the renderer copies what they hold when they are added, so a node may
// reuse one command object every frame and go away before the frame is drawn.
//   - QuadCommand: textured quads in the node's own space (vertices with
//     colour and texture coordinates, as a sprite keeps them); the renderer
//     transforms them by the command's transform when they are added.
//   - TrianglesCommand: vertices and 16-bit indices, the same otherwise.
//   - MeshCommand: a TriangleMesh the node keeps from frame to frame (it
//     builds its vertices once, as shapes are added), drawn with the
//     command's transform as model-view: a frame costs the upload and the
//     draw, not the building. The renderer holds the mesh until it is
//     drawn. A small mesh is copied like triangles, so that it batches.
//   - CustomCommand: a function called when the queue is drawn, with the
//     command's transform loaded on the director's model-view stack and the
//     program/blend state of earlier commands flushed (GL state changes,
//     stencil set-up, script drawing).
// Commands are drawn in the order of their global Z (the node's
// getGlobalZOrder()), then in the order they were added. Consecutive quad
// and triangle commands with the same texture, program state and blend
// function go out in one draw call.
// Memory that cannot be had while queueing or drawing (std::bad_alloc)
// drops what needed it from the frame, with one log line per run; it never
// ends the program.
//
// Typical node code:
//     void MyNode::draw(Renderer* renderer, const Mat4& transform, unsigned int) {
//         QuadCommand cmd;
//         cmd.init(_globalZOrder, texture->prepareGLTexture(), Renderer::programStateFor(this), _blendFunc,
//                  &_quad, 1, transform);
//         renderer->addCommand(cmd);
//     }
// A render texture between begin() and end() flushes the queue into its
// framebuffer (render() draws what is queued at once, to whatever target is
// bound).
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/ccTypes.h"
#include "math/Mat4.h"
#include "math/Vec3.h"
#include "renderer/CCTriangleMesh.h"

typedef unsigned int GLuint;

namespace cocos2d {

class GLProgram;
class GLProgramState;
class Node;

class RenderCommand {
public:
    enum class Type { CUSTOM_COMMAND, QUAD_COMMAND, TRIANGLES_COMMAND, MESH_COMMAND };
    explicit RenderCommand(Type type) : _type(type) {}
    Type getType() const { return _type; }
    float getGlobalOrder() const { return _globalOrder; }
    const Mat4& getModelView() const { return _modelView; }

protected:
    Type _type;
    float _globalOrder{0};
    Mat4 _modelView;
};

// Textured coloured geometry: quads or indexed triangles.
class TrianglesCommand : public RenderCommand {
public:
    struct Triangles {
        const V3F_C4B_T2F* verts{nullptr};
        const unsigned short* indices{nullptr};
        ssize_t vertCount{0};
        ssize_t indexCount{0};
    };
    TrianglesCommand() : RenderCommand(Type::TRIANGLES_COMMAND) {}
    // textureID 0 draws untextured (the program then should not sample).
    // A null program state uses the position-texture-colour program (or
    // position-colour for texture 0).
    void init(float globalOrder, GLuint textureID, GLProgramState* programState, const BlendFunc& blend,
              const Triangles& triangles, const Mat4& modelView);
    GLuint getTextureID() const { return _textureID; }
    GLProgramState* getGLProgramState() const { return _programState; }
    const BlendFunc& getBlendType() const { return _blend; }
    const Triangles& getTriangles() const { return _triangles; }

protected:
    explicit TrianglesCommand(Type type) : RenderCommand(type) {}
    GLuint _textureID{0};
    GLProgramState* _programState{nullptr};
    BlendFunc _blend{BlendFunc::ALPHA_PREMULTIPLIED};
    Triangles _triangles;
};

// N quads (two triangles each).
class QuadCommand : public TrianglesCommand {
public:
    QuadCommand() : TrianglesCommand(Type::QUAD_COMMAND) {}
    void init(float globalOrder, GLuint textureID, GLProgramState* programState, const BlendFunc& blend,
              const V3F_C4B_T2F_Quad* quads, ssize_t quadCount, const Mat4& modelView);
    const V3F_C4B_T2F_Quad* getQuads() const { return _quads; }
    ssize_t getQuadCount() const { return _quadCount; }

protected:
    const V3F_C4B_T2F_Quad* _quads{nullptr};
    ssize_t _quadCount{0};
};

// A mesh in its node's space. A null program state draws with the
// position-length-texture-colour program (texture coordinates longer than
// one are outside round shapes). `opacity` (0 to 1) scales every alpha, and
// with `premultiply` the colours are drawn premultiplied by their alpha.
class MeshCommand : public RenderCommand {
public:
    MeshCommand() : RenderCommand(Type::MESH_COMMAND) {}
    void init(float globalOrder, GLProgramState* programState, const BlendFunc& blend,
              std::shared_ptr<const TriangleMesh> mesh, const Mat4& modelView, float opacity, bool premultiply);
    GLProgramState* getGLProgramState() const { return _programState; }
    const BlendFunc& getBlendType() const { return _blend; }
    const std::shared_ptr<const TriangleMesh>& getMesh() const { return _mesh; }
    float getOpacity() const { return _opacity; }
    bool isPremultiplied() const { return _premultiply; }

protected:
    GLProgramState* _programState{nullptr};
    BlendFunc _blend{BlendFunc::ALPHA_PREMULTIPLIED};
    std::shared_ptr<const TriangleMesh> _mesh;
    float _opacity{1};
    bool _premultiply{true};
};

class CustomCommand : public RenderCommand {
public:
    CustomCommand() : RenderCommand(Type::CUSTOM_COMMAND) {}
    void init(float globalOrder, const Mat4& modelView);
    void init(float globalOrder) { init(globalOrder, Mat4::IDENTITY); }
    std::function<void()> func;
};

class Renderer {
public:
    Renderer();
    ~Renderer();

    // Copies the command into the queue.
    void addCommand(const QuadCommand& command);
    void addCommand(const TrianglesCommand& command);
    void addCommand(const CustomCommand& command);
    void addCommand(const MeshCommand& command);
    // Draws the queue (global Z, then arrival) and empties it. Commands a
    // custom command adds while it runs are drawn after this pass's commands
    // (or at once, when it calls render() itself, as a render texture does).
    void render();
    // Empties the queue without drawing.
    void clear();
    ssize_t getQueuedCount() const { return ssize_t(_queue.size()); }

    // Draw calls and vertices since the last resetStats() (the director
    // resets them when a frame starts).
    unsigned int getDrawnBatches() const { return _drawnBatches; }
    unsigned int getDrawnVertices() const { return _drawnVertices; }
    void resetStats() {
        _drawnBatches = 0;
        _drawnVertices = 0;
    }
    // Counts one draw call made outside the queue (custom drawing).
    void addDrawnBatches(unsigned int n) { _drawnBatches += n; }

    // True when a GL context is current and the default programs are
    // linked (they are built again once one appears). Logs once, the first
    // time it is false, that drawing is off.
    bool isDrawing();

    // The program state a node draws with: its program state, or the
    // shared state of the program set with setGLProgram when that differs;
    // null (the renderer's default program) when it has neither.
    static GLProgramState* programStateFor(const Node* node);

    // GL state the draw code shares: the blend function and the bound texture
    // are applied only when they change within a pass.
    static void applyBlend(const BlendFunc& blend);
    static void bindTexture(GLuint texture);
    // Forgets the applied state (after drawing outside the renderer).
    static void invalidateState();

private:
    // A vertex of the frame's arena: in world space, with a third texture
    // coordinate for the mesh program's round shapes (0 for the others).
    struct ArenaVertex {
        Vec3 position;
        Color4B color;
        Vec3 texCoords;
    };
    struct Entry {
        RenderCommand::Type type;
        float globalOrder;
        uint32_t arrival;
        // triangles: a range of the vertex and index arenas
        GLuint textureID;
        GLProgramState* programState;  // retained while queued
        BlendFunc blend;
        uint32_t firstVertex;
        uint32_t vertexCount;
        uint32_t firstIndex;
        uint32_t indexCount;
        // custom, mesh
        size_t customIndex;
        size_t meshIndex;
    };
    // A queued mesh: what it held when queued, where and how to draw it.
    struct MeshDraw {
        std::shared_ptr<const TriangleMesh> mesh;
        TriangleMesh::Mark end;
        Mat4 modelView;
        float opacity;
        bool premultiply;
    };
    void queueTriangles(const TrianglesCommand& command, const V3F_C4B_T2F* verts, ssize_t vertCount,
                        const unsigned short* indices, ssize_t indexCount, bool quads);
    void flushBatch(const std::vector<const Entry*>& batch, const std::vector<ArenaVertex>& vertices,
                    const std::vector<uint32_t>& indices);
    void queueMeshTriangles(const MeshCommand& command, GLProgramState* state);
    void drawMesh(const Entry& entry, const MeshDraw& draw);
    bool beginDraw(GLProgramState* state, const Mat4& modelView);
    GLProgramState* defaultState(GLuint textureID);

    std::vector<Entry> _queue;
    std::vector<ArenaVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<CustomCommand> _customs;
    std::vector<MeshDraw> _meshes;
    std::vector<TriangleMesh::Vertex> _meshColours;  // a mesh part in the colours it is drawn with
    uint32_t _arrival{0};
    unsigned int _drawnBatches{0};
    unsigned int _drawnVertices{0};
    bool _loggedOff{false};
};

} // namespace cocos2d
