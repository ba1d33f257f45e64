// The renderer's queue and its one drawing pass: commands copied into arenas
// (vertices already in world space), sorted by global Z then arrival, and
// drawn in batches through the default or the node's program with client-side
// vertex arrays (the compatibility-profile context allows them, and nothing
// has to be kept in GL between frames).
#include "renderer/CCRenderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <new>

#include "2d/CCNode.h"
#include "base/CCDirector.h"
#include "base/ccMacros.h"
#include "platform/CCPlatformMacros.h"
#include "renderer/CCGLProgram.h"
#include "renderer/CCGLProgramCache.h"
#include "renderer/CCGLProgramState.h"
#include "renderer/ccGLStateCache.h"

namespace cocos2d {

void log(const char* format, ...);

// --- commands

void TrianglesCommand::init(float globalOrder, GLuint textureID, GLProgramState* programState,
                            const BlendFunc& blend, const Triangles& triangles, const Mat4& modelView) {
    _globalOrder = globalOrder;
    _textureID = textureID;
    _programState = programState;
    _blend = blend;
    _triangles = triangles;
    _modelView = modelView;
}

void QuadCommand::init(float globalOrder, GLuint textureID, GLProgramState* programState, const BlendFunc& blend,
                       const V3F_C4B_T2F_Quad* quads, ssize_t quadCount, const Mat4& modelView) {
    _globalOrder = globalOrder;
    _textureID = textureID;
    _programState = programState;
    _blend = blend;
    _quads = quads;
    _quadCount = quads && quadCount > 0 ? quadCount : 0;
    _triangles = Triangles();
    _modelView = modelView;
}

void MeshCommand::init(float globalOrder, GLProgramState* programState, const BlendFunc& blend,
                       std::shared_ptr<const TriangleMesh> mesh, const Mat4& modelView, float opacity,
                       bool premultiply) {
    _globalOrder = globalOrder;
    _programState = programState;
    _blend = blend;
    _mesh = std::move(mesh);
    _modelView = modelView;
    _opacity = opacity >= 1 ? 1 : opacity > 0 ? opacity : 0;
    _premultiply = premultiply;
}

void CustomCommand::init(float globalOrder, const Mat4& modelView) {
    _globalOrder = globalOrder;
    _modelView = modelView;
}

// --- GL state shared by the draw code

namespace {
bool s_blendKnown = false;
BlendFunc s_blend{0, 0};
bool s_textureKnown = false;
GLuint s_texture = 0;

// Turns off the vertex arrays past the engine's three: a script may have
// left one enabled, pointing into a buffer shorter than a batch.
void disableScriptAttribArrays() {
    static GLint count = 0;
    if (count == 0) {
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
        if (count > 64) count = 64;
    }
    for (GLint i = 3; i < count; ++i) glDisableVertexAttribArray(GLuint(i));
}

// What could not be allocated is dropped from the frame; the log says so
// once a run.
void logOutOfMemory() {
    static bool logged = false;
    if (logged) return;
    logged = true;
    cocos2d::log("Drawing ran out of memory: what did not fit is left out of the frame");
}

// A mesh with at most this many vertices is copied into the frame's
// triangles, to batch with its neighbours; a larger one is drawn in place.
constexpr size_t kCopiedMeshVertices = 4096;

// A mesh colour (kept as given) as drawn: its alpha scaled by the opacity,
// and premultiplied when the blend function wants it.
struct ColourRule {
    float opacity;
    bool premultiply;
    // Whether colours of the part are drawn as kept.
    bool keeps(const TriangleMesh::Part& part) const { return opacity >= 1 && (!premultiply || part.opaque); }
    Color4B operator()(const Color4B& c) const {
        float a = c.a * opacity;
        float k = premultiply ? a / 255.0f : 1.0f;
        auto byte = [](float v) { return GLubyte(v >= 255 ? 255 : v > 0 ? v + 0.5f : 0); };
        return Color4B(byte(c.r * k), byte(c.g * k), byte(c.b * k), byte(a));
    }
};
} // namespace

void Renderer::applyBlend(const BlendFunc& blend) {
    if (s_blendKnown && s_blend == blend) return;
    glEnable(GL_BLEND);
    glBlendFunc(blend.src, blend.dst);
    s_blend = blend;
    s_blendKnown = true;
}

void Renderer::bindTexture(GLuint texture) {
    if (s_textureKnown && s_texture == texture) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    s_texture = texture;
    s_textureKnown = true;
}

void Renderer::invalidateState() {
    s_blendKnown = false;
    s_textureKnown = false;
}

GLProgramState* Renderer::programStateFor(const Node* node) {
    if (!node) return nullptr;
    GLProgramState* state = node->getGLProgramState();
    GLProgram* program = node->getGLProgram();
    if (!program || (state && state->getGLProgram() == program)) return state;
    return GLProgramState::getOrCreateWithGLProgram(program);
}

// --- the queue

Renderer::Renderer() {}

Renderer::~Renderer() { clear(); }

void Renderer::queueTriangles(const TrianglesCommand& command, const V3F_C4B_T2F* verts, ssize_t vertCount,
                              const unsigned short* indices, ssize_t indexCount, bool quads) {
    if (!verts || vertCount <= 0) return;
    if (!quads && (!indices || indexCount <= 0)) return;
    Entry e{};
    e.type = command.getType();
    e.globalOrder = command.getGlobalOrder();
    e.arrival = _arrival++;
    e.textureID = command.getTextureID();
    e.programState = command.getGLProgramState();
    if (e.programState) e.programState->retain();
    e.blend = command.getBlendType();
    e.firstVertex = uint32_t(_vertices.size());
    e.vertexCount = uint32_t(vertCount);
    e.firstIndex = uint32_t(_indices.size());

    const Mat4& mv = command.getModelView();
    bool identity = mv.isIdentity();
    try {
        for (ssize_t i = 0; i < vertCount; ++i) {
            ArenaVertex v;
            v.position = verts[i].vertices;
            v.color = verts[i].colors;
            v.texCoords = Vec3(verts[i].texCoords.u, verts[i].texCoords.v, 0);
            if (!identity) mv.transformPoint(&v.position);
            _vertices.push_back(v);
        }
        if (quads) {
            // Each quad is stored tl, bl, tr, br: two triangles over the strip order.
            for (uint32_t q = 0; q < uint32_t(vertCount / 4); ++q) {
                uint32_t b = e.firstVertex + q * 4;
                for (uint32_t k : {0u, 1u, 2u, 3u, 2u, 1u}) _indices.push_back(b + k);
            }
        } else {
            for (ssize_t i = 0; i < indexCount; ++i) {
                // An index past the command's own vertices would read another
                // command's: it is clamped to the last vertex.
                uint32_t idx = indices[i] < vertCount ? indices[i] : uint32_t(vertCount - 1);
                _indices.push_back(e.firstVertex + idx);
            }
        }
        e.indexCount = uint32_t(_indices.size()) - e.firstIndex;
        _queue.push_back(e);
    } catch (const std::bad_alloc&) {
        _vertices.resize(e.firstVertex);
        _indices.resize(e.firstIndex);
        if (e.programState) e.programState->release();
        logOutOfMemory();
    }
}

void Renderer::queueMeshTriangles(const MeshCommand& command, GLProgramState* state) {
    const TriangleMesh& mesh = *command.getMesh();
    Entry e{};
    e.type = RenderCommand::Type::TRIANGLES_COMMAND;
    e.globalOrder = command.getGlobalOrder();
    e.arrival = _arrival++;
    e.textureID = 0;
    e.programState = state;
    e.blend = command.getBlendType();
    e.firstVertex = uint32_t(_vertices.size());
    e.firstIndex = uint32_t(_indices.size());
    const ColourRule colour{command.getOpacity(), command.isPremultiplied()};
    const Mat4& mv = command.getModelView();
    try {
        for (const TriangleMesh::Part& part : mesh.getParts()) {
            const bool keep = colour.keeps(part);
            const uint32_t base = uint32_t(_vertices.size());
            for (const TriangleMesh::Vertex& in : part.vertices) {
                ArenaVertex v;
                v.position = Vec3(in.position.x, in.position.y, 0);
                mv.transformPoint(&v.position);
                v.color = keep ? in.color : colour(in.color);
                v.texCoords = in.texCoords;
                _vertices.push_back(v);
            }
            for (uint16_t i : part.indices) _indices.push_back(base + i);
        }
        e.vertexCount = uint32_t(_vertices.size()) - e.firstVertex;
        e.indexCount = uint32_t(_indices.size()) - e.firstIndex;
        _queue.push_back(e);
        state->retain();  // released with the queue
    } catch (const std::bad_alloc&) {
        _vertices.resize(e.firstVertex);
        _indices.resize(e.firstIndex);
        logOutOfMemory();
    }
}

void Renderer::addCommand(const QuadCommand& command) {
    if (command.getQuadCount() <= 0) return;
    queueTriangles(command, &command.getQuads()->tl, command.getQuadCount() * 4, nullptr, 0, true);
}

void Renderer::addCommand(const TrianglesCommand& command) {
    if (command.getType() == RenderCommand::Type::QUAD_COMMAND) {
        addCommand(static_cast<const QuadCommand&>(command));
        return;
    }
    const TrianglesCommand::Triangles& t = command.getTriangles();
    queueTriangles(command, t.verts, t.vertCount, t.indices, t.indexCount, false);
}

void Renderer::addCommand(const CustomCommand& command) {
    Entry e{};
    e.type = command.getType();
    e.globalOrder = command.getGlobalOrder();
    e.arrival = _arrival++;
    e.customIndex = _customs.size();
    try {
        _customs.push_back(command);
        _queue.push_back(e);
    } catch (const std::bad_alloc&) {
        if (_customs.size() > e.customIndex) _customs.pop_back();
        logOutOfMemory();
    }
}

void Renderer::addCommand(const MeshCommand& command) {
    const std::shared_ptr<const TriangleMesh>& mesh = command.getMesh();
    if (!mesh || mesh->empty() || mesh->getIndexCount() == 0) return;
    GLProgramState* state = command.getGLProgramState();
    try {
        if (!state)
            state =
                GLProgramState::getOrCreateWithGLProgramName(GLProgramCache::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR);
    } catch (const std::bad_alloc&) {
        logOutOfMemory();
        return;
    }
    if (!state) return;
    if (mesh->getVertexCount() <= kCopiedMeshVertices) {
        queueMeshTriangles(command, state);
        return;
    }
    Entry e{};
    e.type = command.getType();
    e.globalOrder = command.getGlobalOrder();
    e.arrival = _arrival++;
    e.textureID = 0;
    e.programState = state;
    e.blend = command.getBlendType();
    e.meshIndex = _meshes.size();
    try {
        _meshes.push_back(MeshDraw{mesh, mesh->mark(), command.getModelView(), command.getOpacity(),
                                   command.isPremultiplied()});
        _queue.push_back(e);
        state->retain();
    } catch (const std::bad_alloc&) {
        if (_meshes.size() > e.meshIndex) _meshes.pop_back();
        logOutOfMemory();
    }
}

void Renderer::clear() {
    for (Entry& e : _queue)
        if (e.programState) e.programState->release();
    _queue.clear();
    _vertices.clear();
    _indices.clear();
    _customs.clear();
    _meshes.clear();
    _arrival = 0;
}

bool Renderer::isDrawing() {
    bool ready = GL::contextReady();
    if (ready) {
        GLProgramCache* cache = GLProgramCache::getInstance();
        GLProgram* p = cache ? cache->getGLProgram(GLProgramCache::SHADER_NAME_POSITION_TEXTURE_COLOR) : nullptr;
        // Made before a context existed: built now.
        if (cache && (!p || !p->isLinked())) cache->reloadDefaultGLPrograms();
        p = cache ? cache->getGLProgram(GLProgramCache::SHADER_NAME_POSITION_TEXTURE_COLOR) : nullptr;
        ready = p && p->isLinked();
    }
    if (!ready && !_loggedOff) {
        _loggedOff = true;
        cocos2d::log("Drawing is off: no GL context");
    }
    return ready;
}

GLProgramState* Renderer::defaultState(GLuint textureID) {
    return GLProgramState::getOrCreateWithGLProgramName(textureID ? GLProgramCache::SHADER_NAME_POSITION_TEXTURE_COLOR
                                                                  : GLProgramCache::SHADER_NAME_POSITION_COLOR);
}

// Readies a draw with the program state: held (until the caller releases
// it), its program in use with the built-in uniforms (the model-view is the
// director's times `modelView`), its attributes and uniforms applied, no
// buffer bound. Uniform callbacks run script, which may give the state
// another program or free the one it had: the program is read again after
// them. False (the state let go) when there is no linked program to draw
// with.
bool Renderer::beginDraw(GLProgramState* state, const Mat4& modelView) {
    GLProgram* program = state->getGLProgram();
    if (!program || !program->isLinked()) return false;
    state->retain();
    program->use();
    program->setUniformsForBuiltins(
        Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW) * modelView);
    // Arrays a script left enabled would be read by the draw, as far as its
    // index count goes, from wherever they point: only the program state's
    // own (and the three the caller sets) stay on.
    disableScriptAttribArrays();
    state->applyAttributes(false);
    state->applyUniforms();
    program = state->getGLProgram();
    if (!program || !program->isLinked()) {
        state->release();
        return false;
    }
    program->use();  // a uniform callback may have used another program
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return true;
}

void Renderer::flushBatch(const std::vector<const Entry*>& batch, const std::vector<ArenaVertex>& vertices,
                          const std::vector<uint32_t>& allIndices) {
    if (batch.empty()) return;
    const Entry& first = *batch.front();
    GLProgramState* state = first.programState ? first.programState : defaultState(first.textureID);
    GLProgram* program = state ? state->getGLProgram() : nullptr;
    if (!program || !program->isLinked()) return;

    // One entry draws from the arena; a batch of several gathers its indices.
    std::vector<uint32_t> gathered;
    const uint32_t* indices = allIndices.data() + first.firstIndex;
    size_t indexCount = first.indexCount;
    if (batch.size() > 1) {
        try {
            size_t total = 0;
            for (const Entry* e : batch) total += e->indexCount;
            gathered.reserve(total);
            for (const Entry* e : batch)
                gathered.insert(gathered.end(), allIndices.begin() + e->firstIndex,
                                allIndices.begin() + e->firstIndex + e->indexCount);
        } catch (const std::bad_alloc&) {
            logOutOfMemory();
            return;
        }
        indices = gathered.data();
        indexCount = gathered.size();
    }
    if (indexCount == 0) return;

    // The vertices are in world space: the model-view is the director's (the
    // identity unless a render texture or a script loaded another).
    if (!beginDraw(state, Mat4::IDENTITY)) return;
    const GLsizei stride = sizeof(ArenaVertex);
    const char* base = reinterpret_cast<const char*>(vertices.data());
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ArenaVertex, position));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(ArenaVertex, color));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ArenaVertex, texCoords));
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);

    bindTexture(first.textureID);
    applyBlend(first.blend);
    glDrawElements(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_INT, indices);
    ++_drawnBatches;
    _drawnVertices += unsigned(indexCount);
    state->release();
}

void Renderer::drawMesh(const Entry& entry, const MeshDraw& draw) {
    GLProgramState* state = entry.programState;
    // The uniforms' callbacks may run script: the mesh is held by the draw.
    if (!state || !beginDraw(state, draw.modelView)) return;
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    bindTexture(0);
    applyBlend(entry.blend);

    const ColourRule colour{draw.opacity, draw.premultiply};
    const GLsizei stride = sizeof(TriangleMesh::Vertex);
    // The mesh may have grown since it was queued (never shrunk): its parts
    // are drawn as far as they went then.
    const std::vector<TriangleMesh::Part>& parts = draw.mesh->getParts();
    for (size_t i = 0; i < draw.end.parts && i < parts.size(); ++i) {
        const TriangleMesh::Part& part = parts[i];
        const bool last = i + 1 == draw.end.parts;
        size_t vertexCount = last ? draw.end.vertices : part.vertices.size();
        size_t indexCount = last ? draw.end.indices : part.indices.size();
        if (vertexCount == 0 || indexCount == 0) continue;
        const TriangleMesh::Vertex* verts = part.vertices.data();
        if (!colour.keeps(part)) {
            try {
                _meshColours.assign(verts, verts + vertexCount);
            } catch (const std::bad_alloc&) {
                logOutOfMemory();
                continue;
            }
            for (TriangleMesh::Vertex& v : _meshColours) v.color = colour(v.color);
            verts = _meshColours.data();
        }
        const char* base = reinterpret_cast<const char*>(verts);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                              base + offsetof(TriangleMesh::Vertex, position));
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              base + offsetof(TriangleMesh::Vertex, color));
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 3, GL_FLOAT, GL_FALSE, stride,
                              base + offsetof(TriangleMesh::Vertex, texCoords));
        glDrawElements(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_SHORT, part.indices.data());
        ++_drawnBatches;
        _drawnVertices += unsigned(indexCount);
    }
    state->release();
}

void Renderer::render() {
    if (_queue.empty()) return;
    if (!isDrawing()) {
        clear();
        return;
    }
    Director* director = Director::getInstance();
    invalidateState();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Each round takes the queue and its arenas out of the members, so what
    // a custom command adds (a script drawing, a render texture flushing
    // through a nested render()) never lands in what is being drawn; what it
    // leaves queued is drawn in the next round.
    for (int round = 0; !_queue.empty() && round < 16; ++round) {
        std::vector<Entry> queue;
        std::vector<ArenaVertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<CustomCommand> customs;
        std::vector<MeshDraw> meshes;
        queue.swap(_queue);
        vertices.swap(_vertices);
        indices.swap(_indices);
        customs.swap(_customs);
        meshes.swap(_meshes);
        _arrival = 0;

        try {
            std::vector<const Entry*> order;
            order.reserve(queue.size());
            for (const Entry& e : queue) order.push_back(&e);
            std::stable_sort(order.begin(), order.end(),
                             [](const Entry* a, const Entry* b) { return a->globalOrder < b->globalOrder; });

            std::vector<const Entry*> batch;
            auto sameBatch = [](const Entry* a, const Entry* b) {
                return a->textureID == b->textureID && a->programState == b->programState && a->blend == b->blend;
            };
            for (const Entry* e : order) {
                if (e->type == RenderCommand::Type::CUSTOM_COMMAND) {
                    flushBatch(batch, vertices, indices);
                    batch.clear();
                    CustomCommand& c = customs[e->customIndex];
                    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
                    try {
                        director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, c.getModelView());
                        if (c.func) c.func();
                    } catch (...) {
                        director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
                        throw;
                    }
                    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
                    invalidateState();
                    continue;
                }
                if (e->type == RenderCommand::Type::MESH_COMMAND) {
                    flushBatch(batch, vertices, indices);
                    batch.clear();
                    drawMesh(*e, meshes[e->meshIndex]);
                    continue;
                }
                if (!batch.empty() && !sameBatch(batch.back(), e)) {
                    flushBatch(batch, vertices, indices);
                    batch.clear();
                }
                batch.push_back(e);
            }
            flushBatch(batch, vertices, indices);
        } catch (const std::bad_alloc&) {
            // The rest of this round is not drawn.
            logOutOfMemory();
        }
        for (Entry& e : queue)
            if (e.programState) e.programState->release();
        // The arenas keep their capacity for the next frame.
        if (_queue.empty()) {
            queue.clear();
            vertices.clear();
            indices.clear();
            customs.clear();
            meshes.clear();
            _queue.swap(queue);
            _vertices.swap(vertices);
            _indices.swap(indices);
            _customs.swap(customs);
            _meshes.swap(meshes);
        }
    }
    // A script that keeps adding commands from its own drawing: the rest is dropped.
    if (!_queue.empty()) clear();
    invalidateState();
}

} // namespace cocos2d
