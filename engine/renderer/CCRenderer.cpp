// The renderer's queue and its one drawing pass: commands copied into arenas
// (vertices already in world space), sorted by global Z then arrival, and
// drawn in batches through the default or the node's program with client-side
// vertex arrays (the compatibility-profile context allows them, and nothing
// has to be kept in GL between frames).
#include "renderer/CCRenderer.h"

#include <GL/glew.h>

#include <algorithm>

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
    for (ssize_t i = 0; i < vertCount; ++i) {
        V3F_C4B_T2F v = verts[i];
        if (!identity) mv.transformPoint(&v.vertices);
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
    _customs.push_back(command);
    _queue.push_back(e);
}

void Renderer::clear() {
    for (Entry& e : _queue)
        if (e.programState) e.programState->release();
    _queue.clear();
    _vertices.clear();
    _indices.clear();
    _customs.clear();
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

void Renderer::flushBatch(const std::vector<const Entry*>& batch, const std::vector<V3F_C4B_T2F>& vertices,
                          const std::vector<uint32_t>& allIndices) {
    if (batch.empty()) return;
    const Entry& first = *batch.front();
    GLProgramState* state = first.programState ? first.programState : defaultState(first.textureID);
    GLProgram* program = state ? state->getGLProgram() : nullptr;
    if (!program || !program->isLinked()) return;

    std::vector<uint32_t> indices;
    if (batch.size() == 1) {
        indices.assign(allIndices.begin() + first.firstIndex,
                       allIndices.begin() + first.firstIndex + first.indexCount);
    } else {
        size_t total = 0;
        for (const Entry* e : batch) total += e->indexCount;
        indices.reserve(total);
        for (const Entry* e : batch)
            indices.insert(indices.end(), allIndices.begin() + e->firstIndex,
                           allIndices.begin() + e->firstIndex + e->indexCount);
    }
    if (indices.empty()) return;

    Director* director = Director::getInstance();
    // The vertices are in world space: the model-view is the director's (the
    // identity unless a render texture or a script loaded another).
    state->retain();
    program->use();
    program->setUniformsForBuiltins(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW));
    // Arrays a script left enabled would be read by the draw, as far as its
    // index count goes, from wherever they point: only the program state's
    // own (and the three below) stay on.
    disableScriptAttribArrays();
    state->applyAttributes(false);
    state->applyUniforms();
    program->use();  // a uniform callback may have used another program

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    const char* base = reinterpret_cast<const char*>(vertices.data());
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V3F_C4B_T2F, vertices));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(V3F_C4B_T2F, colors));
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V3F_C4B_T2F, texCoords));
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);

    bindTexture(first.textureID);
    applyBlend(first.blend);
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, indices.data());
    ++_drawnBatches;
    _drawnVertices += unsigned(indices.size());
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
        std::vector<V3F_C4B_T2F> vertices;
        std::vector<uint32_t> indices;
        std::vector<CustomCommand> customs;
        queue.swap(_queue);
        vertices.swap(_vertices);
        indices.swap(_indices);
        customs.swap(_customs);
        _arrival = 0;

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
                director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, c.getModelView());
                if (c.func) c.func();
                director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
                invalidateState();
                continue;
            }
            if (!batch.empty() && !sameBatch(batch.back(), e)) {
                flushBatch(batch, vertices, indices);
                batch.clear();
            }
            batch.push_back(e);
        }
        flushBatch(batch, vertices, indices);
        for (Entry& e : queue)
            if (e.programState) e.programState->release();
        // The arenas keep their capacity for the next frame.
        if (_queue.empty()) {
            queue.clear();
            vertices.clear();
            indices.clear();
            customs.clear();
            _queue.swap(queue);
            _vertices.swap(vertices);
            _indices.swap(indices);
            _customs.swap(customs);
        }
    }
    // A script that keeps adding commands from its own drawing: the rest is dropped.
    if (!_queue.empty()) clear();
    invalidateState();
}

} // namespace cocos2d
